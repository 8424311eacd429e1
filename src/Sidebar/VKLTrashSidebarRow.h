#pragma once

#include "VKLTarnixSidebarEntry.h"

#include <QStringList>
#include <memory>

class VKLFileOperationConflictPresenter;

// The sidebar's Trash row, last among the locations: "trash:" as its place, the empty or full
// trash as its image (as the trash service last found it), and the Trash's own drop (what is
// dropped on it is trashed) and menu (empty it).
namespace VKLTrashSidebarRow {

std::shared_ptr<VKLTarnixSidebarEntry> make();
bool isTrashRow(const VKLTarnixSidebarEntry& entry);
// Whether dropped paths can go to the Trash: some are given, none lies in a trash already.
bool canTrash(const QStringList& paths);
// Moves the paths to the Trash in one undoable task.
void trash(const QStringList& paths, std::weak_ptr<VKLFileOperationConflictPresenter> controller);
// Asks and empties every trash, as the File menu's Empty Trash does.
void emptyTrash();

} // namespace VKLTrashSidebarRow
