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
        update(tasks);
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

void VKLRunningTargets::update(const VKLFileOperationManager::TaskList& tasks)
{
    const bool sameTasks = m_age.isValid() && tasks == m_tasks.lock();
    const quint64 since = sameTasks ? m_itemChanges : 0;
    // Read first: a target set while the walk runs is seen now or by the next update.
    m_itemChanges = VKLFileOperationItem::changeCount();
    if (!sameTasks) {
        m_tasks = tasks;
        m_byTarget.clear();
        m_indexed.clear();
    }
    for (const auto& task : *tasks) {
        for (const auto& item : task->items) {
            if (!sameTasks || item->targetStamp() > since)
                index(item);
        }
    }
    m_age.start();
}

void VKLRunningTargets::index(const std::shared_ptr<VKLFileOperationItem>& item)
{
    if (const auto old = m_indexed.constFind(item.get()); old != m_indexed.constEnd()) {
        const auto held = m_byTarget.constFind(*old);
        if (held != m_byTarget.constEnd() && held->lock() == item)
            m_byTarget.erase(held);
        m_indexed.erase(old);
    }
    const auto target = item->finished ? std::nullopt : item->target();
    if (!target)
        return;
    // The first unfinished item writing to a target keeps it.
    std::weak_ptr<VKLFileOperationItem>& slot = m_byTarget[*target];
    const auto holder = slot.lock();
    if (holder && holder != item && !holder->finished)
        return;
    slot = item;
    m_indexed.insert(item.get(), *target);
}
