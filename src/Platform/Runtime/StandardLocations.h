#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// The user's home folder: $HOME as the session sets it (a user may point it elsewhere), else,
// when it is unset or not an absolute path, the account's entry in the user database. Worked
// out once and kept.
QString realHomeDirectory();
// The rule above for a given value of $HOME; `account` gives the database's answer.
QString homeFolderFrom(const QByteArray& homeVariable, const std::function<QString()>& account);
// Tests point the account's home into their temporary folder; an empty path undoes it.
void setRealHomeDirectoryForTesting(const QString& path);

// Our folders under the XDG base directories, without a trailing "/"; not created here.
QString configFolder();  // $XDG_CONFIG_HOME/Tarnix
QString dataFolder();    // $XDG_DATA_HOME/Tarnix
QString cacheFolder();   // $XDG_CACHE_HOME/Tarnix
QString stateFolder();   // $XDG_STATE_HOME/Tarnix, else ~/.local/state/Tarnix
QString runtimeFolder(); // $XDG_RUNTIME_DIR/Tarnix, else a per-user folder in the temp folder

} // namespace platform
