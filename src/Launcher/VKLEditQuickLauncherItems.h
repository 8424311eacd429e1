#pragma once

#include "VKLAppIndexData.h"
#include "VKLQuickLauncher.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// One choice of the quick-launcher editor's command list: the launcher being edited, or an
// indexed application (or Service); never both.
class VKLEditQuickLauncherAppItem {
public:
    explicit VKLEditQuickLauncherAppItem(VKLQuickLauncherPtr launcher)
        : launcher(std::move(launcher))
    {}
    explicit VKLEditQuickLauncherAppItem(VKLAppIndexDataPtr appIndex)
        : appIndex(std::move(appIndex))
    {}

    VKLQuickLauncherPtr launcher;
    VKLAppIndexDataPtr appIndex;

    QString title() const;
    QIcon icon() const;
    QString command() const; // the launcher's cmd, else the entry file's path
    std::optional<QStringList> files() const;
    std::optional<QStringList> args() const;

    // Every indexed application, by display name (stable: equal names keep the index's order).
    static std::vector<std::shared_ptr<VKLEditQuickLauncherAppItem>>
    listFor(const std::vector<VKLAppIndexDataPtr>& apps);
};

class VKLEditQuickLauncherServiceItem {
public:
    explicit VKLEditQuickLauncherServiceItem(VKLQuickLauncherPtr launcher)
        : launcher(std::move(launcher))
    {}
    explicit VKLEditQuickLauncherServiceItem(VKLAppIndexServicePtr serviceIndex)
        : serviceIndex(std::move(serviceIndex))
    {}

    VKLQuickLauncherPtr launcher;
    VKLAppIndexServicePtr serviceIndex;

    QString title() const;
    QIcon icon() const;
    QString command() const; // the launcher's cmd, else the Service's id
    std::optional<QStringList> files() const;
    std::optional<QStringList> args() const;

    // Every Service of every indexed application, by title (stable), duplicates kept.
    static std::vector<std::shared_ptr<VKLEditQuickLauncherServiceItem>>
    listFor(const std::vector<VKLAppIndexDataPtr>& apps);
};

using VKLEditQuickLauncherAppItemPtr = std::shared_ptr<VKLEditQuickLauncherAppItem>;
using VKLEditQuickLauncherServiceItemPtr = std::shared_ptr<VKLEditQuickLauncherServiceItem>;
