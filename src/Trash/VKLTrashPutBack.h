#pragma once

#include "Model/VKLFileEntry.h"

#include <QDateTime>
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
        // The record's, kept for the undo, which trashes the item again with it; invalid when
        // the record gave none that reads (the record is then read as the item leaves).
        QDateTime deletionDate;
    };
    // A row whose record, as the Trash read it, gives no place to go: an item lands in
    // "files" before its record in "info", so the record may be there by now. Read again when
    // the put back starts.
    struct Unsure {
        QString itemPath;
        QString shownName;
    };
    // An item that stays in the Trash, as the user sees it named, and why it stays.
    struct Refusal {
        QString shownName;
        QString reason;
    };
    struct Plan {
        std::vector<Move> moves;
        std::vector<Unsure> unsure;
        // The items that have no place to go to (no record, a damaged one, or no item left).
        std::vector<Refusal> refused;
    };

    VKLTrashPutBack() = delete;

    // What putting back the entries of a Trash does by the records it shows; entries shown
    // anywhere else are left out. Main thread, as the records are the Trash's.
    static Plan plan(const std::vector<VKLFileEntryPtr>& entries);
    // The unsure rows' records read again from the disk: each now with a place to go becomes a
    // move, the others are refused. Any thread.
    static void settle(Plan& plan);
    // Whether any of the entries can be put back (for menus).
    static bool canPutBack(const std::vector<VKLFileEntryPtr>& entries);
    // Reads the unsure records again, tells the refusals, makes the missing folders on a pool of
    // its own and then starts the task on the main thread.
    static void putBack(const std::vector<VKLFileEntryPtr>& entries,
                        std::weak_ptr<VKLFileOperationConflictPresenter> controller,
                        std::weak_ptr<VKLFileOperationDelegate> delegate = {});
    // Makes a folder and the ones above it that are missing, each with the usual mode; false
    // when one cannot be made. Names keep their bytes.
    static bool makeFolders(const QString& folder);

private:
    // On the put back's worker: makes the missing folders and hands the task to the main thread.
    static void start(std::vector<Move> moves,
                      std::weak_ptr<VKLFileOperationConflictPresenter> controller,
                      std::weak_ptr<VKLFileOperationDelegate> delegate);
};
