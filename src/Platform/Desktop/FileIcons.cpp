/*
 * Builds lists of candidate icon names for a path or a type text, and turns such a list into a
 * picture. Both kinds of lookup end in namesFor, so their lists are ordered alike. Building a list
 * only consults the MIME type, while iconName and image ask the current icon theme which candidate
 * it has.
 */
#include "FileIcons.h"

#include "ContentType.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPixmap>
#include <QStandardPaths>

namespace platform {

QStringList FileIcons::iconNames(const QString& path)
{
    return namesFor(ContentType::ofFile(path));
}

QStringList FileIcons::iconNamesForType(const QString& typeText)
{
    QMimeDatabase database;
    // "image/png" is found by name; "png" is not, so it is matched as "file.png" by extension
    // alone, and no such file needs to exist.
    QMimeType type = database.mimeTypeForName(typeText);
    if (!type.isValid())
        type = database.mimeTypeForFile(QStringLiteral("file.") + typeText,
                                        QMimeDatabase::MatchExtension);
    return namesFor(type);
}

QStringList FileIcons::namesFor(const QMimeType& type)
{
    QStringList names{type.iconName(), type.genericIconName()};
    if (type.inherits(QStringLiteral("inode/directory")))
        names << QStringLiteral("folder") << QStringLiteral("inode-directory");
    else
        names << QStringLiteral("text-x-generic");
    names.removeAll(QString());
    // The first of two equal names stays, which keeps the best-first order.
    names.removeDuplicates();
    return names;
}

QString FileIcons::iconName(const QString& path)
{
    const QStringList names = iconNames(path);
    for (const QString& name : names) {
        if (QIcon::hasThemeIcon(name))
            return name;
    }
    return names.value(0);
}

void FileIcons::useFallbackThemeWhenBare()
{
    const QString probe = QStringLiteral("folder");
    if (QIcon::hasThemeIcon(probe))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        // Added behind the paths already set, so those are still searched first.
        const QString icons = data + QStringLiteral("/icons");
        if (!paths.contains(icons))
            paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QImage FileIcons::image(const QStringList& names, const QSize& size)
{
    if (size.isEmpty())
        return {};
    for (const QString& name : names) {
        if (!QIcon::hasThemeIcon(name))
            continue;
        // The ratio 1.0 makes the size count in real pixels. For 64x64, a 48x48 picture is scaled
        // up, while one of 64x40 already fills a side and is returned unchanged.
        const QImage image = QIcon::fromTheme(name).pixmap(size, 1.0).toImage();
        if (image.isNull())
            continue;
        // A theme without a large enough picture answers a smaller one.
        if (image.width() < size.width() && image.height() < size.height())
            return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    return {};
}

} // namespace platform
