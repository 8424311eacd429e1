#include "VKLFileStamp.h"

#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"

#include <QCryptographicHash>
#include <sys/stat.h>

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
                        facts->inode, {}};
}

std::optional<VKLFileStamp> VKLFileStamp::ofTree(const QString& path)
{
    auto stamp = of(path);
    const auto facts = platform::FileSystem::shared().attributesOfItem(path);
    if (!stamp || !facts || facts->type != platform::ItemType::directory)
        return stamp;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    try {
        for (const platform::TreeEntry& entry : platform::FileSystem::shared().listTree(path)) {
            struct stat entryFacts {};
            const QByteArray name = platform::encodeFileName(entry.path);
            if (::lstat(name.constData(), &entryFacts) != 0)
                return stamp; // changing right now; a tree that cannot be stamped never matches
            const qint64 facts[] = {nanoseconds(entryFacts.st_mtim),
                                    nanoseconds(entryFacts.st_ctim), qint64(entryFacts.st_size),
                                    qint64(entryFacts.st_ino), qint64(entryFacts.st_mode)};
            digest.addData(name.mid(platform::encodeFileName(path).size()));
            digest.addData(QByteArrayView(reinterpret_cast<const char*>(facts), sizeof facts));
        }
    } catch (const platform::FileError&) {
        return stamp;
    }
    stamp->tree = digest.result();
    return stamp;
}

bool VKLFileStamp::changedSince(const QString& path, const std::optional<VKLFileStamp>& stamp,
                                const QDateTime& since)
{
    if (stamp)
        return (stamp->tree.isEmpty() ? of(path) : ofTree(path)) != stamp;
    const auto facts = platform::FileSystem::shared().attributesOfItem(path);
    if (!facts)
        return true;
    // File times come from a clock that never runs ahead of the one the record was made with.
    const qint64 sinceMilliseconds = since.toMSecsSinceEpoch();
    return nanoseconds(facts->modificationTime) / 1000000 > sinceMilliseconds ||
           nanoseconds(facts->changeTime) / 1000000 > sinceMilliseconds;
}
