/*
 * Builds search lists from the XDG environment variables, read anew on each call. folders() does
 * the work for both data and config: the home folder goes first, then the list variable's entries
 * in order, so a position in the result is its precedence. xdgApplicationFolders() keeps that
 * order.
 */
#include "XdgDirectories.h"

#include "Platform/Files/FileName.h"

#include <QDir>
#include <QFile>

namespace platform {

namespace {

QString environment(const char* name)
{
    return platform::decodeFileName(qgetenv(name));
}

QString withoutTrailingSlash(QString path)
{
    // The size check keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QStringList folders(const char* homeVariable, const QString& homeDefault, const char* listVariable,
                    const QString& listDefault)
{
    QStringList result;
    auto add = [&result](const QString& path) {
        // Compared without the trailing slash, so "/usr/share/:/usr/share" gives one entry, at the
        // place of the first.
        if (QDir::isAbsolutePath(path) && !result.contains(withoutTrailingSlash(path)))
            result.append(withoutTrailingSlash(path));
    };
    const QString home = environment(homeVariable);
    add(QDir::isAbsolutePath(home) ? home : QDir::homePath() + homeDefault);
    QString list = environment(listVariable);
    // An unset variable reads as empty, so both cases take the default list.
    if (list.isEmpty())
        list = listDefault;
    for (const QString& path : list.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        add(path);
    return result;
}

} // namespace

QStringList xdgDataFolders()
{
    return folders("XDG_DATA_HOME", QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
                   QStringLiteral("/usr/local/share:/usr/share"));
}

QStringList xdgConfigFolders()
{
    return folders("XDG_CONFIG_HOME", QStringLiteral("/.config"), "XDG_CONFIG_DIRS",
                   QStringLiteral("/etc/xdg"));
}

QStringList xdgApplicationFolders()
{
    QStringList result;
    for (const QString& folder : xdgDataFolders())
        result.append(folder + QStringLiteral("/applications"));
    return result;
}

QStringList xdgCurrentDesktops()
{
    QStringList result;
    for (const QString& name :
         environment("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        result.append(name.toLower());
    return result;
}

} // namespace platform
