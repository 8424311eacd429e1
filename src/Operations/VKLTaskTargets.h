#pragma once

#include <QMultiHash>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class VKLFileOperationItem;

// Which of a task's items writes to each target. The preparation notes each target on its
// worker as it settles it, so the paint of a row being copied into finds its item among a few
// tasks instead of the main thread indexing every item of a new task list at once (20,000 of
// them took the first paint after a paste some 25 ms). Any thread.
class VKLTaskTargets {
public:
    using Items = std::vector<std::shared_ptr<VKLFileOperationItem>>;

    // The item at `index` writes to `target` from now on, and no longer to its earlier one.
    void note(size_t index, const QString& target);
    // The first of `items` (the task's, in their order) writing to `path` that has not
    // finished.
    std::shared_ptr<VKLFileOperationItem> writingTo(const QString& path, const Items& items) const;

private:
    mutable std::mutex m_mutex;
    QMultiHash<QString, size_t> m_byTarget;
    std::vector<std::optional<QString>> m_noted; // by item index
};
