#pragma once

#include "VKLFileOperationGroupActions.h"

#include <QObject>
#include <memory>
#include <utility>
#include <vector>

class VKLFileOperationConflictPresenter;

// The Undo and Redo commands of every workspace window, on the one history of the process
// (VKLFileOperationRecorder). Main thread only.
//
// A command given while a task has ended its items but not yet filed its group (the views and
// the task list already show the end) waits for that task to end, then runs in order: it means
// the operation the user has just seen end, not the one before.
class VKLFileOperationUndoRedo {
public:
    static VKLFileOperationUndoRedo& shared();

    // Reverts the group the next undo takes. Done: that group becomes the first one to redo.
    // Failed: the whole history is discarded. Nothing to undo: nothing happens.
    // `controller` presents the conflict questions of the task that undo may start.
    void undo(std::weak_ptr<VKLFileOperationConflictPresenter> controller);
    // Re-applies the group the next redo takes, with the same rules.
    void redo(std::weak_ptr<VKLFileOperationConflictPresenter> controller);
    // Whether Undo has a group to revert: one filed, or one on its way (for the menus).
    bool canUndo() const;

    // How redo of a new file makes the file again from its template (the new-file templates
    // install it); without one that redo fails.
    void setNewFileMaker(VKLFileOperationGroupActions::NewFileMaker maker);
    // The installed maker (empty without one); New File makes its files with it too.
    const VKLFileOperationGroupActions::NewFileMaker& newFileMaker() const
    {
        return m_newFileMaker;
    }

private:
    enum class Command { undo, redo };
    using Waiting = std::pair<Command, std::weak_ptr<VKLFileOperationConflictPresenter>>;

    void perform(Command command, std::weak_ptr<VKLFileOperationConflictPresenter> controller);
    void runWaiting();
    void undoNow(std::weak_ptr<VKLFileOperationConflictPresenter> controller);
    void redoNow(std::weak_ptr<VKLFileOperationConflictPresenter> controller);

    VKLFileOperationGroupActions::NewFileMaker m_newFileMaker;
    std::vector<Waiting> m_waiting;
    // Follows the tasks' ends while commands wait.
    std::unique_ptr<QObject> m_following;
};
