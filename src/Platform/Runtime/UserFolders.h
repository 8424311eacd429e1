#pragma once

#include <QString>
#include <optional>

namespace platform {

// The desktop's user folders (xdg-user-dirs: $XDG_CONFIG_HOME/user-dirs.dirs), whose names
// follow the user's language ("~/Dokumente").
enum class UserFolder { Desktop, Documents, Downloads, Music, Pictures, Videos };

// The folder of the kind as the desktop names it; none when it is missing, or when it is the
// home folder itself, which is how the desktop turns one of them off.
std::optional<QString> userFolderPath(UserFolder kind);

} // namespace platform
