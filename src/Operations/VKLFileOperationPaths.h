#pragma once

#include <QString>

// Path decisions the file operations share.
class VKLFileOperationPaths {
public:
    VKLFileOperationPaths() = delete;

    // A path in the same folder at which nothing exists (a dangling link counts as something):
    // the path itself when free, otherwise the name with the next free counter " 2", " 3", ...
    // before its extension, an existing trailing counter of that form replaced.
    static QString freePath(const QString& path);

    // Whether the existing item at `existing` is the item at `item` or one of the folders that
    // hold it, by device and inode, so links and other spellings of a path are seen through.
    static bool isItemOrHoldsIt(const QString& existing, const QString& item);

    // Whether `path` would lie inside the folder `folder` (both resolved through their links).
    static bool liesInsideFolder(const QString& path, const QString& folder);
};
