/*
 * Cuts a path into folder and last name as native bytes, then looks the name up in that folder's
 * list, which is read on first need and kept.
 */
#include "HiddenNamesMemo.h"

#include "FileName.h"
#include "HiddenNames.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool HiddenNamesMemo::listsItem(const QString& path)
{
    QByteArray native = encodeFileName(path);
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0 || slash + 1 >= native.size())
        return false;
    const QByteArray folder = slash == 0 ? QByteArray("/") : native.left(slash);
    auto names = m_byFolder.constFind(folder);
    if (names == m_byFolder.constEnd()) {
        QSet<QByteArray> listed;
        if (const int folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            folderFd >= 0) {
            listed = HiddenNames::readAt(folderFd);
            ::close(folderFd);
        }
        // A folder that could not be opened is kept with an empty set, so it is not tried again
        // for each item.
        names = m_byFolder.insert(folder, std::move(listed));
    }
    return names->contains(native.mid(slash + 1));
}

} // namespace platform
