/*
 * Builds the text keys for shared type icons and for thumbnails, and decides which items may share
 * an icon and which get a thumbnail. Facts about an item come from a path, an entry, or a name and
 * type; iconKeyForFacts turns them into a key or refuses one. The thumbnail questions reduce an
 * extension or a MIME name to a type and meet in one rule, which weighs that type against the
 * width and the settings.
 */
#include "VKLIconKeys.h"

#include "Core/VKLConf.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Model/VKLFileEntry.h"
#include "Platform/Desktop/ContentType.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"

#include <QMimeDatabase>

namespace {

// Truncates instead of rounding: 32.9 by 16.2 gives "32x16", so sizes that differ only by a
// fraction share a key.
QString sizeText(const QSizeF& size)
{
    return QString::number(qint64(size.width())) + u'x' + QString::number(qint64(size.height()));
}

bool isMedia(const QMimeType& type)
{
    const auto mediaName = [](const QString& name) {
        return name.startsWith(QLatin1String("image/")) || name.startsWith(QLatin1String("video/"));
    };
    if (mediaName(type.name()))
        return true;
    // A type named under another prefix still counts when it inherits, at any depth, from an image
    // or video type.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(), mediaName);
}

} // namespace

QHash<QString, QString> iconDescriptorForPath(const QString& path)
{
    QHash<QString, QString> descriptor;
    if (const auto uti = typeIdentifier(path))
        descriptor.insert(QStringLiteral("uti"), *uti);
    if (const auto ext = lowercasedPathExtension(path))
        descriptor.insert(QStringLiteral("ext"), *ext);
    return descriptor;
}

QString iconKey(const QString& typeText, const QSizeF& size)
{
    return typeText + u'@' + sizeText(size);
}

// With the time in the key, a file modified since gets a new key and its old thumbnail is no
// longer found.
QString thumbKey(const QString& path, qint64 msecsSinceEpoch, const QSizeF& size)
{
    return path + u'#' + QString::number(msecsSinceEpoch) + u'#' + sizeText(size);
}

std::optional<QString> iconKeyForRequest(const QString& path, const std::optional<QString>& ext,
                                         const std::optional<QString>& uti, const QSizeF& size)
{
    // The type decides first, so the file is read only for an item that could share.
    VKLIconFacts facts{ext, uti};
    // Both flags still hold their default false, so only the extension and type can refuse here;
    // the second call sees the real flags.
    if (!iconKeyForFacts(facts, size))
        return std::nullopt;
    facts.isLocked = platform::FileSystem::shared().isImmutable(path);
    facts.isAlias = isAliasFile(platform::fileUrlFromPath(path));
    return iconKeyForFacts(facts, size);
}

VKLIconFacts VKLIconFacts::of(const VKLFileEntry& entry)
{
    return of(entry.name, entry.mimeType(), entry.isFolder(), entry.isLink(), entry.isLocked());
}

VKLIconFacts VKLIconFacts::of(const QString& name, const QMimeType& type, bool isFolder,
                              bool isLink, bool isLocked)
{
    VKLIconFacts facts;
    if (isFolder || isLink ||
        platform::ContentType::ofName(iCloudPlaceholderRealName(name)).decides)
        facts.ext = lowercasedPathExtension(name);
    // Tested before isFolder because a link to a folder has both flags set and is to be typed as a
    // link.
    if (isLink) {
        facts.uti = QStringLiteral("inode/symlink");
    } else if (isFolder) {
        facts.uti = folderTypeIdentifier;
    } else if (!type.isDefault()) {
        // A default type leaves uti unset; without an extension either, iconKeyForFacts then gives
        // no key.
        facts.uti = type.name();
    }
    facts.isLocked = isLocked;
    facts.isAlias = isLink;
    return facts;
}

VKLItemImageFacts VKLItemImageFacts::read(const QString& path)
{
    auto& files = platform::FileSystem::shared();
    const auto item = files.attributesOfItem(path);
    const bool isLink = item && item->type == platform::ItemType::symlink;
    // For a link, the date and the folder kind come from what it points to; without those
    // attributes the date stays unset.
    const auto target = isLink ? files.attributesFollowingLinks(path) : item;
    const bool isFolder = target && target->type == platform::ItemType::directory;
    const QString name = platform::nameOfPath(path);
    const QMimeType type = isFolder || isLink ? QMimeType() : platform::ContentType::ofFile(path);
    VKLItemImageFacts facts;
    facts.icon = VKLIconFacts::of(name, type, isFolder, isLink, files.isImmutable(path));
    if (target) {
        // Nanoseconds are cut to whole milliseconds: 12 s and 345678901 ns give 12345.
        const timespec& time = target->modificationTime;
        facts.modificationDate =
            QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000);
    }
    return facts;
}

std::optional<QString> iconKeyForFacts(const VKLIconFacts& facts, const QSizeF& size)
{
    const auto& [ext, uti, isLocked, isAlias] = facts;
    if (uti == folderTypeIdentifier || ext == QLatin1String("app"))
        return std::nullopt;
    if (!ext && !uti)
        return std::nullopt;
    // The extension wins over the type: "txt" at 32 by 32 gives "txt@32x32" whatever uti holds. An
    // extension that is present but empty gives no key.
    const QString type = ext ? *ext : *uti;
    if (type.isEmpty() || isLocked || isAlias)
        return std::nullopt;
    return iconKey(type, size);
}

bool wantsThumbnail(const QString& path, double width)
{
    return wantsThumbnailForExtension(fileExtension(path), width);
}

namespace {

// Every item from the minimum width on; below it media while they are always wanted, and items
// of no known type (a thumbnailer may still know them).
bool wantsThumbnailOfType(const std::optional<QMimeType>& type, double width)
{
    // A negative minimum accepts every item, zero switches the width rule off, and a positive one
    // is inclusive: with 64, width 64 passes and 63 goes on to the type.
    const double minSize = VKLConf::showIconThumbMinSize().value();
    if (minSize < 0 || (minSize > 0 && width >= minSize))
        return true;
    if (!type || !type->isValid() || type->isDefault())
        return true;
    return isMedia(*type) && VKLConf::showIconThumbMediaAlways().value();
}

} // namespace

bool wantsThumbnailForExtension(const std::optional<QString>& extension, double width)
{
    std::optional<QMimeType> type;
    if (extension) {
        // The database matches whole file names, so a made-up stem carries the extension. No match
        // leaves the type unset, which counts as unknown and gets a thumbnail.
        const QList<QMimeType> types =
            QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + *extension);
        if (!types.isEmpty())
            type = types.front();
    }
    return wantsThumbnailOfType(type, width);
}

bool wantsThumbnailForType(const QString& typeName, double width)
{
    // An unknown name yields an invalid type, not an empty optional, which is why the shared rule
    // also tests isValid().
    return wantsThumbnailOfType(QMimeDatabase().mimeTypeForName(typeName), width);
}
