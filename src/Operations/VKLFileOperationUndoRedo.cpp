/*
 * Moves through the one recorded history by shifting recordIndex: undo reverts the group at the
 * index and lowers it, redo re-applies the following group and raises it. Both commands enter
 * through perform(), which runs them at once or queues them while a finished task's group is still
 * arriving; the manager's task-finished signal then drains the queue through runWaiting(). The
 * index moves after the group's actions report success, and a failure empties the history.
 */
#include "VKLFileOperationUndoRedo.h"

#include "Platform/Runtime/SharedInstance.h"
#include "VKLFileOperationManager.h"
#include "VKLFileOperationRecorder.h"
#include "VKLFileOperationSignals.h"

#include <utility>

namespace {

void discardHistory(VKLFileOperationRecorder& recorder)
{
    // Reset together with the records, because undoNow() uses the index as a subscript into them.
    recorder.recordIndex = -1;
    recorder.records.clear();
}

} // namespace

VKLFileOperationUndoRedo& VKLFileOperationUndoRedo::shared()
{
    static platform::SharedInstance<VKLFileOperationUndoRedo> instance;
    return instance.get();
}

void VKLFileOperationUndoRedo::undo(std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    perform(Command::undo, std::move(controller));
}

void VKLFileOperationUndoRedo::redo(std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    perform(Command::redo, std::move(controller));
}

bool VKLFileOperationUndoRedo::canUndo() const
{
    return VKLFileOperationRecorder::shared().canUndo() ||
           VKLFileOperationManager::shared().undoGroupArriving();
}

void VKLFileOperationUndoRedo::perform(Command command,
                                       std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    // A queue that is not yet empty also makes a new command wait, or it would overtake the
    // earlier ones.
    if (!m_waiting.empty() || VKLFileOperationManager::shared().undoGroupArriving()) {
        m_waiting.emplace_back(command, std::move(controller));
        if (!m_following) {
            // The context object ties the connection to this object's lifetime. It is kept once
            // made, so there is a single connection, and a signal that finds the queue empty does
            // nothing.
            m_following = std::make_unique<QObject>();
            QObject::connect(&VKLFileOperationSignals::shared(),
                             &VKLFileOperationSignals::taskFinished, m_following.get(),
                             [this] { runWaiting(); });
        }
        return;
    }
    if (command == Command::undo)
        undoNow(std::move(controller));
    else
        redoNow(std::move(controller));
}

void VKLFileOperationUndoRedo::runWaiting()
{
    // The signal may come from another task's end; the commands then stay queued for a later one.
    if (VKLFileOperationManager::shared().undoGroupArriving())
        return;
    // Taken first: a command below may start a task whose end comes back here.
    auto waiting = std::exchange(m_waiting, {});
    for (auto& [command, controller] : waiting) {
        if (command == Command::undo)
            undoNow(std::move(controller));
        else
            redoNow(std::move(controller));
    }
}

void VKLFileOperationUndoRedo::undoNow(std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    auto& recorder = VKLFileOperationRecorder::shared();
    if (!recorder.canUndo())
        return;
    const auto group = recorder.records[size_t(recorder.recordIndex)];
    // With three groups and the index at 2, success leaves 1. The group stays in the records at 2,
    // where redo finds it.
    if (VKLFileOperationGroupActions(group, std::move(controller), m_newFileMaker).undo())
        --recorder.recordIndex;
    else
        discardHistory(recorder);
}

void VKLFileOperationUndoRedo::redoNow(std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    auto& recorder = VKLFileOperationRecorder::shared();
    const auto group = recorder.redoGroup();
    if (!group)
        return;
    if (VKLFileOperationGroupActions(group, std::move(controller), m_newFileMaker).redo())
        ++recorder.recordIndex;
    else
        discardHistory(recorder);
}

void VKLFileOperationUndoRedo::setNewFileMaker(VKLFileOperationGroupActions::NewFileMaker maker)
{
    m_newFileMaker = std::move(maker);
}
