/*
 * Wraps file operations so that the rest of the program hears of them through the VKLFileChanges
 * signals. The operation runs on the calling thread and the signal is sent on the main thread.
 * Where an operation throws, its signal is skipped; creating a file is the exception, as it turns
 * the error into false. Replacing an item prefers an exchange of the two and falls back to setting
 * the old one aside.
 */
#include "FileManagerNotify.h"

#include "Core/VKLFileChanges.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/OwnTemporaries.h"
#include "Platform/Files/Trash.h"
#include "Platform/Runtime/MainThread.h"

using platform::FileError;
using platform::FileErrorCode;

namespace {

// The path is captured by value, since the work may run after the caller's string is gone.
void queueFileChanged(const QString& path)
{
    platform::runOnMainThread([path] { postFileChanged(path); });
}

void queueFileMoved(const QString& source, const QString& target)
{
    platform::runOnMainThread([source, target] { postFileMoved(source, target); });
}

// A move that crosses file systems becomes a copy and a removal of the source. Should the
// removal fail, the item is in place and its source stays too: nothing is lost.
void moveOrCopy(platform::FileSystem& fileManager, const QString& source, const QString& target)
{
    try {
        fileManager.moveItem(source, target);
    } catch (const FileError& error) {
        // Other errors go to the caller. The source is removed after the copy has succeeded, so a
        // failing copy leaves it untouched.
        if (error.code() != FileErrorCode::crossDevice)
            throw;
        fileManager.copyItem(source, target);
        try {
            fileManager.removeItem(source);
        } catch (const FileError&) {
        }
    }
}

} // namespace

// Renames the item to a fresh name in its own folder and returns that name, which the caller needs
// to put the item back or delete it.
QString moveItemAside(platform::FileSystem& fileManager, const QString& itemPath)
{
    // The panes leave names of this kind out, as they do the copies' part files: the old item
    // must not show as a row of its own while its replacement is written.
    const QString folder = platform::parentFolder(itemPath);
    for (;;) {
        const QString temporary =
            platform::childPath(folder, platform::OwnTemporaries::newAsideName());
        try {
            fileManager.moveItem(itemPath, temporary);
            return temporary;
        } catch (const FileError& error) {
            // Another name is tried just when the chosen one is really taken. The same error
            // without an item at that name is passed on, as repeating the move might never end.
            if (error.code() != FileErrorCode::alreadyExists || !fileManager.itemExists(temporary))
                throw;
        }
    }
}

void postFileChanged(const QString& path)
{
    Q_EMIT VKLFileChanges::shared().fileChanged(path);
}

void postFileMoved(const QString& source, const QString& target)
{
    Q_EMIT VKLFileChanges::shared().fileMoved(source, target);
}

QString trashItemAndNotify(platform::FileSystem& fileManager, const QString& path)
{
    const QString trashed = platform::Trash(fileManager).trashItem(path);
    queueFileChanged(path);
    return trashed;
}

void createDirectoryAndNotify(platform::FileSystem& fileManager, const QString& path,
                              bool withIntermediateDirectories,
                              const std::optional<platform::FileAttributes>& attributes)
{
    fileManager.createDirectory(path, withIntermediateDirectories, attributes);
    queueFileChanged(path);
}

// Puts the new item at itemPath and consumes newItemPath. With an old item in place the two are
// exchanged in one call, so itemPath is not left empty in between, and the old one is then deleted
// from the new item's former path.
void replaceItemSafely(platform::FileSystem& fileManager, const QString& itemPath,
                       const QString& newItemPath)
{
    if (!fileManager.itemExists(itemPath)) {
        moveOrCopy(fileManager, newItemPath, itemPath);
    } else {
        try {
            fileManager.exchangeItems(itemPath, newItemPath);
            // The old item now lies at newItemPath; should it not go, it stays there.
            try {
                // This failure is caught here so that it cannot reach the outer handler, which
                // could take it for a failed exchange and start a second replacement with the old
                // item as the source.
                fileManager.removeItem(newItemPath);
            } catch (const FileError&) {
            }
        } catch (const FileError& error) {
            // These two codes mean that the exchange cannot be done here, so the slower way is
            // tried; any other error ends the replacement.
            if (error.code() != FileErrorCode::notSupported &&
                error.code() != FileErrorCode::crossDevice)
                throw;
            replaceViaTemporaryName(fileManager, itemPath, newItemPath, true);
        }
    }
    queueFileMoved(newItemPath, itemPath);
}

void removeItemAndNotify(platform::FileSystem& fileManager, const QString& path)
{
    platform::Trash(fileManager).removeItem(path);
    queueFileChanged(path);
}

void moveItemAndNotify(platform::FileSystem& fileManager, const QString& source,
                       const QString& target)
{
    platform::Trash(fileManager).moveItem(source, target);
    queueFileMoved(source, target);
}

void copyItemAndNotify(platform::FileSystem& fileManager, const QString& source,
                       const QString& target)
{
    fileManager.copyItem(source, target);
    queueFileChanged(target);
}

// Missing contents make an empty file. A failure is reported by the result alone, without its
// reason, and the change is announced either way.
bool createFileAndNotify(platform::FileSystem& fileManager, const QString& path,
                         const std::optional<QByteArray>& contents,
                         const std::optional<platform::FileAttributes>& attributes)
{
    bool created = true;
    try {
        fileManager.createFile(path, contents.value_or(QByteArray()), attributes);
    } catch (const FileError&) {
        created = false;
    }
    queueFileChanged(path);
    return created;
}

// Sets the old item aside, brings the new one in, then deletes the old one. With move false the
// new item's source stays. No signal is sent from here; replaceItemSafely sends its own
// afterwards.
void replaceViaTemporaryName(platform::FileSystem& fileManager, const QString& itemPath,
                             const QString& newItemPath, bool move)
{
    const QString temporary = moveItemAside(fileManager, itemPath);
    try {
        if (move)
            moveOrCopy(fileManager, newItemPath, itemPath);
        else
            fileManager.copyItem(newItemPath, itemPath);
    } catch (const FileError& error) {
        // The old item goes back to its place and the first error is passed on. Should that fail
        // too, the error keeps its code but its text names where the original now lies, as the
        // user could not find it otherwise.
        try {
            fileManager.moveItem(temporary, itemPath);
        } catch (const FileError&) {
            throw FileError(
                error.code(), error.errnoValue(), error.path(),
                error.description() + QLatin1Char(' ') +
                    platform::quotedAction("The original item was kept as “%1”.", temporary));
        }
        throw;
    }
    // The new item is in place by now, so a leftover that cannot be deleted does not make the
    // replacement fail.
    try {
        fileManager.removeItem(temporary);
    } catch (const FileError&) {
    }
}
