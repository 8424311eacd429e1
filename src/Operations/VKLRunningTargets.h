#pragma once

#include "VKLFileOperationManager.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <memory>

class VKLFileOperationItem;

// The unfinished item writing to each target of the running tasks, asked by every paint of a
// row being copied into (its badge, its size text). The index is kept while the task list and
// every item's target stand still, as they do for the whole of a copy once it is prepared; it
// is brought up to date when they changed, at most every 100 ms while the preparation sets
// targets: a new task list is indexed whole, otherwise only the items whose target was set
// since (a walk of 20,000 items that indexed them all took milliseconds of a paint). Main
// thread.
class VKLRunningTargets {
public:
    static VKLRunningTargets& shared();

    std::shared_ptr<VKLFileOperationItem> writingTo(const QString& path);

private:
    bool isStale(const VKLFileOperationManager::TaskList& tasks) const;
    void update(const VKLFileOperationManager::TaskList& tasks);
    void index(const std::shared_ptr<VKLFileOperationItem>& item);

    // Held weakly: this index outlives the tasks, which must end before the program does.
    std::weak_ptr<const std::vector<std::shared_ptr<VKLFileOperationTask>>> m_tasks;
    quint64 m_itemChanges = 0;
    QHash<QString, std::weak_ptr<VKLFileOperationItem>> m_byTarget;
    // The target each item is indexed under, so a target set again leaves its old place.
    QHash<const VKLFileOperationItem*, QString> m_indexed;
    QElapsedTimer m_age;
};
