#pragma once

#include "Platform/FileAttributes.h"
#include "VKLFileCopyItem.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// The identity of an item on disk, to recognise an item the task made itself.
struct VKLFileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const VKLFileIdentity&) const = default;
};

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
    std::optional<VKLFileIdentity> placeholder; // the empty file made under the target's name
    std::optional<QString> displaced; // a replaced destination, kept aside until the item ends
    std::vector<VKLFileCopyItem> copyItems;                  // handed to the item on the main
    QHash<QString, platform::FileAttributes> folderAttrsMap; // thread, where it is read

    // Main thread.
    bool published = false;    // copyItems and folderAttrsMap were handed to the item
    bool copyInFlight = false; // the item's copy runs on the task's queue
    bool reported = false;     // the item's end has reached the task
    // The item ended well (a move in place already in the preparation): nothing of it is ever
    // undone by the task.
    bool completed = false;
    bool cleaned = false; // what the task made for the item was removed
};
