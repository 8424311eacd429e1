/*
 * Turns one regular file into a cached thumbnail: an external thumbnailer writes to a temporary
 * file in the size folder, and that output is read back and stored again as a PNG carrying texts
 * that tie it to its source. A run that yields no image is stored the same way as a one-pixel mark
 * in the fail folder, which is consulted before a thumbnailer is started. The file's size and time
 * are taken once, before the run, so the stored texts describe the file as it was then.
 */
#include "ThumbnailGenerator.h"

#include "ContentType.h"
#include "Platform/Files/FileName.h"
#include "ThumbnailPng.h"
#include "ThumbnailSource.h"
#include "Thumbnailers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct Source {
    QString path;
    QByteArray uri;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
};

bool makePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // mkpath also succeeds on an existing folder and sets no particular mode, so the mode is set
    // on every call.
    return ::chmod(encodeFileName(folder).constData(), 0700) == 0;
}

// A new empty file of ours in the folder (0600); its path, or empty.
QString makeTemporaryFile(const QString& folder)
{
    QByteArray pattern = encodeFileName(folder) + "/.tarnix-thumbnail-XXXXXX.png";
    // The 4 is the length of ".png"; mkstemps replaces the X's before it in place, so `pattern`
    // then holds the real name.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return decodeFileName(pattern);
}

// Writes the PNG beside its final name and renames it in, so no reader sees half a file.
bool storePng(QImage image, const Source& source, const QString& folder, const QString& name,
              const QString& mimeType)
{
    if (!makePrivateFolder(folder))
        return false;
    image.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(source.uri));
    image.setText(QStringLiteral("Thumb::MTime"), QString::number(source.modifiedSeconds));
    image.setText(QStringLiteral("Thumb::Size"), QString::number(source.size));
    if (!mimeType.isEmpty())
        image.setText(QStringLiteral("Thumb::Mimetype"), mimeType);
    image.setText(QStringLiteral("Software"), QStringLiteral("Tarnix"));
    const QString temporary = makeTemporaryFile(folder);
    if (temporary.isEmpty())
        return false;
    QFile file(temporary);
    // The flush brings a write error, such as a full disk, to light before the rename could
    // publish a short file.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         QImageWriter(&file, "png").write(image) && file.flush();
    file.close();
    if (written && ::rename(encodeFileName(temporary).constData(),
                            encodeFileName(folder + u'/' + name).constData()) == 0)
        return true;
    ::unlink(encodeFileName(temporary).constData());
    return false;
}

bool failureRecorded(const Source& source, const QString& name)
{
    const auto png = ThumbnailPng::read(ThumbnailGenerator::failFolder() + u'/' + name);
    // The recorded time must equal the file's, so a modified file gets a new try.
    return png && ThumbnailSource::isCurrentFor(png->text("Thumb::URI"), png->text("Thumb::MTime"),
                                                source.path, source.modifiedSeconds);
}

void recordFailure(const Source& source, const QString& name)
{
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    storePng(mark, source, ThumbnailGenerator::failFolder(), name, {});
}

// What the thumbnailer wrote, at most `edge` pixels a side.
QImage readOutput(const QString& output, int edge)
{
    const QSize box(edge, edge);
    if (const auto png = ThumbnailPng::read(output))
        return png->decode(box);
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly) || file.size() > ThumbnailPng::maximumFileSize)
        return {};
    QImageReader reader(&file);
    const QSize stored = reader.size();
    // Four bytes a pixel are assumed: 4096 x 4096 is exactly 64 MiB and passes, one more column is
    // refused.
    if (!stored.isValid() || qint64(stored.width()) * stored.height() * 4 >
                                 qint64(ThumbnailPng::allocationLimitMegabytes) << 20)
        return {};
    reader.setScaledSize(fittingSize(stored, box));
    return reader.read();
}

} // namespace

QString ThumbnailGenerator::failFolder()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(TARNIX_VERSION);
    // With the version in the name, another version finds no old failures and tries those files
    // again.
    return ThumbnailSource::cacheFolder() + QStringLiteral("/fail/tarnix-") + version;
}

QImage ThumbnailGenerator::generate(const QString& path, const QSize& maxSize)
{
    struct stat facts {};
    if (maxSize.isEmpty() || !QDir::isAbsolutePath(path) ||
        ::stat(encodeFileName(path).constData(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return {};
    const Source source{path, ThumbnailSource::fileUri(path), qint64(facts.st_size),
                        qint64(facts.st_mtim.tv_sec)};
    const QString name = ThumbnailSource::cacheFileName(path);
    const QMimeType type = ContentType::ofFile(path);
    const auto thumbnailer = Thumbnailers::forType(Thumbnailers::installed(), type);
    // A missing thumbnailer leaves no failure record, so installing one later takes effect.
    if (!thumbnailer || failureRecorded(source, name))
        return {};
    // A 200 x 150 request gives the "large" folder and an edge of 256.
    const auto [folderName, edge] = ThumbnailSource::cacheFolderFor(maxSize);
    const QString folder = ThumbnailSource::cacheFolder() + u'/' + folderName;
    if (!makePrivateFolder(folder))
        return {};
    const QString output = makeTemporaryFile(folder);
    if (output.isEmpty())
        return {};
    const auto command = Thumbnailers::command(thumbnailer->exec, path, source.uri, output, edge);
    QImage image;
    if (command && Thumbnailers::run(*command, timeoutMs))
        image = readOutput(output, edge);
    ::unlink(encodeFileName(output).constData());
    // Null covers a command that could not be built, a failed run and unreadable output alike.
    if (image.isNull()) {
        recordFailure(source, name);
        return {};
    }
    // The result is ignored on purpose: the image is still returned when it cannot be stored.
    storePng(image, source, folder, name, type.name());
    // The cache keeps the larger picture; 256 x 192 is returned as 200 x 150 for a 200 x 150 box.
    const QSize shown = fittingSize(image.size(), maxSize);
    return shown == image.size()
               ? image
               : image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace platform
