#pragma once

#include "Model/VKLFileEntry.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class VKLFileOperationConflictPresenter;
class VKLFileOperationDelegate;

// Puts trashed items back where they were: each item moves to the path its record names, a
// parent folder that is gone is made again first, a name taken there goes through the usual
// conflict question, and the record goes only once its item is back (the move out of a trash
// takes it along). One undoable task: its undo trashes the items again.
class VKLTrashPutBack {
public:
    // One item going back: its trash folder and its name in "files" (the parts of its path and
    // its record's, joined off the main thread), and the path it goes back to.
    struct Move {
        QString trashFolder;
        QString name;
        QString destination;
    };
    struct Plan {
        std::vector<Move> moves;
        // The names of the items that have no place to go to (no record, a damaged one, or no
        // item left).
        QStringList refused;
    };

    VKLTrashPutBack() = delete;

    // What putting back the entries of a Trash does; entries shown anywhere else are left out.
    static Plan plan(const std::vector<VKLFileEntryPtr>& entries);
    // Whether any of the entries can be put back (for menus).
    static bool canPutBack(const std::vector<VKLFileEntryPtr>& entries);
    // Tells the refusals, makes the missing folders on a pool of its own and then starts the
    // task on the main thread.
    static void putBack(const std::vector<VKLFileEntryPtr>& entries,
                        std::weak_ptr<VKLFileOperationConflictPresenter> controller,
                        std::weak_ptr<VKLFileOperationDelegate> delegate = {});
    // Makes a folder and the ones above it that are missing, each with the usual mode; false
    // when one cannot be made. Names keep their bytes.
    static bool makeFolders(const QString& folder);
};
