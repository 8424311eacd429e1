#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <ctime>
#include <memory>
#include <optional>

// The running copy or move that is producing an item: where it reads from, how many bytes it
// writes in all, and its item's end, which a read taken while it ran can ask without another
// look at every running item.
struct VKLRunningCopy {
    QString from;
    quint64 size = 0;
    std::shared_ptr<const std::atomic<bool>> finished;

    // Whether the copy has ended since it was seen running; one without its item's flag is
    // taken as ended, since nothing runs behind it.
    bool ended() const { return !finished || finished->load(std::memory_order_acquire); }
};

struct VKLLinkFacts;

// The basic facts of one item, as an entry's prepare() reads them. Read on any thread by
// VKLFileAttributeReader; applied to an entry on the thread that owns the entry.
struct VKLFileAttributes {
    std::optional<VKLRunningCopy> runningCopy;
    std::optional<QStringList> tags;
    // The tags were left for later (a listing shows its rows first): `tags` says nothing.
    bool tagsPending = false;
    // The item's modification time still equals the entry's guard: nothing below was read.
    bool guardMatched = false;
    bool exists = false;
    bool isFolder = false; // the item itself, a link not followed
    bool isLink = false;   // a symbolic link
    bool isImmutable = false;
    bool listedHidden = false; // named in its folder's ".hidden" file
    quint64 size = 0;
    // Times in milliseconds since 1970, as numbers: a listing of many items makes no date
    // object for any of them; the entry makes one when a date is shown.
    // The birth time statx gives, which the entry calls its creation date; none where the file
    // system keeps none.
    std::optional<qint64> birthMsecs;
    std::optional<qint64> accessMsecs;
    std::optional<qint64> modificationMsecs;
    timespec modificationTime{}; // the next guard
    // A link's resolved target and its facts; none for other items and for a dangling link.
    std::shared_ptr<const VKLLinkFacts> link;
};

struct VKLLinkFacts {
    QString target;
    VKLFileAttributes attributes;
};

// The costlier facts prepareExtra() reads.
struct VKLExtraFileAttributes {
    // The modification time still equals the extra guard: nothing was read.
    bool skipped = false;
    // The item could be described at all; when false nothing below is set.
    bool described = false;
    std::optional<quint64> totalFileSize; // regular files only
    // Whether the folder's shown name was asked for, and the answer.
    bool localNameRead = false;
    std::optional<QString> localName;
};
