#pragma once

#include "Platform/Files/FileAttributes.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Which item stands at a path: to recognise later an item the task made itself. Device and
// inode name the item; the change time tells an item apart from a later one that was given the
// same inode number after the first was removed.
struct VKLFileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 changeNanoseconds = 0;

    // The item itself (a link is not followed); none when nothing is there.
    static std::optional<VKLFileIdentity> of(const QString& path);
    // The item the attributes describe, as they were read.
    static VKLFileIdentity of(const platform::FileAttributes& facts);

    bool isSameItem(const VKLFileIdentity& other) const
    {
        return device == other.device && inode == other.inode;
    }
    // The same item, untouched since.
    bool operator==(const VKLFileIdentity&) const = default;
};
