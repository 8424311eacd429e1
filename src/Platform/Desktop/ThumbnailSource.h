#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>

namespace platform {

// Thumbnails of files, made on any thread (QImage only). Images are decoded at the wanted
// size, upright as their orientation tag says; for other files a thumbnail in the shared
// freedesktop thumbnail cache is used when it is still current, else one is made by an
// installed thumbnailer and stored there (ThumbnailGenerator).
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
    // The cache's size folder ("normal", "large", ...) to make a thumbnail for `maxSize` in,
    // and its size in pixels.
    static std::pair<QString, int> cacheFolderFor(const QSize& maxSize);
    // The cache file's name for a path: the MD5 of its URI in hexadecimal, then ".png".
    static QString cacheFileName(const QString& path);
    // Whether a cache file's texts say it is the current thumbnail of the path (its modification
    // time in whole seconds as given).
    static bool isCurrentFor(const std::optional<QByteArray>& uri,
                             const std::optional<QByteArray>& mtime, const QString& path,
                             qint64 modifiedSeconds);

    // The file URI under which the cache files an absolute path: "file://" followed by the
    // path with every byte outside the unreserved characters and "!$&'()*+,:=@/" written as
    // %XX, as the common desktop libraries write it.
    static QByteArray fileUri(const QString& path);
};

} // namespace platform
