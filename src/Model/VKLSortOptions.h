#pragma once

#include "VKLSpaceViewColumnId.h"

// The three choices a folder's children are ordered by.
struct VKLSortOptions {
    VKLSpaceViewColumnId column = VKLSpaceViewColumnId::modified;
    bool ascend = false;
    bool foldersOnTop = false;

    bool operator==(const VKLSortOptions&) const = default;

    // What a folder without a parent sorts by: the default-sort settings, with a stored column
    // name that names no column read as "Date Modified".
    static VKLSortOptions fromSettings();
};
