#pragma once

#include <QIcon>
#include <QString>

// The sidebar's images. The names are those of the sidebar's icon files ("SidebarHomeFolder.icns",
// "SidebarExternalDisk.icns", ...); each maps to a freedesktop theme icon (its symbolic form
// first, so it takes the text colour like the rest of the row), else to a bundled picture.
// Main thread (theme lookups).

// The image of a sidebar icon file name; null for a name the sidebar does not know.
QIcon systemIconNamed(const QString& fileName);
// The sidebar icon of a folder: the home folder's, that of a standard folder by its last path
// component ("Music" exactly, case counts), else the generic folder's.
QIcon sidebarFolderIcon(const QString& path);
// The icon file name sidebarFolderIcon takes.
QString sidebarFolderIconName(const QString& path);
// The program's own sidebar images: "icon_sidebar_ifolder" and "icon_sidebar_start_path".
QIcon sidebarImageNamed(const QString& name);
// The eject button's image, normal or under the pointer.
QIcon sidebarEjectIcon();
