#pragma once

#include "RecentFiles.h"

#include <QString>
#include <vector>

namespace platform {

// The "Recent" place: a folder of ours ($XDG_CACHE_HOME/Tarnix/Recent) holding a symbolic link
// to each recent file that still exists, named as the file (numbered when names repeat), its
// time the time of the file's last use, so a pane sorted by date lists the newest first. Only
// links are ever removed from it; anything else put there stays.
class RecentFilesFolder {
public:
    RecentFilesFolder() = delete;

    static QString path();
    // Makes the folder's links match the entries (the newest `limit` of them). True when a link
    // was added, removed or retimed: a refresh that finds the folder as wanted changes nothing.
    static bool refresh(const std::vector<RecentFiles::Entry>& entries,
                        const QString& folder = path(), int limit = 200);
};

} // namespace platform
