#pragma once

#include <QtGlobal>
#include <ctime>

namespace platform {

enum class ItemType { regular, directory, symlink, other };

// The facts of one item as lstat gives them (a symbolic link describes itself). Setting
// attributes uses the permissions, owner, group and the two times; the rest is read-only.
struct FileAttributes {
    ItemType type = ItemType::regular;
    quint32 mode = 0; // the whole st_mode, file type bits included
    uint owner = 0;
    uint group = 0;
    quint64 size = 0;
    timespec accessTime{};
    timespec modificationTime{};
    timespec changeTime{}; // the last change of the item's status (ctime); read-only
    quint64 device = 0;
    quint64 inode = 0;

    quint32 permissions() const { return mode & 07777; }
};

} // namespace platform
