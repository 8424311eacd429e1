#include "VKLFileIdentity.h"

#include "Platform/Files/FileName.h"

#include <sys/stat.h>

std::optional<VKLFileIdentity> VKLFileIdentity::of(const QString& path)
{
    struct stat facts {};
    if (::lstat(platform::encodeFileName(path).constData(), &facts) != 0)
        return std::nullopt;
    return VKLFileIdentity{quint64(facts.st_dev), quint64(facts.st_ino),
                           qint64(facts.st_ctim.tv_sec) * 1000000000 + facts.st_ctim.tv_nsec};
}
