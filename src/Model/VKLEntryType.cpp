/*
 * Turns a name into a MIME type through Qt's database, then answers questions about that type. The
 * family and archive checks follow the type's ancestors, so a specialised type counts as what it
 * derives from. Descriptions go through a process-wide cache, guarded by a mutex because callers
 * may be on different threads.
 */
#include "VKLEntryType.h"

#include "Extension/PathString.h"

#include <QCoreApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QStringList>
#include <mutex>

namespace {

// The type or one of its ancestors lies in the family ("image/").
bool isInFamily(const QMimeType& type, QLatin1StringView family)
{
    // The type's own name settles the common case, sparing the ancestor list.
    if (type.name().startsWith(family))
        return true;
    const QStringList ancestors = type.allAncestors();
    for (const QString& ancestor : ancestors) {
        if (ancestor.startsWith(family))
            return true;
    }
    return false;
}

} // namespace

QMimeType VKLEntryType::ofName(const QString& name, bool isFolder)
{
    const QMimeDatabase database;
    // The flag wins over the name: a folder called "photos.zip" is a directory here, not an
    // archive.
    if (isFolder)
        return database.mimeTypeForName(QStringLiteral("inode/directory"));
    return database.mimeTypeForFile(iCloudPlaceholderRealName(name), QMimeDatabase::MatchExtension);
}

QString VKLEntryType::kindText(const QMimeType& type)
{
    // Descriptions come from a database walk; the few types a folder holds repeat a lot.
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    // Held until return, so the lookup and the insert are one step and the hash never changes
    // under a reader.
    std::lock_guard lock(mutex);
    auto found = cache.constFind(type.name());
    if (found != cache.constEnd())
        return *found;
    QString text = type.comment();
    if (text.isEmpty())
        text = QCoreApplication::translate("VKLFileEntry", "File");
    text = capitalizingWords(text, u' ');
    // The finished text is stored, fallback included, so a type without a description is also
    // looked up only once.
    cache.insert(type.name(), text);
    return text;
}

bool VKLEntryType::isImage(const QMimeType& type)
{
    return isInFamily(type, QLatin1StringView("image/"));
}

bool VKLEntryType::isMovie(const QMimeType& type)
{
    return isInFamily(type, QLatin1StringView("video/"));
}

bool VKLEntryType::isAudiovisual(const QMimeType& type)
{
    return isMovie(type) || isInFamily(type, QLatin1StringView("audio/"));
}

bool VKLEntryType::isArchive(const QMimeType& type)
{
    static const QStringList archives{
        QStringLiteral("application/zip"),
        QStringLiteral("application/x-tar"),
        QStringLiteral("application/gzip"),
        QStringLiteral("application/x-bzip2"),
        QStringLiteral("application/x-bzip"),
        QStringLiteral("application/x-xz"),
        QStringLiteral("application/x-lzma"),
        QStringLiteral("application/zstd"),
        QStringLiteral("application/x-7z-compressed"),
        QStringLiteral("application/vnd.rar"),
        QStringLiteral("application/x-rar"),
        QStringLiteral("application/x-cpio"),
        QStringLiteral("application/x-archive"),
        QStringLiteral("application/x-compressed-tar"),
        QStringLiteral("application/x-bzip-compressed-tar"),
        QStringLiteral("application/x-xz-compressed-tar"),
        QStringLiteral("application/x-zstd-compressed-tar"),
    };
    for (const QString& archive : archives) {
        // inherits() accepts the type itself as well as its descendants, so a document format that
        // the database derives from application/zip counts as an archive too.
        if (type.inherits(archive))
            return true;
    }
    return false;
}
