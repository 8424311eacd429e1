#pragma once

#include "Core/VKLSoundEffect.h"
#include "Model/VKLBusyCheckSources.h"
#include "Platform/Runtime/WorkerPool.h"
#include "VKLFileOperationMessageSink.h"
#include "VKLFileOperationTask.h"

#include <memory>
#include <mutex>
#include <vector>

class VKLFileOperationConflictPresenter;
class VKLFileOperationDelegate;
class VKLFileOperationItem;

// The single owner of the running file operations. Screens hand it their items; it wraps them in
// a task, keeps the task in its list until the task has ended and starts it. Tasks are added and
// leave on the main thread; the list is an immutable snapshot that any thread may read.
class VKLFileOperationManager {
public:
    using TaskList = std::shared_ptr<const std::vector<std::shared_ptr<VKLFileOperationTask>>>;

    static VKLFileOperationManager& shared();

    // Makes the running items visible to the busy checks.
    VKLFileOperationManager();
    VKLFileOperationManager(const VKLFileOperationManager&) = delete;
    VKLFileOperationManager& operator=(const VKLFileOperationManager&) = delete;

    // Main thread. Creates the task, lists it, sets its delegate and controller (both kept
    // weakly) and starts it, so the task is listed when its start is announced. The task is
    // returned for callers that follow it; the manager keeps it alive until it ends.
    std::shared_ptr<VKLFileOperationTask>
    addTask(VKLFileOperationTask::Items items, VKLSoundEffect sound, bool undoable,
            std::weak_ptr<VKLFileOperationConflictPresenter> controller = {},
            std::weak_ptr<VKLFileOperationDelegate> delegate = {},
            VKLFileOperationTask::Completion completion = {});

    // Every task that was added and has not ended, in the order they were added.
    TaskList tasks() const;
    // Whether a task has ended its items and is about to file its undo group (main thread).
    bool undoGroupArriving() const;
    // Called by a task when it ends; a task not in the list changes nothing.
    void removeTask(const VKLFileOperationTask& task);

    // Stops every unfinished item of every task; each cleans up as a row's stop does and the
    // tasks end on their own (main thread).
    void stopAll();
    // When the program ends, after its event loop: stops whatever still runs and waits for each
    // task's queue, so no copy still writes while the program's objects are torn down.
    void shutDown();

    // The threads of the tasks' preparations and clean-ups (the copies run on each task's own
    // queue).
    platform::WorkerPool& workers() { return m_workers; }

    // Where alerts and toasts of the operations and of undo and redo go (main thread).
    void setMessageSink(std::shared_ptr<VKLFileOperationMessageSink> sink);
    void showAlert(const QString& message, VKLAlertStyle style) const;
    void showToast(const QString& message) const;

private:
    void setTasks(std::vector<std::shared_ptr<VKLFileOperationTask>> tasks);

    // Shared with the busy checks' source, which may outlive the manager.
    struct Listing {
        mutable std::mutex mutex;
        TaskList tasks;
    };
    // What the busy checks read: a snapshot of the running items, and for paints the item
    // writing to one path.
    static VKLBusyCheckSources::Source busySource(const std::shared_ptr<Listing>& listing);
    static std::optional<VKLRunningCopy> copyWritingTo(const QString& path);

    std::shared_ptr<Listing> m_listing;
    std::shared_ptr<VKLFileOperationMessageSink> m_messageSink;
    platform::WorkerPool m_workers;
};
