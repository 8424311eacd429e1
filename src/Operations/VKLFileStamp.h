#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

// What an item looked like when an operation made it: enough to tell later whether the user
// changed or replaced it since (its modification time, size or identity differ).
struct VKLFileStamp {
    qint64 modificationNanoseconds = 0;
    quint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;
    // Of a folder stamped with ofTree(): a digest of every entry below it (names, sizes, times,
    // identities), so that a change anywhere inside shows.
    QByteArray tree;

    // The item itself (a link is not followed); none when nothing is there.
    static std::optional<VKLFileStamp> of(const QString& path);
    // As of(), and for a folder its whole tree too (walked, links never followed).
    static std::optional<VKLFileStamp> ofTree(const QString& path);

    // Whether the item at `path` (with its tree, when stamped so) changed since it was stamped.
    // Without a stamp, whether it was
    // modified after `since` (the time the operation was recorded).
    static bool changedSince(const QString& path, const std::optional<VKLFileStamp>& stamp,
                             const QDateTime& since);

    bool operator==(const VKLFileStamp&) const = default;
};
