/*
 * Keeps the running work in the order it was added, each entry with a title and a stop callback.
 * The list is updated before the change signal goes out, so a receiver reads the new state.
 * Stopping only calls the callbacks; an entry leaves when it is removed by its id.
 */
#include "VKLRunningWork.h"

#include "Platform/Runtime/SharedInstance.h"

#include <algorithm>

VKLRunningWork& VKLRunningWork::shared()
{
    static platform::SharedInstance<VKLRunningWork> instance;
    return instance.get();
}

VKLRunningWork::Id VKLRunningWork::add(const QString& title, std::function<void()> stop)
{
    const Id id = m_nextId++;
    m_work.push_back({id, title, std::move(stop)});
    Q_EMIT changed();
    return id;
}

void VKLRunningWork::remove(Id id)
{
    // Ids are handed out once each, so at most one entry matches, and an unknown id emits nothing.
    if (std::erase_if(m_work, [id](const Work& work) { return work.id == id; }) > 0)
        Q_EMIT changed();
}

QStringList VKLRunningWork::titles() const
{
    QStringList titles;
    for (const Work& work : m_work)
        titles << work.title;
    return titles;
}

void VKLRunningWork::stopAll()
{
    // A stop may end its work at once and remove it from the list.
    const std::vector<Work> listed = m_work;
    for (const Work& work : listed) {
        if (work.stop)
            work.stop();
    }
}
