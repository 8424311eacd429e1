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
// index record, an application (`VKLEditQuickLauncherAppItem`) or a Service
// (`VKLEditQuickLauncherServiceItem`); never both. The two lists differ only in what their
// records answer, so one class serves both.
template <class Record> class VKLEditQuickLauncherItem {
public:
    using RecordPtr = std::shared_ptr<const Record>;

    explicit VKLEditQuickLauncherItem(VKLQuickLauncherPtr launcher)
        : launcher(std::move(launcher))
    {}
    explicit VKLEditQuickLauncherItem(RecordPtr record)
        : record(std::move(record))
    {}

    VKLQuickLauncherPtr launcher;
    RecordPtr record; // the application or the Service of the index

    // The launcher's name; else the application's display name or the Service's title.
    QString title() const;
    // The launcher's icon; else the application's (a Service's application's); else the
    // generic application icon.
    QIcon icon() const;
    // The launcher's cmd; else the application's entry file or the Service's id.
    QString command() const;
    std::optional<QStringList> files() const { return launcher ? launcher->files : std::nullopt; }
    std::optional<QStringList> args() const { return launcher ? launcher->args : std::nullopt; }

    // Every indexed application by display name, or every Service of every indexed
    // application by title (duplicates kept); stable, so equal names keep the index's order.
    static std::vector<std::shared_ptr<VKLEditQuickLauncherItem>>
    listFor(const std::vector<VKLAppIndexDataPtr>& apps);
};

using VKLEditQuickLauncherAppItem = VKLEditQuickLauncherItem<VKLAppIndexData>;
using VKLEditQuickLauncherServiceItem = VKLEditQuickLauncherItem<VKLAppIndexServiceItem>;
using VKLEditQuickLauncherAppItemPtr = std::shared_ptr<VKLEditQuickLauncherAppItem>;
using VKLEditQuickLauncherServiceItemPtr = std::shared_ptr<VKLEditQuickLauncherServiceItem>;

extern template class VKLEditQuickLauncherItem<VKLAppIndexData>;
extern template class VKLEditQuickLauncherItem<VKLAppIndexServiceItem>;
