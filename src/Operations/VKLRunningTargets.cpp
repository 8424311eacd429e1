#include "VKLRunningTargets.h"

#include "Platform/Runtime/SharedInstance.h"
#include "VKLFileOperationItem.h"
#include "VKLFileOperationTask.h"

VKLRunningTargets& VKLRunningTargets::shared()
{
    static platform::SharedInstance<VKLRunningTargets> instance;
    return instance.get();
}

std::shared_ptr<VKLFileOperationItem> VKLRunningTargets::writingTo(const QString& path)
{
    const auto tasks = VKLFileOperationManager::shared().tasks();
    if (isStale(tasks))
        rebuild(tasks);
    const auto found = m_byTarget.constFind(path);
    const auto item = found == m_byTarget.constEnd() ? nullptr : found->lock();
    return item && !item->finished ? item : nullptr;
}

bool VKLRunningTargets::isStale(const VKLFileOperationManager::TaskList& tasks) const
{
    constexpr qint64 leastAgeMs = 100;
    if (!m_age.isValid() || tasks != m_tasks.lock())
        return true;
    return VKLFileOperationItem::changeCount() != m_itemChanges && m_age.elapsed() >= leastAgeMs;
}

void VKLRunningTargets::rebuild(const VKLFileOperationManager::TaskList& tasks)
{
    // Read first: a target set while the walk runs makes the next ask walk again.
    m_itemChanges = VKLFileOperationItem::changeCount();
    m_tasks = tasks;
    m_byTarget.clear();
    for (const auto& task : *tasks) {
        for (const auto& item : task->items) {
            const auto target = item->finished ? std::nullopt : item->target();
            if (target && !m_byTarget.contains(*target))
                m_byTarget.insert(*target, item);
        }
    }
    m_age.start();
}
