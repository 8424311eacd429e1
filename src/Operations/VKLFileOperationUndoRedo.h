#pragma once

#include "VKLFileOperationGroupActions.h"

#include <memory>

class VKLFileOperationConflictPresenter;

// The Undo and Redo commands of every workspace window, on the one history of the process
// (VKLFileOperationRecorder). Main thread only.
class VKLFileOperationUndoRedo {
public:
    static VKLFileOperationUndoRedo& shared();

    // Reverts the group the next undo takes. Done: that group becomes the first one to redo.
    // Failed: the whole history is discarded. Nothing to undo: nothing happens.
    // `controller` presents the conflict questions of the task that undo may start.
    void undo(std::weak_ptr<VKLFileOperationConflictPresenter> controller);
    // Re-applies the group the next redo takes, with the same rules.
    void redo(std::weak_ptr<VKLFileOperationConflictPresenter> controller);

    // How redo of a new file makes the file again from its template (the new-file templates
    // install it); without one that redo fails.
    void setNewFileMaker(VKLFileOperationGroupActions::NewFileMaker maker);
    // The installed maker (empty without one); New File makes its files with it too.
    const VKLFileOperationGroupActions::NewFileMaker& newFileMaker() const
    {
        return m_newFileMaker;
    }

private:
    VKLFileOperationGroupActions::NewFileMaker m_newFileMaker;
};
