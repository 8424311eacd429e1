/*
 * Resolves the icon text of a desktop entry to a picture, trying the current icon theme first and
 * plain files second. applicationIcon() asks Qt's theme lookup, then iconFilePath(), which goes
 * through the hicolor folders with inTheme() and ends at the pixmaps folder. The file search keeps
 * no results, so a repeated call probes the disk again.
 */
#include "ApplicationIcon.h"

#include "Platform/Runtime/XdgDirectories.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// The order is the preference: inTheme() takes the first hit, so the sizes must run from largest
// to smallest.
const char* const sizes[] = {"512x512", "256x256", "192x192", "128x128", "96x96", "72x72", "64x64",
                             "48x48",   "36x36",   "32x32",   "24x24",   "22x22", "16x16"};
const char* const bitmapExtensions[] = {".png", ".xpm"};

bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

std::optional<QString> inTheme(const QString& themeFolder, const QString& name)
{
    const QString scalable = themeFolder + QStringLiteral("/scalable/apps/") + name;
    if (isFile(scalable + QStringLiteral(".svg")))
        return scalable + QStringLiteral(".svg");
    for (const char* size : sizes) {
        for (const char* extension : bitmapExtensions) {
            const QString path = themeFolder + QLatin1Char('/') + QLatin1String(size) +
                                 QStringLiteral("/apps/") + name + QLatin1String(extension);
            if (isFile(path))
                return path;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> iconFilePath(const QString& icon)
{
    if (icon.isEmpty())
        return std::nullopt;
    if (QDir::isAbsolutePath(icon))
        return isFile(icon) ? std::optional<QString>(icon) : std::nullopt;
    // A relative path has no folder to start from here and is no theme name either.
    if (icon.contains(QLatin1Char('/')))
        return std::nullopt;

    // Entries sometimes name the file ("viewer.png") where a theme name belongs.
    QString name = icon;
    // chop(4) relies on all three endings being four characters long. "viewer.png" becomes
    // "viewer", so a scalable "viewer.svg" can be found for it too.
    for (const char* extension : {".png", ".svg", ".xpm"}) {
        if (name.endsWith(QLatin1String(extension)))
            name.chop(4);
    }
    QStringList themes{QDir::homePath() + QStringLiteral("/.icons/hicolor")};
    for (const QString& folder : xdgDataFolders())
        themes.append(folder + QStringLiteral("/icons/hicolor"));
    // One folder is searched through before the next, so a 16x16 icon in ~/.icons wins over a
    // scalable one in a data folder.
    for (const QString& theme : themes) {
        if (auto path = inTheme(theme, name))
            return path;
    }
    const QString pixmaps = QStringLiteral("/usr/share/pixmaps/");
    // The text as given comes first, for entries that already name the file with its ending.
    for (const QString& candidate :
         {icon, name + QStringLiteral(".png"), name + QStringLiteral(".svg"),
          name + QStringLiteral(".xpm")}) {
        if (isFile(pixmaps + candidate))
            return pixmaps + candidate;
    }
    return std::nullopt;
}

QIcon applicationIcon(const QString& icon)
{
    if (!icon.isEmpty() && !QDir::isAbsolutePath(icon)) {
        const QIcon themed = QIcon::fromTheme(icon);
        if (!themed.isNull())
            return themed;
    }
    if (const auto path = iconFilePath(icon))
        return QIcon(*path);
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

} // namespace platform
