#pragma once

#include "Platform/Files/FileAttributes.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {
class FileSystem;
}

// The single changes the program makes to the file system on the user's behalf. Each runs on
// the calling thread and throws platform::FileError on failure, announcing nothing; after
// success it queues its announcement (VKLFileChanges' fileChanged or fileMoved) on the main thread,
// so observers hear of it there after the call has returned. The first argument is the file
// system to work on, normally platform::FileSystem::shared().

// Post at once, on the calling thread (observers expect the main thread).
void postFileChanged(const QString& path);
void postFileMoved(const QString& source, const QString& target);

// Moves the item into the Trash; returns where it now lies there. Announces the old path.
QString trashItemAndNotify(platform::FileSystem& fileManager, const QString& path);
void createDirectoryAndNotify(platform::FileSystem& fileManager, const QString& path,
                              bool withIntermediateDirectories,
                              const std::optional<platform::FileAttributes>& attributes);
// Puts the item at newItemPath in the place of the one at itemPath (or simply moves it there
// when itemPath is free), announced as a move from newItemPath to itemPath.
void replaceItemSafely(platform::FileSystem& fileManager, const QString& itemPath,
                       const QString& newItemPath);
// Removes the item for good (a trashed item with its trash record).
void removeItemAndNotify(platform::FileSystem& fileManager, const QString& path);
// Moves within a file system, never replacing (crossDevice otherwise). A move out of the Trash
// removes the item's trash record, a move back to its place in the Trash writes it again.
void moveItemAndNotify(platform::FileSystem& fileManager, const QString& source,
                       const QString& target);
// Copies an item (a folder with all it holds; links as links); never replaces. Announces the
// target.
void copyItemAndNotify(platform::FileSystem& fileManager, const QString& source,
                       const QString& target);
// Creates a new file (never replacing one); answers whether it was made. Announces the path
// either way.
bool createFileAndNotify(platform::FileSystem& fileManager, const QString& path,
                         const std::optional<QByteArray>& contents,
                         const std::optional<platform::FileAttributes>& attributes);

// Moves the item beside itself under a fresh hidden name that the panes leave out
// (OwnTemporaries' aside names; an item already there is never overwritten) and returns where
// it went. Announces nothing.
QString moveItemAside(platform::FileSystem& fileManager, const QString& itemPath);

// Replacement through a temporary name beside itemPath: the old item steps aside, the new one
// is moved (or copied) in, the old one is removed. When the new item cannot be put in place
// the old one goes back and the error is thrown. A leftover temporary item from an earlier
// run is never overwritten. Announces nothing.
void replaceViaTemporaryName(platform::FileSystem& fileManager, const QString& itemPath,
                             const QString& newItemPath, bool move);
