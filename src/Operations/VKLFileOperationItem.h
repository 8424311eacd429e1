#pragma once

#include "Model/VKLBusyCheckSources.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/KeptTrashRecord.h"
#include "VKLFileCopyItem.h"
#include "VKLFileOperation.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class VKLFileOperationItemDelegate;

// One source with its destination inside a task. The task prepares it on a worker, runs it on
// its own queue and reads it on the main thread, so the fields that change while others read
// them (target, finished, failed, currentSize, the copy list) are safe to touch from any thread.
class VKLFileOperationItem {
public:
    VKLFileOperationItem(VKLFileOperation action, QString from, std::optional<QString> to);
    VKLFileOperationItem(const VKLFileOperationItem&) = delete;
    VKLFileOperationItem& operator=(const VKLFileOperationItem&) = delete;

    const VKLFileOperation action;
    const QString from;
    // The full path the item is to have, as the creator asks; none for kinds without one.
    const std::optional<QString> to;

    // The destination actually used (a free name, the place in the Trash); set by preparation.
    std::optional<QString> target() const;
    void setTarget(std::optional<QString> target);

    // What the item still has to copy, listed by the preparation. Folder loads on workers read
    // it while the task publishes it, so it is handed out as an immutable snapshot (never null).
    using CopyItems = std::vector<VKLFileCopyItem>;
    std::shared_ptr<const CopyItems> copyItems() const;
    void setCopyItems(CopyItems items);

    // What the busy check and the running-copy lookup see of the item.
    VKLRunningItem runningItem() const;

    std::atomic<bool> finished{false};
    // Its copy is whole and its last steps (the source's removal among them) are under way: the
    // user may see it end before it has, and an Undo pressed meanwhile is for its group.
    std::atomic<bool> ending{false};
    std::atomic<bool> failed{false};
    std::weak_ptr<VKLFileOperationItemDelegate> delegate;
    std::atomic<quint64> currentSize{0};
    // The attributes of each folder the item created, keyed by its path with a trailing "/".
    QHash<QString, platform::FileAttributes> folderAttrsMap;
    // The Trash's record the item carries in or out of a trash (see platform::Trash::moveItem):
    // given by its maker (a put back, an undo or a redo) or taken by the preparation as the
    // item leaves; read for the undo group only after the preparation has handed over.
    platform::KeptTrashRecord trashRecord;

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_target;
    std::shared_ptr<const CopyItems> m_copyItems;
    quint64 m_copySize = 0;
};

// Adds the unfinished ones among `items` (shared pointers to items) to `running`.
template <class Items>
void appendRunningItems(const Items& items, VKLBusyCheckSources::RunningItems& running)
{
    for (const auto& item : items) {
        if (item->finished)
            continue;
        VKLRunningItem seen = item->runningItem();
        // Shares the item's ownership, so a read that saw it running can ask for its end later.
        seen.finished = std::shared_ptr<const std::atomic<bool>>(item, &item->finished);
        running.push_back(std::move(seen));
    }
}

// The unfinished ones among `items`, as the busy check sees them.
template <class Items> VKLBusyCheckSources::RunningItems runningItemsOf(const Items& items)
{
    VKLBusyCheckSources::RunningItems running;
    appendRunningItems(items, running);
    return running;
}
