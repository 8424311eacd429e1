#pragma once

#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/FileError.h"
#include "VKLFileCopyItem.h"
#include "VKLFileIdentity.h"
#include "VKLFileStamp.h"
#include "VKLOutOfLine.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// What a task knows of one of its items beyond the item's own fields: what the task made on
// disk for it, so that the end of the task removes exactly that and nothing the user had.
//
// The preparation writes the first group on its worker; the main thread reads it only after
// the preparation has handed over to it. The second group belongs to the main thread.
struct VKLFileOperationItemLedger {
    // Written by the preparation.
    bool prepared = false;      // the preparation has dealt with the item
    bool createdTarget = false; // the target is a copy this task made (folder, file, link)
    bool copyRoute = false;     // a move that copies and then removes its source
    bool folderCopy = false;    // the target is a folder the copy fills (noted in the journal)
    std::optional<VKLFileIdentity> created;     // what it made there, as it was made
    std::optional<VKLFileIdentity> placeholder; // the empty file made under the target's name
    std::optional<QString> displaced; // a replaced destination, kept aside until the item ends
    std::vector<VKLFileCopyItem> copyItems;                  // handed to the item before
    QHash<QString, platform::FileAttributes> folderAttrsMap; // the hand-over
    bool published = false; // copyItems and folderAttrsMap were handed to the item

    // Main thread.
    bool copyInFlight = false; // the item's copy runs on the task's queue
    bool reported = false;     // the item's end has reached the task
    // The failure of a copy that ended before the item's turn (copies run side by side), told
    // when the turn comes.
    VKLOutOfLine<platform::FileError> copyError;
    // The item ended well (a move in place already in the preparation): nothing of it is ever
    // undone by the task.
    bool completed = false;
    bool cleaned = false; // what the task made for the item was removed
    // The target as the item left it, for the undo group: stamped on the queue as its copy
    // ended, by the preparation as it moved the item in place, or for another item the
    // preparation completed, on its worker before the hand-over.
    VKLOutOfLine<VKLFileStamp> undoStamp;
};
