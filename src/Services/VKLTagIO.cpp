#include "VKLTagIO.h"

#include "Core/VKLUtils.h"

std::optional<QStringList> VKLFileTagIO::readTags(const QUrl& url, bool alertOnFailure)
{
    return VKLUtils::readTags(url, alertOnFailure);
}

bool VKLFileTagIO::writeTags(const QUrl& url, const QStringList& names)
{
    return VKLUtils::setTags(url, names);
}

VKLFileTagIO& VKLFileTagIO::shared()
{
    static VKLFileTagIO io;
    return io;
}
