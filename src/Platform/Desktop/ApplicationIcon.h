#pragma once

#include <QIcon>
#include <QString>
#include <optional>

namespace platform {

// The file of the icon a desktop entry names: an absolute path when that file exists; else the
// icon of that name in the hicolor theme (scalable first, then the largest size) of ~/.icons
// and each XDG data folder, else a file of that name in /usr/share/pixmaps. Absent when there
// is none.
std::optional<QString> iconFilePath(const QString& icon);

// The icon to show for an application: from the current icon theme, else from
// iconFilePath(), else the theme's generic application icon (which may be null).
QIcon applicationIcon(const QString& icon);

} // namespace platform
