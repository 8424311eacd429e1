#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {
struct FileAttributes;
}

// What an item looked like when an operation made it: enough to tell later whether the user
// changed or replaced it since (its modification time, size or identity differ). The change
// time and birth time are part of the identity: a file system such as ext4 hands a freed inode
// number to the next new file at once, and a new file cannot take over an older change time.
struct VKLFileStamp {
    qint64 modificationNanoseconds = 0;
    quint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 changeNanoseconds = 0;
    // Zero where the file system does not tell it (or the stamp was taken without it).
    qint64 birthNanoseconds = 0;
    // Of a folder stamped with ofTree(): a digest of every entry below it (names, sizes, times,
    // identities), so that a change anywhere inside shows.
    QByteArray tree;

    // The item itself (a link is not followed); none when nothing is there.
    static std::optional<VKLFileStamp> of(const QString& path);
    // From facts already read (an open file's), without a birth time.
    static VKLFileStamp fromAttributes(const platform::FileAttributes& facts);
    // As of(), and for a folder its whole tree too (walked, links never followed).
    static std::optional<VKLFileStamp> ofTree(const QString& path);

    // Whether the item at `path` (with its tree, when stamped so) changed since it was stamped.
    // Without a stamp, whether it was
    // modified after `since` (the time the operation was recorded).
    static bool changedSince(const QString& path, const std::optional<VKLFileStamp>& stamp,
                             const QDateTime& since);

    // Birth times count only where both stamps know one.
    bool operator==(const VKLFileStamp& other) const;
};
