#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

namespace platform {

// The names a folder's ".hidden" file lists, one a line: Linux file managers hide them as they
// hide names that begin with ".". Only a regular file of modest size is read, so a pipe or a
// huge file named ".hidden" can neither block nor flood a listing.
class HiddenNames {
public:
    HiddenNames() = delete;

    // The names listed in the open folder's ".hidden"; empty when there is none.
    static QSet<QByteArray> readAt(int folderFd);
    // Whether the ".hidden" file of the item's folder lists the item's name.
    static bool listsItem(const QString& path);

    static constexpr qint64 maximumFileSize = 1 << 20;
};

} // namespace platform
