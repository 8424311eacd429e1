#pragma once

#include <QtGlobal>
#include <optional>

// The kinds of sidebar rows, by their stored raw values.
enum class VKLTarnixSidebarEntryType : quint8 {
    startpath = 0, // the active pane's start path
    bookmark = 1,  // bookmarked folders and tags
    home = 2,      // pinned home folders
    iCloud = 3,    // pinned iCloud folders (none exist here)
    location = 4,  // mounted volumes
    tags = 5,      // pinned tags
};

// The kind of a raw value; none outside 0 to 5.
std::optional<VKLTarnixSidebarEntryType> sidebarEntryTypeFromRaw(int raw);
