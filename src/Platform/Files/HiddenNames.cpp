#include "HiddenNames.h"

#include "FileName.h"
#include "SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QSet<QByteArray> HiddenNames::readAt(int folderFd)
{
    const QByteArray content =
        readSmallRegularFile(".hidden", maximumFileSize, folderFd).value_or(QByteArray());
    QSet<QByteArray> names;
    for (const QByteArray& line : content.split('\n')) {
        if (!line.isEmpty())
            names.insert(line);
    }
    return names;
}

bool HiddenNames::listsItem(const QString& path)
{
    QByteArray native = encodeFileName(path);
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0 || slash + 1 >= native.size())
        return false;
    const QByteArray folder = slash == 0 ? QByteArray("/") : native.left(slash);
    const int folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    const bool listed = readAt(folderFd).contains(native.mid(slash + 1));
    ::close(folderFd);
    return listed;
}

} // namespace platform
