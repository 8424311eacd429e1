#include "VKLIconKeys.h"

#include "Core/VKLConf.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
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
    if (uti == folderTypeIdentifier || ext == QLatin1String("app"))
        return std::nullopt;
    if (!ext && !uti)
        return std::nullopt;
    const QString type = ext ? *ext : *uti;
    if (type.isEmpty() || platform::FileSystem::shared().isImmutable(path) ||
        isAliasFile(platform::fileUrlFromPath(path)))
        return std::nullopt;
    return iconKey(type, size);
}

bool wantsThumbnail(const QString& path, double width)
{
    const double minSize = VKLConf::showIconThumbMinSize().value();
    if (minSize < 0 || (minSize > 0 && width >= minSize))
        return true;
    const auto extension = fileExtension(path);
    if (!extension)
        return true;
    const QList<QMimeType> types =
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + *extension);
    if (types.isEmpty())
        return true;
    return isMedia(types.front()) && VKLConf::showIconThumbMediaAlways().value();
}
