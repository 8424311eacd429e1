#pragma once

#include "VKLAppIndexData.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The whole application index, and the content of the file appindexes.cache: a Qt data stream
// (format version 5) that names each distinct string, list and map once and has the records
// refer to them by number, so a load at start-up makes each only once. Decoding is strict: a
// count, number or string out of bounds anywhere makes the whole file unusable, and a file of
// another version (the JSON of earlier ones included) reads as no cache.
struct VKLAppIndexDataCache {
    static constexpr quint64 formatVersion = 6;

    quint64 version = formatVersion;
    qint64 updateTime = 0;         // seconds since 1970: end of the last scan, or creation
    std::optional<QString> locale; // the locale the localized names were read for
    std::vector<VKLAppIndexDataPtr> apps;

    // The current version, now, no locale, no applications.
    static VKLAppIndexDataCache empty();

    // Puts the record in place of the one with the same path, else at the end.
    void addOrReplace(VKLAppIndexDataPtr record);

    QByteArray encode() const;
    // Whether the file would hold the same but the time of the scan: the same version, locale
    // and stored records (those shown), each of the same content.
    bool storesSameAs(const VKLAppIndexDataCache& other) const;
    // Absent when the file does not decode as a whole or is of another version.
    static std::optional<VKLAppIndexDataCache> decode(const QByteArray& data);
    // Writes encode() beside the file at `path` and renames it in place of the old one (the
    // folder made first); the flush to the disk follows on DeferredSync's worker, which the
    // program's end waits for. One a crash still cost reads as damaged and is written again.
    // False when it could not be written.
    bool save(const QString& path) const;
    // Writes the bytes as save() does.
    static bool saveBytes(const QString& path, const QByteArray& bytes);
};
