#include "ThumbnailSource.h"

#include "Platform/Files/FileName.h"
#include "ThumbnailGenerator.h"
#include "ThumbnailPng.h"
#include "Platform/Files/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct CacheFolder {
    int size;
    const char* name;
};
constexpr std::array<CacheFolder, 4> kCacheFolders = {{
    {128, "normal"},
    {256, "large"},
    {512, "x-large"},
    {1024, "xx-large"},
}};

// Opens a regular file for reading without blocking on a pipe or a device, by its exact bytes
// (QFile's own opening would lose a name that is not UTF-8).
bool openRegularFile(const QString& path, QFile& file)
{
    const int fd = ::open(platform::encodeFileName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QImage shrunkToFit(const QImage& image, const QSize& box)
{
    if (image.isNull())
        return {};
    const QSize target = fittingSize(image.size(), box);
    if (target == image.size())
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool isUnreservedInPath(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != '\0' && std::strchr("-_.!~*'()/:@&=+$,", c) != nullptr;
}

// The cache names a file by the MD5 of its URI. Desktop libraries do not escape quite the
// same characters, so both common spellings are tried; the "Thumb::URI" test decides.
QList<QByteArray> candidateUris(const QString& path)
{
    QList<QByteArray> uris{ThumbnailSource::fileUri(path)};
    const QByteArray qtForm = QUrl::fromLocalFile(path).toEncoded();
    if (!uris.contains(qtForm))
        uris.append(qtForm);
    return uris;
}

bool namesFile(const QByteArray& uri, const QString& path)
{
    const QByteArray prefix("file://");
    if (!uri.startsWith(prefix))
        return false;
    return QByteArray::fromPercentEncoding(uri.mid(prefix.size())) ==
           platform::encodeFileName(path);
}

// The size folders to look in, best first: the smallest that is at least as large as the
// wanted size and those above it, then the smaller ones from the largest down.
QList<const CacheFolder*> foldersFor(const QSize& maxSize)
{
    const int wanted = std::max(maxSize.width(), maxSize.height());
    std::size_t first = 0;
    while (first + 1 < kCacheFolders.size() && kCacheFolders[first].size < wanted)
        ++first;
    QList<const CacheFolder*> order;
    for (std::size_t i = first; i < kCacheFolders.size(); ++i)
        order.append(&kCacheFolders[i]);
    for (std::size_t i = first; i-- > 0;)
        order.append(&kCacheFolders[i]);
    return order;
}

} // namespace

QImage ThumbnailSource::thumbnail(const QString& path, const QSize& maxSize)
{
    QImage image = imageThumbnail(path, maxSize);
    if (image.isNull())
        image = cachedThumbnail(path, maxSize);
    if (image.isNull())
        image = ThumbnailGenerator::generate(path, maxSize);
    return image;
}

QImage ThumbnailSource::imageThumbnail(const QString& path, const QSize& maxSize)
{
    // Only regular files: opening a pipe or a device could block the worker for good.
    QFile file;
    if (maxSize.isEmpty() || !openRegularFile(path, file))
        return {};
    // The extension is a hint; the content decides when it is wrong.
    const QString suffix = path.section(u'/', -1).section(u'.', -1).toLower();
    QImageReader reader(&file, path.contains(u'.') ? suffix.toLatin1() : QByteArray());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The scaled size applies before the orientation is; turn the box with the image.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize box = turned ? maxSize.transposed() : maxSize;
        const QSize target = fittingSize(stored, box);
        if (target != stored)
            reader.setScaledSize(target);
        QImage image = reader.read();
        // Some decoders ignore the scaled size; make sure the promise holds.
        return shrunkToFit(image, maxSize);
    }
    return shrunkToFit(reader.read(), maxSize);
}

QImage ThumbnailSource::cachedThumbnail(const QString& path, const QSize& maxSize)
{
    const auto info = FileSystem::shared().attributesFollowingLinks(path);
    if (maxSize.isEmpty() || !info || !QDir::isAbsolutePath(path))
        return {};
    const QList<QByteArray> uris = candidateUris(path);
    const QString folder = cacheFolder();
    for (const CacheFolder* size : foldersFor(maxSize)) {
        for (const QByteArray& uri : uris) {
            const QString name =
                QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
            const QString file = folder + QLatin1Char('/') + QLatin1String(size->name) +
                                 QLatin1Char('/') + name + QStringLiteral(".png");
            const auto png = ThumbnailPng::read(file);
            if (!png || !isCurrentFor(png->text("Thumb::URI"), png->text("Thumb::MTime"), path,
                                      qint64(info->modificationTime.tv_sec)))
                continue;
            const QImage image = png->decode(maxSize);
            if (image.isNull())
                continue;
            return shrunkToFit(image, maxSize);
        }
    }
    return {};
}

QString ThumbnailSource::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/thumbnails");
}

std::pair<QString, int> ThumbnailSource::cacheFolderFor(const QSize& maxSize)
{
    const CacheFolder* folder = foldersFor(maxSize).first();
    return {QLatin1String(folder->name), folder->size};
}

QString ThumbnailSource::cacheFileName(const QString& path)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(fileUri(path), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

bool ThumbnailSource::isCurrentFor(const std::optional<QByteArray>& uri,
                                   const std::optional<QByteArray>& mtime, const QString& path,
                                   qint64 modifiedSeconds)
{
    return uri && mtime && *mtime == QByteArray::number(modifiedSeconds) && namesFile(*uri, path);
}

QByteArray ThumbnailSource::fileUri(const QString& path)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray uri("file://");
    for (char c : platform::encodeFileName(path)) {
        if (isUnreservedInPath(c)) {
            uri.append(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            uri.append('%').append(hex[byte >> 4]).append(hex[byte & 0xF]);
        }
    }
    return uri;
}

} // namespace platform
