#pragma once

#include <QString>

namespace platform {

// The home folder of the user's account from the user database, with $HOME as the fallback.
// Worked out once and kept.
QString realHomeDirectory();
// Tests point the account's home into their temporary folder; an empty path undoes it.
void setRealHomeDirectoryForTesting(const QString& path);

// Our folders under the XDG base directories, without a trailing "/"; not created here.
QString configFolder();  // $XDG_CONFIG_HOME/Tarnix
QString dataFolder();    // $XDG_DATA_HOME/Tarnix
QString cacheFolder();   // $XDG_CACHE_HOME/Tarnix
QString runtimeFolder(); // $XDG_RUNTIME_DIR/Tarnix, else a per-user folder in the temp folder

} // namespace platform
