#pragma once

#include "Vocabulary/VKLMenuDescription.h"

#include <functional>

// The workspace list's context menu as a description, and the commands its items carry.
namespace VKLWorkspaceListMenu {

// The command tags of the menu items (and of the list's other commands).
enum Tag : int {
    showInTab = 0,    // "Show in Tab"
    showInWindow = 1, // "Show in Window", or "Show" in the status item's list
    open = 2,         // the double click; no menu item
    create = 3,       // "New"
    rename = 4,       // "Rename"
    remove = 5,       // "Delete"
};

// The items for `selectedCount` selected rows: the show items when a row is selected ("Show
// in Tab" and "Show in Window" with `multiTypeShow`, else "Show"), a separator always,
// "Rename" for exactly one row, "New", and "Delete" when a row is selected. Each item carries
// its tag and calls `chosen` with it.
VKLMenuDescription describe(int selectedCount, bool multiTypeShow,
                            const std::function<void(int tag)>& chosen);

} // namespace VKLWorkspaceListMenu
