/*
 * Turns the sidebar's icon names into icons. Each name is looked up in one table, which gives a
 * theme icon to prefer and a bundled picture to fall back on, and the result is shared among all
 * rows that use the name. Folder paths take one step more: they are first reduced to one of the
 * table's names.
 */
#include "VKLSidebarIcons.h"

#include "Core/VKLResources.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/SharedIcon.h"
#include "Platform/Desktop/SymbolicIcon.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QHash>

namespace {

// An empty theme name skips the theme lookup, so the kind always shows its bundled picture;
// icon_sidebar_start_path does this.
struct IconName {
    const char* theme;    // freedesktop icon name
    const char* fallback; // bundled picture under ":/images/"
};

// Built on first use and never changed afterwards, so the iterators iconFor takes from it stay
// valid.
const QHash<QString, IconName>& iconNames()
{
    static const QHash<QString, IconName> names = {
        {QStringLiteral("SidebarApplicationsFolder.icns"),
         {"folder-applications", "sidebar_folder"}},
        {QStringLiteral("SidebarDesktopFolder.icns"), {"user-desktop", "sidebar_folder"}},
        {QStringLiteral("SidebarDownloadsFolder.icns"), {"folder-download", "sidebar_folder"}},
        {QStringLiteral("SidebarDocumentsFolder.icns"), {"folder-documents", "sidebar_folder"}},
        {QStringLiteral("SidebarMoviesFolder.icns"), {"folder-videos", "sidebar_folder"}},
        {QStringLiteral("SidebarMusicFolder.icns"), {"folder-music", "sidebar_folder"}},
        {QStringLiteral("SidebarPicturesFolder.icns"), {"folder-pictures", "sidebar_folder"}},
        {QStringLiteral("SidebarHomeFolder.icns"), {"user-home", "sidebar_home"}},
        {QStringLiteral("SidebarGenericFolder.icns"), {"folder", "sidebar_folder"}},
        {QStringLiteral("SidebarRecents.icns"), {"document-open-recent", "sidebar_folder"}},
        {QStringLiteral("SidebariCloud.icns"), {"folder-cloud", "sidebar_cloud"}},
        {QStringLiteral("SidebarInternalDisk.icns"), {"drive-harddisk", "sidebar_disk"}},
        {QStringLiteral("SidebarExternalDisk.icns"), {"drive-removable-media", "sidebar_disk"}},
        {QStringLiteral("SidebarRemovableDisk.icns"), {"media-optical", "sidebar_disk"}},
        {QStringLiteral("icon_sidebar_ifolder"), {"folder-cloud", "sidebar_cloud"}},
        {QStringLiteral("icon_sidebar_start_path"), {"", "sidebar_start_path"}},
        {QStringLiteral("eject"), {"media-eject", "sidebar_eject"}},
        {QStringLiteral("SidebarTrash"), {"user-trash", "sidebar_folder"}},
        {QStringLiteral("SidebarTrashFull"), {"user-trash-full", "sidebar_folder"}},
    };
    return names;
}

QIcon iconFor(const QString& name)
{
    const auto found = iconNames().constFind(name);
    // A name missing from the table gives a null icon, not a generic one.
    if (found == iconNames().constEnd())
        return {};
    // Rows of a kind (every folder, every disk) show one icon, made once for all of them.
    return platform::sharedIcon(QStringLiteral("sidebar/") + name, [&] {
        const QString theme = QLatin1String(found->theme);
        if (!theme.isEmpty()) {
            // The symbolic variant is preferred: for downloads, "folder-download-symbolic" is
            // tried first, then "folder-download". When the theme has neither, control goes on to
            // the bundled picture.
            for (const QString& candidate : {theme + QStringLiteral("-symbolic"), theme}) {
                if (QIcon::hasThemeIcon(candidate))
                    return platform::followingPalette(QIcon::fromTheme(candidate));
            }
        }
        // Must come before the picture is opened, since the ":/images/" path resolves only once
        // the resources are registered.
        loadTarnixResources();
        // Kinds without a theme icon share their bundled picture, so it is parsed once for all
        // of them, not once for each kind (with no icon theme, every folder kind falls back).
        const QString file =
            QStringLiteral(":/images/") + QLatin1String(found->fallback) + QStringLiteral(".svg");
        // Shared under the file's path, while the outer call uses a key that begins with
        // "sidebar/", so the two kinds of key cannot clash. The documents and music folders thus
        // have separate outer keys but meet at ":/images/sidebar_folder.svg".
        return platform::sharedIcon(file, [&] { return QIcon(file); });
    });
}

} // namespace

QIcon systemIconNamed(const QString& fileName)
{
    return iconFor(fileName);
}

QIcon sidebarFolderIcon(const QString& path)
{
    return systemIconNamed(sidebarFolderIconName(path));
}

// Compares whole paths only for the home folder, which is tested first so that its own last
// component plays no part.
QString sidebarFolderIconName(const QString& path)
{
    if (isSamePath(path, platform::realHomeDirectory()))
        return QStringLiteral("SidebarHomeFolder.icns");
    // Each of these must have a matching "Sidebar…Folder.icns" row in iconNames; a name added here
    // alone would give folders a null icon.
    static const QStringList standard = {
        QStringLiteral("Applications"), QStringLiteral("Desktop"), QStringLiteral("Downloads"),
        QStringLiteral("Documents"),    QStringLiteral("Movies"),  QStringLiteral("Music"),
        QStringLiteral("Pictures")};
    const QString last = lastPathComponent(path);
    // Only the last component counts, wherever the folder lies: /data/Music becomes
    // "SidebarMusicFolder.icns" just as the one in the home folder does. The match is exact and
    // case-sensitive, so "music" or "Videos" gets the generic folder.
    if (standard.contains(last))
        return QStringLiteral("Sidebar") + last + QStringLiteral("Folder.icns");
    return QStringLiteral("SidebarGenericFolder.icns");
}

// Uses the same table as systemIconNamed, so either function accepts any of its names.
QIcon sidebarImageNamed(const QString& name)
{
    return iconFor(name);
}

QIcon sidebarEjectIcon()
{
    return iconFor(QStringLiteral("eject"));
}
