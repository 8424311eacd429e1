#include "VKLFileStamp.h"

#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"

#include <QCryptographicHash>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The birth time of the item (a link not followed) where statx reports one, else zero.
qint64 birthTimeOf(const QString& path, quint64 inode)
{
    struct statx facts {};
    if (::statx(AT_FDCWD, platform::encodeFileName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_INO | STATX_BTIME, &facts) != 0 ||
        !(facts.stx_mask & STATX_BTIME) || facts.stx_ino != inode)
        return 0;
    return qint64(facts.stx_btime.tv_sec) * 1000000000 + facts.stx_btime.tv_nsec;
}

} // namespace

VKLFileStamp VKLFileStamp::fromAttributes(const platform::FileAttributes& facts)
{
    VKLFileStamp stamp;
    stamp.modificationNanoseconds = nanoseconds(facts.modificationTime);
    stamp.size = facts.size;
    stamp.device = facts.device;
    stamp.inode = facts.inode;
    stamp.changeNanoseconds = nanoseconds(facts.changeTime);
    return stamp;
}

std::optional<VKLFileStamp> VKLFileStamp::of(const QString& path)
{
    const auto facts = platform::FileSystem::shared().attributesOfItem(path);
    if (!facts)
        return std::nullopt;
    VKLFileStamp stamp = fromAttributes(*facts);
    stamp.birthNanoseconds = birthTimeOf(path, facts->inode);
    return stamp;
}

bool VKLFileStamp::operator==(const VKLFileStamp& other) const
{
    const bool sameBirth = birthNanoseconds == 0 || other.birthNanoseconds == 0 ||
                           birthNanoseconds == other.birthNanoseconds;
    return modificationNanoseconds == other.modificationNanoseconds && size == other.size &&
           device == other.device && inode == other.inode &&
           changeNanoseconds == other.changeNanoseconds && sameBirth && tree == other.tree;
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
