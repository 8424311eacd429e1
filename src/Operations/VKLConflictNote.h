#pragma once

#include <QString>
#include <QtGlobal>

// What the conflict question compares of the item being copied and the existing target: the
// size and the modification time in whole seconds, both as lstat gives them (a folder's own
// entry size, a link itself). A path that cannot be read counts as 0 for both.
struct VKLConflictFileFacts {
    qint64 size = 0;
    qint64 modifiedSeconds = 0;

    static VKLConflictFileFacts of(const QString& path);
};

// The note under the item's name: how the existing target compares with the source, as
// "The target already exists: <date word>, <size word>.".
QString conflictNote(const VKLConflictFileFacts& source, const VKLConflictFileFacts& target);
QString conflictNote(const QString& sourcePath, const QString& targetPath);
