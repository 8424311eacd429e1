#pragma once

#include "Platform/Files/FileAttributes.h"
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
// them (target, finished, failed, currentSize) are safe to touch from any thread.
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

    std::atomic<bool> finished{false};
    std::atomic<bool> failed{false};
    std::weak_ptr<VKLFileOperationItemDelegate> delegate;
    std::vector<VKLFileCopyItem> copyItems;
    std::atomic<quint64> currentSize{0};
    // The attributes of each folder the item created, keyed by its path with a trailing "/".
    QHash<QString, platform::FileAttributes> folderAttrsMap;

private:
    mutable std::mutex m_targetMutex;
    std::optional<QString> m_target;
};
