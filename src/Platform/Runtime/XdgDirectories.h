#pragma once

#include <QStringList>

namespace platform {

// The XDG base directories as the environment names them right now, most important first,
// without trailing "/". Relative entries are ignored, as the base-directory rules require.
QStringList xdgDataFolders();   // $XDG_DATA_HOME, then $XDG_DATA_DIRS (/usr/local/share:/usr/share)
QStringList xdgConfigFolders(); // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS (/etc/xdg)
// The "applications" folder of each data folder: where desktop entries are installed.
QStringList xdgApplicationFolders();
// $XDG_CURRENT_DESKTOP split at ":" and lower-cased ("GNOME:ubuntu" gives gnome, ubuntu).
QStringList xdgCurrentDesktops();

} // namespace platform
