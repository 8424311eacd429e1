/*
 * Passes tag reads and writes straight on to the helpers of Core/TagWriting.h, with one stateless
 * object to share.
 */
#include "VKLTagIO.h"

#include "Core/TagWriting.h"

std::optional<QStringList> VKLFileTagIO::readTags(const QUrl& url, bool alertOnFailure)
{
    return readFileTags(url, alertOnFailure);
}

bool VKLFileTagIO::writeTags(const QUrl& url, const QStringList& names)
{
    return writeFileTags(url, names);
}

VKLFileTagIO& VKLFileTagIO::shared()
{
    static VKLFileTagIO io;
    return io;
}
