#pragma once

#include "Model/VKLFileEntry.h"
#include "VKLFileSizeCalcOperation.h"
#include "VKLFolderSizeWalker.h"
#include "VKLLRUCache.h"
#include "VKLLinkedList.h"
#include "VKLSizeTextTarget.h"

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The single background calculator of folder sizes. A folder's size is the sum of the byte
// counts of all regular files below it (links are never followed, hard links count each time,
// folders themselves add nothing). Requests are served newest first, at most one waiting per
// target; large folders and sub-folders are kept in a small cache of recent results, which
// a change seen in a folder or a Reload drops for that folder, those around it and below it.
class VKLFileSizeCalculator {
public:
    // Results are cached for folders with more than this many direct children, and for
    // sub-folders with at least this many items below them.
    static constexpr quint64 cacheThreshold = 1000;
    static constexpr int cacheSize = 50;

    VKLFileSizeCalculator();
    ~VKLFileSizeCalculator();
    VKLFileSizeCalculator(const VKLFileSizeCalculator&) = delete;
    VKLFileSizeCalculator& operator=(const VKLFileSizeCalculator&) = delete;

    static VKLFileSizeCalculator& shared();

    // Queues the request, replacing the one still waiting for the same target, and wakes a
    // worker. Any thread.
    void enqueue(const std::shared_ptr<VKLFileSizeCalcOperation>& operation);

    // The cached sum of a folder key (folderSizeKey), marking it recently used.
    std::optional<quint64> cachedSize(const QString& key);
    void setCachedSize(const QString& key, quint64 size);
    // Drops the cached sums of the folder, of the folders it lies in and of those below it.
    void forgetAround(const QString& path);

    // Tests only: consulted before each folder is opened (see VKLFolderSizeWalker).
    void setFaultHook(VKLFolderSizeWalker::FaultHook hook);
    // Tests only: the number of requests still waiting.
    int pendingCount() const;

private:
    using Operation = std::shared_ptr<VKLFileSizeCalcOperation>;

    // The worker step: takes the newest request, handles it and schedules itself again.
    void calculateFolderSize();
    std::optional<quint64> folderSize(const VKLFileSizeCalcOperation& operation);
    std::optional<quint64> childSize(const VKLFolderSizeWalker& walker, const QString& path);
    // The sum of childSize over the folders, walked on several threads; none when one fails.
    std::optional<quint64> foldersSize(const VKLFolderSizeWalker& walker,
                                       const std::vector<QString>& folders);
    void deliver(const Operation& operation, quint64 size);
    void schedule();

    mutable std::mutex m_cacheLock;
    VKLLRUCache<QString, quint64> m_cache{cacheSize};
    mutable std::mutex m_operationQueueLock;
    VKLLinkedList<Operation> m_operationQueue;
    bool m_working = false;
    std::atomic<bool> m_stopping{false};
    std::shared_ptr<const VKLFolderSizeWalker::FaultHook> m_faultHook;
    // Results reach the main thread through it, and die with the calculator.
    std::unique_ptr<QObject> m_context;
    // Declared last: destroyed first, so running steps end before the rest goes.
    QThreadPool m_taskQueue;
};

// Shows the entry's size in the target: a running copy's total, a file's or link's own size,
// or for a folder the placeholder until its size is calculated (only while the
// "calculate all sizes" setting is on). Every call re-marks the target, so a late result for
// an item it no longer shows is dropped. Main thread.
void showSize(const std::shared_ptr<VKLSizeTextTarget>& target, const VKLFileEntryPtr& entry,
              const QString& placeholder);
