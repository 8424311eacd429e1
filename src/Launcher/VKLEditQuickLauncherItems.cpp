/*
 * Gives the editor's two lists their entries and answers title, icon and command for each.
 * listFor() sorts the index's records and wraps each in an item; the getters ask the launcher
 * first and otherwise the record. Overloads of titleOf, iconOf, commandOf and sorted hold what
 * differs between applications and Services.
 */
#include "VKLEditQuickLauncherItems.h"

#include "Platform/Runtime/Collation.h"

#include <algorithm>

namespace {

QIcon genericApplicationIcon()
{
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

// What each kind of record gives an entry.
QString titleOf(const VKLAppIndexData& app)
{
    return app.displayName();
}

QString titleOf(const VKLAppIndexServiceItem& service)
{
    return service.title();
}

QIcon iconOf(const VKLAppIndexData& app)
{
    return app.iconImage();
}

QIcon iconOf(const VKLAppIndexServiceItem& service)
{
    // The Service does not keep its application alive, so it may be gone by now; the generic icon
    // stands in then.
    const auto app = service.app.lock();
    return app ? app->iconImage() : genericApplicationIcon();
}

QString commandOf(const VKLAppIndexData& app)
{
    return app.path;
}

QString commandOf(const VKLAppIndexServiceItem& service)
{
    return service.id;
}

// The unnamed pointer is never read: its type alone picks between the two overloads.
std::vector<VKLAppIndexDataPtr> sorted(const std::vector<VKLAppIndexDataPtr>& apps,
                                       const VKLAppIndexData*)
{
    std::vector<VKLAppIndexDataPtr> records = apps;
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return platform::localizedStandardCompare(a->displayName(), b->displayName()) < 0;
    });
    return records;
}

std::vector<VKLAppIndexServicePtr> sorted(const std::vector<VKLAppIndexDataPtr>& apps,
                                          const VKLAppIndexServiceItem*)
{
    std::vector<VKLAppIndexServicePtr> records;
    for (const VKLAppIndexDataPtr& app : apps) {
        for (qsizetype i = 0; i < qsizetype(app->services.size()); ++i)
            records.push_back(app->service(i));
    }
    sortServiceItemsByName(records);
    return records;
}

} // namespace

template <class Record> QString VKLEditQuickLauncherItem<Record>::title() const
{
    // A launcher without a name falls through to the record, which the launcher constructor leaves
    // null, so the title is then empty.
    if (launcher && launcher->name)
        return *launcher->name;
    return record ? titleOf(*record) : QString();
}

template <class Record> QIcon VKLEditQuickLauncherItem<Record>::icon() const
{
    if (launcher)
        return launcher->iconImage();
    return record ? iconOf(*record) : genericApplicationIcon();
}

template <class Record> QString VKLEditQuickLauncherItem<Record>::command() const
{
    if (launcher)
        return launcher->cmd;
    return record ? commandOf(*record) : QString();
}

template <class Record>
std::vector<std::shared_ptr<VKLEditQuickLauncherItem<Record>>>
VKLEditQuickLauncherItem<Record>::listFor(const std::vector<VKLAppIndexDataPtr>& apps)
{
    std::vector<std::shared_ptr<VKLEditQuickLauncherItem>> items;
    // sorted() returns a vector of its own, so its pointers can be moved out.
    for (auto& record : sorted(apps, static_cast<const Record*>(nullptr)))
        items.push_back(std::make_shared<VKLEditQuickLauncherItem>(std::move(record)));
    return items;
}

// The member templates are defined in this file, so each record type in use needs its line here.
template class VKLEditQuickLauncherItem<VKLAppIndexData>;
template class VKLEditQuickLauncherItem<VKLAppIndexServiceItem>;
