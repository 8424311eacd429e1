#include "UserFolders.h"

#include "Platform/Files/FileSystem.h"
#include "StandardLocations.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

QStandardPaths::StandardLocation locationOf(UserFolder kind)
{
    switch (kind) {
    case UserFolder::Desktop:
        return QStandardPaths::DesktopLocation;
    case UserFolder::Documents:
        return QStandardPaths::DocumentsLocation;
    case UserFolder::Downloads:
        return QStandardPaths::DownloadLocation;
    case UserFolder::Music:
        return QStandardPaths::MusicLocation;
    case UserFolder::Pictures:
        return QStandardPaths::PicturesLocation;
    case UserFolder::Videos:
        return QStandardPaths::MoviesLocation;
    }
    return QStandardPaths::DocumentsLocation;
}

} // namespace

std::optional<QString> userFolderPath(UserFolder kind)
{
    // Qt reads user-dirs.dirs on every call, so a folder the user renames shows at once.
    const QString path = QDir::cleanPath(QStandardPaths::writableLocation(locationOf(kind)));
    // Qt fills "$HOME" from its own idea of the home folder.
    const bool home = path == QDir::cleanPath(realHomeDirectory()) || path == QDir::homePath();
    if (path.isEmpty() || home || !FileSystem::shared().fileExists(path))
        return std::nullopt;
    return path;
}

} // namespace platform
