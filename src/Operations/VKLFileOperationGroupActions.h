#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class VKLFileOperationConflictPresenter;
class VKLFileOperationRecordGroup;

// Reverting and re-applying one undo group, kind by kind, on the main thread. Every record is
// checked against the file system first; a failed check stops the operation (most with a toast).
// Renames and creations are carried out at once; copies, duplicates, moves and trashing by a new
// task that is not undoable and that, when it ends, writes where its items really went back into
// the group. Each operation answers true when the work was done or started (or the group has no
// record), false when it failed.
//
// Undo never deletes for good: a copy, a duplicate, a new file or folder goes to the Trash, and
// only when the user has not changed it since (a new folder: while it is still empty).
class VKLFileOperationGroupActions {
public:
    // Makes a new file from a template name in a folder; its path, or none when it failed.
    using NewFileMaker =
        std::function<std::optional<QString>(const QString& templateName, const QString& folder)>;

    VKLFileOperationGroupActions(std::shared_ptr<VKLFileOperationRecordGroup> group,
                                 std::weak_ptr<VKLFileOperationConflictPresenter> controller,
                                 NewFileMaker newFileMaker);

    // By the group's kind; a remove group fails.
    bool undo();
    bool redo();

    bool undoRename();
    bool redoRename();
    bool undoCreation();
    bool redoNewFolder();
    bool redoNewFile();
    bool undoCopy();
    bool redoCopy();
    bool undoMove();
    bool redoMove();

private:
    bool renameBetween(bool back);

    std::shared_ptr<VKLFileOperationRecordGroup> m_group;
    std::weak_ptr<VKLFileOperationConflictPresenter> m_controller;
    NewFileMaker m_newFileMaker;
};
