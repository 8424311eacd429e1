/*
 * Splits a folder's ".hidden" into a set of raw byte names, so lookups compare undecoded file
 * names; a question about one path goes through a memo made for that call.
 */
#include "HiddenNames.h"

#include "HiddenNamesMemo.h"
#include "SmallFile.h"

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
    return HiddenNamesMemo().listsItem(path);
}

} // namespace platform
