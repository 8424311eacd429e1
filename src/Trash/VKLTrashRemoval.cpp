/*
 * Chooses what a delete erases: the record's own file when no item remains, else the entry's path.
 */
#include "VKLTrashRemoval.h"

#include "VKLTrashEntry.h"

namespace VKLTrashRemoval {

QString pathToRemove(const VKLFileEntry& entry)
{
    const VKLTrashRecord* record = VKLTrashEntry::recordOfEntry(entry);
    if (record && !record->hasItem)
        return record->infoPath();
    return entry.path();
}

} // namespace VKLTrashRemoval
