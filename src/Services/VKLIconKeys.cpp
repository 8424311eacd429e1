#include "VKLIconKeys.h"

#include "Core/VKLConf.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Model/VKLFileEntry.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"

#include <QMimeDatabase>

namespace {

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

QString thumbKey(const QString& path, qint64 msecsSinceEpoch, const QSizeF& size)
{
    return path + u'#' + QString::number(msecsSinceEpoch) + u'#' + sizeText(size);
}

std::optional<QString> iconKeyForRequest(const QString& path, const std::optional<QString>& ext,
                                         const std::optional<QString>& uti, const QSizeF& size)
{
    // The type decides first, so the file is read only for an item that could share.
    VKLIconFacts facts{ext, uti};
    if (!iconKeyForFacts(facts, size))
        return std::nullopt;
    facts.isLocked = platform::FileSystem::shared().isImmutable(path);
    facts.isAlias = isAliasFile(platform::fileUrlFromPath(path));
    return iconKeyForFacts(facts, size);
}

VKLIconFacts VKLIconFacts::of(const VKLFileEntry& entry)
{
    VKLIconFacts facts;
    facts.ext = lowercasedPathExtension(entry.name);
    if (entry.isLink()) {
        facts.uti = QStringLiteral("inode/symlink");
    } else if (entry.isFolder()) {
        facts.uti = folderTypeIdentifier;
    } else {
        const QMimeType type = entry.mimeType();
        if (!type.isDefault())
            facts.uti = type.name();
    }
    facts.isLocked = entry.isLocked();
    facts.isAlias = entry.isLink();
    return facts;
}

std::optional<QString> iconKeyForFacts(const VKLIconFacts& facts, const QSizeF& size)
{
    const auto& [ext, uti, isLocked, isAlias] = facts;
    if (uti == folderTypeIdentifier || ext == QLatin1String("app"))
        return std::nullopt;
    if (!ext && !uti)
        return std::nullopt;
    const QString type = ext ? *ext : *uti;
    if (type.isEmpty() || isLocked || isAlias)
        return std::nullopt;
    return iconKey(type, size);
}

bool wantsThumbnail(const QString& path, double width)
{
    return wantsThumbnailForExtension(fileExtension(path), width);
}

bool wantsThumbnailForExtension(const std::optional<QString>& extension, double width)
{
    const double minSize = VKLConf::showIconThumbMinSize().value();
    if (minSize < 0 || (minSize > 0 && width >= minSize))
        return true;
    if (!extension)
        return true;
    const QList<QMimeType> types =
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + *extension);
    if (types.isEmpty())
        return true;
    return isMedia(types.front()) && VKLConf::showIconThumbMediaAlways().value();
}
