#pragma once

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

    // The item itself (a link is not followed); none when nothing is there.
    static std::optional<VKLFileStamp> of(const QString& path);

    // Whether the item at `path` changed since it was stamped. Without a stamp, whether it was
    // modified after `since` (the time the operation was recorded).
    static bool changedSince(const QString& path, const std::optional<VKLFileStamp>& stamp,
                             const QDateTime& since);

    bool operator==(const VKLFileStamp&) const = default;
};
