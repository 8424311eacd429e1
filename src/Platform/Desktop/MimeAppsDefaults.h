#pragma once

#include <QString>

namespace platform {

// Makes an application the user's default for a file type the way `xdg-mime default` does: the
// line "type=app.desktop;" in the [Default Applications] group of $XDG_CONFIG_HOME/mimeapps.list
// replaces the type's earlier line there, or joins the group, which is added when missing. Every
// other line and group stays as written. The file is replaced whole (written beside it, then
// renamed), so a failure leaves it as it was; a symbolic link is followed to the file it names.
// False with `error` set when the file cannot be read or written.
bool setDefaultApplication(const QString& mimeType, const QString& desktopId,
                           QString* error = nullptr);

// The mimeapps.list file the user's defaults are written to.
QString userMimeAppsListPath();

} // namespace platform
