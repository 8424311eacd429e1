#pragma once

#include "Model/VKLFileEntry.h"
#include "VKLSizeTextTarget.h"

#include <QString>
#include <atomic>
#include <memory>

// One request for a folder's size: the target that waits for it, the folder's entry (both
// watched weakly) and the cache key of the folder.
class VKLFileSizeCalcOperation {
public:
    VKLFileSizeCalcOperation(std::weak_ptr<VKLSizeTextTarget> targetView,
                             std::weak_ptr<VKLFileEntry> entry, QString path);
    VKLFileSizeCalcOperation() = delete;

    const std::weak_ptr<VKLSizeTextTarget> targetView;
    const std::weak_ptr<VKLFileEntry> entry;
    // The folder to measure (the entry's own path, a link to a folder followed).
    const QString path;
    // The folder's file URL, the key of the cache and of the target's mark.
    const QString url;
    std::atomic<bool> isCanceled{false};

    // The target is alive, still waits for this folder, and no newer request replaced this one.
    bool isCurrent() const;
    // Main thread: writes the size into the entry, announces it, and shows it while current.
    void finish(quint64 size) const;
};

// The cache key and mark of a folder: the absolute string of its file URL, ending in "/".
QString folderSizeKey(const QString& path);
