/*
 * Captures an item's file system facts as a stamp and later compares them to tell whether the item
 * changed. describe() reads the facts for both of() and ofTree(), and ofTree() adds a SHA-256
 * digest over the entries below a folder. changedSince() takes a fresh stamp of the same kind as
 * the stored one and compares the two with operator==; without a stored stamp it falls back to
 * comparing file times with the time of the record.
 */
#include "VKLFileStamp.h"

#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"

#include <QCryptographicHash>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

struct Described {
    VKLFileStamp stamp;
    bool folder = false;
};

// The item (a link not followed) in one statx: its stamp, with the birth time where the file
// system tells it, and whether it is a folder. The device reads as stat's st_dev does.
std::optional<Described> describe(const QString& path)
{
    // A path with an embedded NUL names nothing: the system would describe the shorter path.
    const QByteArray native = platform::encodeFileName(path);
    struct statx facts {};
    if (native.contains('\0') || ::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW,
                                         STATX_BASIC_STATS | STATX_BTIME, &facts) != 0)
        return std::nullopt;
    const auto time = [](const statx_timestamp& stamp) {
        return qint64(stamp.tv_sec) * 1000000000 + stamp.tv_nsec;
    };
    Described described;
    VKLFileStamp& stamp = described.stamp;
    stamp.modificationNanoseconds = time(facts.stx_mtime);
    // Folders, links and other items that are not regular files get 0, whatever size the system
    // reports for them.
    stamp.size = S_ISREG(facts.stx_mode) ? facts.stx_size : 0;
    stamp.device = quint64(makedev(facts.stx_dev_major, facts.stx_dev_minor));
    stamp.inode = facts.stx_ino;
    stamp.changeNanoseconds = time(facts.stx_ctime);
    // The mask tells whether the file system supplied a birth time. Otherwise the field keeps its
    // 0, which operator== reads as unknown.
    if (facts.stx_mask & STATX_BTIME)
        stamp.birthNanoseconds = time(facts.stx_btime);
    described.folder = S_ISDIR(facts.stx_mode);
    return described;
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
    const auto described = describe(path);
    return described ? std::optional(described->stamp) : std::nullopt;
}

bool VKLFileStamp::operator==(const VKLFileStamp& other) const
{
    // Births 0 and 500 agree, 400 and 500 do not. Equality is therefore not transitive: a stamp
    // without a birth time can equal two stamps that differ from each other.
    const bool sameBirth = birthNanoseconds == 0 || other.birthNanoseconds == 0 ||
                           birthNanoseconds == other.birthNanoseconds;
    // The digest has no such allowance: a stamp with one differs from a stamp without, even when
    // all else agrees.
    return modificationNanoseconds == other.modificationNanoseconds && size == other.size &&
           device == other.device && inode == other.inode &&
           changeNanoseconds == other.changeNanoseconds && sameBirth && tree == other.tree;
}

std::optional<VKLFileStamp> VKLFileStamp::ofTree(const QString& path)
{
    const auto described = describe(path);
    if (!described || !described->folder)
        return described ? std::optional(described->stamp) : std::nullopt;
    std::optional<VKLFileStamp> stamp = described->stamp;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    try {
        // The digest takes the entries in the order listTree() gives them, so two listings must
        // agree in order as well as content to match.
        for (const platform::TreeEntry& entry : platform::FileSystem::shared().listTree(path)) {
            struct stat entryFacts {};
            const QByteArray name = platform::encodeFileName(entry.path);
            if (::lstat(name.constData(), &entryFacts) != 0)
                return stamp; // changing right now; a tree that cannot be stamped never matches
            const qint64 facts[] = {nanoseconds(entryFacts.st_mtim),
                                    nanoseconds(entryFacts.st_ctim), qint64(entryFacts.st_size),
                                    qint64(entryFacts.st_ino), qint64(entryFacts.st_mode)};
            // The root's own path is cut off: under /a/b the entry /a/b/c/d adds /c/d, so the
            // digest does not depend on where the tree lies.
            digest.addData(name.mid(platform::encodeFileName(path).size()));
            // Five values of one 8-byte type leave no padding, so the raw bytes hold nothing but
            // the facts. The mode among them makes a change of permissions show too.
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
    // A stored digest calls for a new one, since stamps of different kinds would not match. An
    // item that is gone gives no stamp, which differs from the stored one and so counts as
    // changed.
    if (stamp)
        return (stamp->tree.isEmpty() ? of(path) : ofTree(path)) != stamp;
    const auto facts = platform::FileSystem::shared().attributesOfItem(path);
    if (!facts)
        return true;
    // File times come from a clock that never runs ahead of the one the record was made with.
    const qint64 sinceMilliseconds = since.toMSecsSinceEpoch();
    // The record's time has whole milliseconds, so file times are cut to the same unit. With a
    // record at 1000 ms, a file time of 1000.9 ms becomes 1000 and counts as unchanged, while 1001
    // ms counts as changed. Uncut, a file written just before its record in the same millisecond
    // would look modified.
    return nanoseconds(facts->modificationTime) / 1000000 > sinceMilliseconds ||
           nanoseconds(facts->changeTime) / 1000000 > sinceMilliseconds;
}
