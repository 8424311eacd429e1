#pragma once

#include <QMimeType>
#include <QSizeF>
#include <QString>
#include <optional>

// The media facts of a file, read from the file itself on the calling thread; any thread may
// call these (each call reads on its own).
class VKLEntryMediaFacts {
public:
    VKLEntryMediaFacts() = delete;

    // Pixel size of an image, from its header alone (no pixels are decoded), or of a film's
    // main video stream, from its container header (VKLMediaContainer).
    static std::optional<QSizeF> readDimensions(const QString& path, const QMimeType& type);
    // Length in seconds of a sound or film, from its container header.
    static std::optional<double> readDuration(const QString& path, const QMimeType& type);

    // "mm:ss", "hh:mm:ss" from one hour on (hours grow past two digits); half a second counts
    // up. A negative or undefined length counts as 0.
    static QString durationText(double seconds);
    // Width, "×", height, each truncated to a whole number.
    static QString dimensionsText(const QSizeF& size);
};
