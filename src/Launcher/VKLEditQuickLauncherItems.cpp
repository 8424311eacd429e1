#include "VKLEditQuickLauncherItems.h"

#include "Platform/Runtime/Collation.h"

#include <algorithm>

namespace {

QIcon genericApplicationIcon()
{
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

} // namespace

QString VKLEditQuickLauncherAppItem::title() const
{
    if (launcher && launcher->name)
        return *launcher->name;
    if (appIndex)
        return appIndex->displayName();
    return QString();
}

QIcon VKLEditQuickLauncherAppItem::icon() const
{
    if (launcher)
        return launcher->iconImage();
    if (appIndex)
        return appIndex->iconImage();
    return genericApplicationIcon();
}

QString VKLEditQuickLauncherAppItem::command() const
{
    if (launcher)
        return launcher->cmd;
    return appIndex ? appIndex->path : QString();
}

std::optional<QStringList> VKLEditQuickLauncherAppItem::files() const
{
    return launcher ? launcher->files : std::nullopt;
}

std::optional<QStringList> VKLEditQuickLauncherAppItem::args() const
{
    return launcher ? launcher->args : std::nullopt;
}

std::vector<VKLEditQuickLauncherAppItemPtr>
VKLEditQuickLauncherAppItem::listFor(const std::vector<VKLAppIndexDataPtr>& apps)
{
    std::vector<VKLAppIndexDataPtr> sorted = apps;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return platform::localizedStandardCompare(a->displayName(), b->displayName()) < 0;
    });
    std::vector<VKLEditQuickLauncherAppItemPtr> items;
    for (auto& app : sorted)
        items.push_back(std::make_shared<VKLEditQuickLauncherAppItem>(app));
    return items;
}

QString VKLEditQuickLauncherServiceItem::title() const
{
    if (launcher && launcher->name)
        return *launcher->name;
    if (serviceIndex)
        return serviceIndex->title();
    return QString();
}

QIcon VKLEditQuickLauncherServiceItem::icon() const
{
    if (launcher)
        return launcher->iconImage();
    if (serviceIndex) {
        if (const auto app = serviceIndex->app.lock())
            return app->iconImage();
    }
    return genericApplicationIcon();
}

QString VKLEditQuickLauncherServiceItem::command() const
{
    if (launcher)
        return launcher->cmd;
    return serviceIndex ? serviceIndex->id : QString();
}

std::optional<QStringList> VKLEditQuickLauncherServiceItem::files() const
{
    return launcher ? launcher->files : std::nullopt;
}

std::optional<QStringList> VKLEditQuickLauncherServiceItem::args() const
{
    return launcher ? launcher->args : std::nullopt;
}

std::vector<VKLEditQuickLauncherServiceItemPtr>
VKLEditQuickLauncherServiceItem::listFor(const std::vector<VKLAppIndexDataPtr>& apps)
{
    std::vector<VKLAppIndexServicePtr> services;
    for (const VKLAppIndexDataPtr& app : apps) {
        for (qsizetype i = 0; i < qsizetype(app->services.size()); ++i)
            services.push_back(app->service(i));
    }
    sortServiceItemsByName(services);
    std::vector<VKLEditQuickLauncherServiceItemPtr> items;
    for (auto& service : services)
        items.push_back(std::make_shared<VKLEditQuickLauncherServiceItem>(service));
    return items;
}
