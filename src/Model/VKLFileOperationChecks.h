#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A file the user chose, as the checks see it: its path, the name a message shows and whether
// it is locked (a file entry's locked flag; a tag entry is always locked).
struct VKLCheckedFile {
    QString path;
    QString name;
    bool locked = false;
};

// Checks made before an operation on chosen files starts, on the main thread. Each answers
// nothing when the operation may go ahead, otherwise the message for the first file in the way:
// locked files first (when tested), then files that a running operation works on.

// Locked, then busy: before cut, a new folder around the selection, deletion and trashing.
std::optional<QString> checkFilesAvailable(const std::vector<VKLCheckedFile>& files);
// Busy only: before compressing, duplicating, sharing, copying and checksums.
std::optional<QString> checkFilesNotBusy(const std::vector<VKLCheckedFile>& files);
// Locked (the immutable attribute), then busy, for plain paths named by their last component.
std::optional<QString> checkPathsAvailable(const QStringList& paths);
