#pragma once

#include "VKLAppIndexData.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class VKLCompactJsonWriter;

// The whole application index, and the content of the file appindexes.cache: compact JSON
// with short keys (format version 4). Decoding is strict: a missing member or one of another
// type anywhere makes the whole file unusable.
struct VKLAppIndexDataCache {
    static constexpr quint64 formatVersion = 4;

    quint64 version = formatVersion;
    qint64 updateTime = 0;         // seconds since 1970: end of the last scan, or creation
    std::optional<QString> locale; // the locale the localized names were read for
    std::vector<VKLAppIndexDataPtr> apps;

    // Version 4, now, no locale, no applications.
    static VKLAppIndexDataCache empty();

    // Puts the record in place of the one with the same path, else at the end.
    void addOrReplace(VKLAppIndexDataPtr record);

    QByteArray encode() const;
    // Whether the file would hold the same but the time of the scan: the same version, locale
    // and stored records (those shown), each of the same content.
    bool storesSameAs(const VKLAppIndexDataCache& other) const;
    // The stored form of the records as the member "apps" (those not shown stay out).
    static void encodeApps(VKLCompactJsonWriter& out, const std::vector<VKLAppIndexDataPtr>& apps);
    // Absent when the document does not decode as a whole. Any version is read.
    static std::optional<VKLAppIndexDataCache> decode(const QByteArray& data);
    // Writes encode() beside the file at `path` and renames it in place of the old one (the
    // folder made first); the flush to the disk follows on DeferredSync's worker, which the
    // program's end waits for. One a crash still cost reads as damaged and is written again.
    // False when it could not be written.
    bool save(const QString& path) const;
};
