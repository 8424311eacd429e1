#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// Thumbnails of files, made on any thread (QImage only). Images are decoded at the wanted
// size, upright as their orientation tag says; for other files a thumbnail that another
// program left in the shared freedesktop thumbnail cache is used when it is still current.
// The cache is only read, never written.
class ThumbnailSource {
public:
    // The file's thumbnail, fitting inside `maxSize` pixels with its aspect ratio kept and
    // never enlarged; a null image when there is none (the caller keeps the icon).
    static QImage thumbnail(const QString& path, const QSize& maxSize);

    // The file decoded as an image at the fitting size, or null when it is not a regular file
    // that an image reader understands.
    static QImage imageThumbnail(const QString& path, const QSize& maxSize);

    // The file's thumbnail from the shared cache, accepted only when its "Thumb::URI" names
    // this file and its "Thumb::MTime" equals the file's modification time in whole seconds.
    static QImage cachedThumbnail(const QString& path, const QSize& maxSize);

    // "$XDG_CACHE_HOME/thumbnails".
    static QString cacheFolder();

    // The file URI under which the cache files an absolute path: "file://" followed by the
    // path with every byte outside the unreserved characters and "!$&'()*+,:=@/" written as
    // %XX, as the common desktop libraries write it.
    static QByteArray fileUri(const QString& path);
};

} // namespace platform
