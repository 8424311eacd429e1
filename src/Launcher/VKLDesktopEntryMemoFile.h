#pragma once

#include "VKLAppIndexScan.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What the last run's scans read from each desktop file, kept in appentries.cache beside the
// index, so that a start parses only the files changed since (the scan still looks at every
// file's modification time, size and inode). A Qt data stream of its own format; decoding is
// strict: a count or string out of bounds anywhere, or another version, reads as no file, and
// every file is read again.
class VKLDesktopEntryMemoFile {
public:
    static constexpr quint32 formatVersion = 2;

    static QByteArray encode(const VKLDesktopEntryMemo::Reads& reads);
    static std::optional<VKLDesktopEntryMemo::Reads> decode(const QByteArray& data);
    // Absent when the file is missing, too big or does not decode.
    static std::optional<VKLDesktopEntryMemo::Reads> load(const QString& path);
    // Replaces the file whole; false when it could not be written.
    static bool save(const QString& path, const VKLDesktopEntryMemo::Reads& reads);
};
