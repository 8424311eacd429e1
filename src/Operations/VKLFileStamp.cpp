#include "VKLFileStamp.h"

#include "Platform/Files/FileSystem.h"

namespace {

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<VKLFileStamp> VKLFileStamp::of(const QString& path)
{
    const auto facts = platform::FileSystem::shared().attributesOfItem(path);
    if (!facts)
        return std::nullopt;
    return VKLFileStamp{nanoseconds(facts->modificationTime), facts->size, facts->device,
                        facts->inode};
}

bool VKLFileStamp::changedSince(const QString& path, const std::optional<VKLFileStamp>& stamp,
                                const QDateTime& since)
{
    if (stamp)
        return of(path) != stamp;
    const auto facts = platform::FileSystem::shared().attributesOfItem(path);
    if (!facts)
        return true;
    // File times come from a clock that never runs ahead of the one the record was made with.
    const qint64 sinceMilliseconds = since.toMSecsSinceEpoch();
    return nanoseconds(facts->modificationTime) / 1000000 > sinceMilliseconds ||
           nanoseconds(facts->changeTime) / 1000000 > sinceMilliseconds;
}
