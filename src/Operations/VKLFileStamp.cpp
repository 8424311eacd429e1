#include "VKLFileStamp.h"

#include "Platform/Files/FileName.h"

#include <sys/stat.h>

namespace {

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<VKLFileStamp> VKLFileStamp::of(const QString& path)
{
    struct stat facts {};
    if (::lstat(platform::encodeFileName(path).constData(), &facts) != 0)
        return std::nullopt;
    return VKLFileStamp{nanoseconds(facts.st_mtim), quint64(facts.st_size), quint64(facts.st_dev),
                        quint64(facts.st_ino)};
}

bool VKLFileStamp::changedSince(const QString& path, const std::optional<VKLFileStamp>& stamp,
                                const QDateTime& since)
{
    if (stamp)
        return of(path) != stamp;
    struct stat facts {};
    if (::lstat(platform::encodeFileName(path).constData(), &facts) != 0)
        return true;
    // File times come from a clock that never runs ahead of the one the record was made with.
    const qint64 sinceMilliseconds = since.toMSecsSinceEpoch();
    return nanoseconds(facts.st_mtim) / 1000000 > sinceMilliseconds ||
           nanoseconds(facts.st_ctim) / 1000000 > sinceMilliseconds;
}
