#pragma once

#include <optional>

// The kinds of file operation, with their stored raw values.
enum class VKLFileOperation {
    rename = 0,
    create_folder = 1,
    create_file = 2,
    duplicate = 3,
    copy = 4,
    move = 5,
    trash = 6,
    remove = 7,
};

// The answer to a name conflict, where the destination already exists.
enum class VKLFileOperationConflictAction {
    notselected = 0,
    replace = 1,
    skip = 2,
    keepBoth = 3,
    stop = 4,
};

// What a copy entry is: a folder to create, a plain file copied in chunks, or anything else
// (links, special files) copied in one call.
enum class VKLFileCopyItemType {
    directory = 0,
    regular = 1,
    others = 2,
};

// The value of a raw number; none outside the defined values.
std::optional<VKLFileOperation> fileOperationFromRawValue(int rawValue);
std::optional<VKLFileOperationConflictAction> conflictActionFromRawValue(int rawValue);
std::optional<VKLFileCopyItemType> copyItemTypeFromRawValue(int rawValue);
