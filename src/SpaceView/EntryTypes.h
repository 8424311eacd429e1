#pragma once

#include "Model/VKLFileEntry.h"

#include <QString>

// The MIME type name of a listed item from what its entry already knows: "inode/symlink" for a
// link, "inode/directory" for a folder, else the type its name tells, or its first bytes once
// the facts loader read them. Nothing is read: a menu over hundreds of selected items is built
// on the main thread.
QString entryTypeIdentifier(const VKLFileEntry& entry);
