/*
 * An entry passing both tests is named a link, as that comes first.
 */
#include "EntryTypes.h"

QString entryTypeIdentifier(const VKLFileEntry& entry)
{
    if (entry.isLink())
        return QStringLiteral("inode/symlink");
    if (entry.isFolder())
        return QStringLiteral("inode/directory");
    return entry.mimeType().name();
}
