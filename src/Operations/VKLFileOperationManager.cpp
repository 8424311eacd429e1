/*
 * Keeps the list of running file operations and lets other threads read it while the main thread
 * changes it. A change copies the vector, edits the copy and publishes it as a new immutable
 * snapshot under the listing's mutex, so a reader can go on walking the one it took. A task is
 * listed before it starts and leaves through removeTask. The leftover journal follows the list: it
 * is cleared when the last task leaves and closed at shutdown only if none remains.
 */
#include "VKLFileOperationManager.h"

#include "Model/VKLBusyCheckSources.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/SharedInstance.h"
#include "VKLFileOperationItem.h"
#include "VKLLeftoverJournal.h"
#include "VKLRunningTargets.h"

#include <QThread>
#include <algorithm>

VKLFileOperationManager& VKLFileOperationManager::shared()
{
    static platform::SharedInstance<VKLFileOperationManager> instance;
    return instance.get();
}

VKLFileOperationManager::VKLFileOperationManager()
    : m_listing(std::make_shared<Listing>())
    , m_workers(QStringLiteral("tarnix.file-prep"), QThread::idealThreadCount())
{
    // An empty vector, not a null pointer: readers dereference the snapshot without a check.
    m_listing->tasks = std::make_shared<const std::vector<std::shared_ptr<VKLFileOperationTask>>>();
    VKLBusyCheckSources::shared().setSource(busySource(m_listing), copyWritingTo);
}

VKLBusyCheckSources::Source
VKLFileOperationManager::busySource(const std::shared_ptr<Listing>& listing)
{
    // Held weakly, so a source that outlives the manager answers with an empty list.
    return [weak = std::weak_ptr<Listing>(listing)] {
        VKLBusyCheckSources::RunningItems running;
        const auto listing = weak.lock();
        if (!listing)
            return running;
        TaskList tasks;
        {
            // The lock covers only the copy of the pointer; walking the items under it would hold
            // up setTasks.
            std::lock_guard lock(listing->mutex);
            tasks = listing->tasks;
        }
        // Straight into one list: a task of thousands of items is indexed once, not twice.
        for (const auto& task : *tasks)
            appendRunningItems(task->items, running);
        return running;
    };
}

std::optional<VKLRunningCopy> VKLFileOperationManager::copyWritingTo(const QString& path)
{
    const auto item = VKLRunningTargets::shared().writingTo(path);
    if (!item)
        return std::nullopt;
    const VKLRunningItem seen = item->runningItem();
    // The pointer to the flag shares ownership of the whole item, so the flag stays readable after
    // the task has let go of the item.
    return VKLRunningCopy{seen.from, seen.copySize,
                          std::shared_ptr<const std::atomic<bool>>(item, &item->finished)};
}

std::shared_ptr<VKLFileOperationTask> VKLFileOperationManager::addTask(
    VKLFileOperationTask::Items items, VKLSoundEffect sound, bool undoable,
    std::weak_ptr<VKLFileOperationConflictPresenter> controller,
    std::weak_ptr<VKLFileOperationDelegate> delegate, VKLFileOperationTask::Completion completion)
{
    auto task = std::make_shared<VKLFileOperationTask>(std::move(items), sound, undoable);
    // Reading and publishing lock separately, so two threads changing the list at once would lose
    // one change; hence the main thread only.
    auto list = *tasks();
    list.push_back(task);
    setTasks(std::move(list));
    task->delegate = std::move(delegate);
    task->controller = std::move(controller);
    task->completion = std::move(completion);
    // Started last, so that whatever the start announces finds the delegate, controller and
    // completion in place.
    task->start();
    return task;
}

VKLFileOperationManager::TaskList VKLFileOperationManager::tasks() const
{
    std::lock_guard lock(m_listing->mutex);
    return m_listing->tasks;
}

bool VKLFileOperationManager::undoGroupArriving() const
{
    const TaskList running = tasks();
    return std::any_of(running->begin(), running->end(),
                       [](const auto& task) { return task->undoGroupArriving(); });
}

void VKLFileOperationManager::removeTask(const VKLFileOperationTask& task)
{
    auto list = *tasks();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&task](const auto& listed) { return listed.get() == &task; });
    if (found == list.end())
        return;
    list.erase(found);
    // With nothing running, nothing is in flight any more.
    if (list.empty())
        VKLLeftoverJournal::shared().clear();
    // This may drop the last reference to the task; a caller that uses it afterwards needs its
    // own.
    setTasks(std::move(list));
}

void VKLFileOperationManager::stopAll()
{
    // The snapshot keeps the loop valid, and its tasks alive, even if one ends and is removed
    // meanwhile.
    const TaskList running = tasks();
    for (const auto& task : *running)
        task->stopAll();
}

void VKLFileOperationManager::shutDown()
{
    const TaskList running = tasks();
    for (const auto& task : *running)
        task->stopAll();
    // Preparations and clean-ups run on the manager's pool; their answers are posted to a loop
    // that has ended, so nothing of them runs later on a torn-down program.
    m_workers.join();
    // Waiting begins only after every task was told to stop, so the queues wind down side by side,
    // not one after another.
    for (const auto& task : *running)
        task->joinQueue();
    // Items whose clean-up never ran keep their record for the next start.
    if (tasks()->empty())
        VKLLeftoverJournal::shared().close();
}

void VKLFileOperationManager::setTasks(std::vector<std::shared_ptr<VKLFileOperationTask>> tasks)
{
    auto snapshot = std::make_shared<const std::vector<std::shared_ptr<VKLFileOperationTask>>>(
        std::move(tasks));
    std::lock_guard lock(m_listing->mutex);
    m_listing->tasks = std::move(snapshot);
}

void VKLFileOperationManager::setMessageSink(std::shared_ptr<VKLFileOperationMessageSink> sink)
{
    m_messageSink = std::move(sink);
}

void VKLFileOperationManager::showAlert(const QString& message, VKLAlertStyle style) const
{
    if (m_messageSink)
        m_messageSink->showAlert(message, style);
    else
        qCWarning(lcOperations).noquote() << message;
}

void VKLFileOperationManager::showToast(const QString& message) const
{
    if (m_messageSink)
        m_messageSink->showToast(message);
}
