#include "VKLFileAttributeReader.h"

#include "Core/VKLConf.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/HiddenNames.h"
#include "Platform/Files/HiddenNamesMemo.h"
#include "Platform/Runtime/StandardLocations.h"
#include "VKLFolderListing.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The birth time where the file system keeps one: an item's status-change time moves with
// every rename, chmod or tag, so it tells nothing of when the item was made.
constexpr unsigned kStatMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;

bool holdsNul(const QByteArray& bytes)
{
    return std::memchr(bytes.constData(), '\0', size_t(bytes.size())) != nullptr;
}

// The facts into `facts`; false when the item cannot be described.
bool describeInto(int folderFd, const QByteArray& path, int flags, unsigned mask,
                  struct statx& facts)
{
    // An embedded NUL would make the call describe a different, shorter path.
    if (path.isEmpty() || holdsNul(path))
        return false;
    return ::statx(folderFd, path.constData(), flags, mask, &facts) == 0;
}

std::optional<struct statx> describe(int folderFd, const QByteArray& path, int flags, unsigned mask)
{
    struct statx facts {};
    if (!describeInto(folderFd, path, flags, mask, facts))
        return std::nullopt;
    return facts;
}

qint64 msecsOf(const statx_timestamp& time)
{
    return time.tv_sec * 1000 + time.tv_nsec / 1000000;
}

timespec timespecOf(const statx_timestamp& time)
{
    timespec result{};
    result.tv_sec = time.tv_sec;
    result.tv_nsec = time.tv_nsec;
    return result;
}

const char kTagsAttribute[] = "user.xdg.tags";

// getxattrat (Linux 6.13) reads the attribute by a name relative to an open folder, which
// spares the walk down the whole path for every item of a listing.
constexpr long kGetxattratCall = 464;
std::atomic<bool> getxattratMissing{false};

struct XattrArgs {
    quint64 value;
    quint32 size;
    quint32 flags;
};

// The attribute's size, or -1 with errno. The item is `name` in the open folder `folderFd`,
// which `prefix` (ending in "/") names; or, with AT_FDCWD and no prefix, the path `name`.
ssize_t getTags(int folderFd, const QByteArray& prefix, const QByteArray& name, char* buffer,
                size_t size)
{
    if (folderFd != AT_FDCWD && !getxattratMissing.load(std::memory_order_relaxed)) {
        XattrArgs args{quint64(quintptr(buffer)), quint32(size), 0};
        const long read = ::syscall(kGetxattratCall, folderFd, name.constData(), 0, kTagsAttribute,
                                    &args, sizeof args);
        // Older systems, and filters that refuse unknown calls, answer one of these.
        if (read >= 0 || (errno != ENOSYS && errno != EPERM))
            return read;
        getxattratMissing = true;
    }
    const QByteArray path = prefix + name;
    return ::getxattr(path.constData(), kTagsAttribute, buffer, size);
}

// The "user.xdg.tags" attribute, links followed. Most items have none, so one call with a
// small buffer answers nearly always.
std::optional<QStringList> readTagsAt(int folderFd, const QByteArray& prefix,
                                      const QByteArray& name)
{
    if (name.contains('\0') || prefix.contains('\0'))
        return std::nullopt;
    char small[256];
    ssize_t size = getTags(folderFd, prefix, name, small, sizeof small);
    QByteArray value;
    if (size >= 0) {
        value = QByteArray(small, size);
    } else {
        // The value may grow between asking its size and reading it; ask again then.
        const QByteArray nativePath = prefix + name;
        for (int attempt = 0; attempt < 4 && errno == ERANGE; ++attempt) {
            size = ::getxattr(nativePath.constData(), kTagsAttribute, nullptr, 0);
            if (size < 0)
                return std::nullopt;
            value.resize(size);
            size = ::getxattr(nativePath.constData(), kTagsAttribute, value.data(), value.size());
            if (size >= 0) {
                value.truncate(size);
                break;
            }
        }
        if (size < 0)
            return std::nullopt;
    }
    return QString::fromUtf8(value).split(u',', Qt::SkipEmptyParts);
}

VKLFileAttributeReader::Described describedBy(const struct statx& facts)
{
    VKLFileAttributeReader::Described described;
    described.exists = true;
    described.mode = facts.stx_mode;
    described.immutable = (facts.stx_attributes_mask & STATX_ATTR_IMMUTABLE) &&
                          (facts.stx_attributes & STATX_ATTR_IMMUTABLE);
    described.size = facts.stx_size;
    described.accessTime = facts.stx_atime;
    described.modificationTime = facts.stx_mtime;
    described.hasBirthTime = (facts.stx_mask & STATX_BTIME) != 0;
    if (described.hasBirthTime)
        described.birthTime = facts.stx_btime;
    return described;
}

void fillFrom(VKLFileAttributes& attributes, const VKLFileAttributeReader::Described& described)
{
    attributes.exists = true;
    attributes.isFolder = S_ISDIR(described.mode);
    attributes.isLink = S_ISLNK(described.mode);
    attributes.isImmutable = described.immutable;
    attributes.size = described.size;
    if (described.hasBirthTime)
        attributes.birthMsecs = msecsOf(described.birthTime);
    attributes.accessMsecs = msecsOf(described.accessTime);
    attributes.modificationMsecs = msecsOf(described.modificationTime);
    attributes.modificationTime = timespecOf(described.modificationTime);
}

void fillFromStat(VKLFileAttributes& attributes, const struct statx& facts)
{
    fillFrom(attributes, describedBy(facts));
}

// The folders whose names the desktop may show translated: those right inside the home folder
// and inside the applications folder.
bool hasLocalizedName(const QString& path)
{
    return isInDirectory(path, platform::realHomeDirectory(), false) ||
           isInDirectory(path, VKLConf::applicationsURL().toLocalFile(), false);
}

std::optional<QString> resolvedLinkTarget(const QByteArray& nativePath)
{
    char resolved[PATH_MAX];
    if (!::realpath(nativePath.constData(), resolved))
        return std::nullopt;
    return platform::decodeFileName(resolved);
}

} // namespace

// Only links pay for this: the listing's stat already told them apart. The resolved target
// holds no link, so its own read stops there.
void VKLFileAttributeReader::addLinkFacts(VKLFileAttributes& attributes,
                                          const QByteArray& nativePath, const RunningItems& items)
{
    if (!attributes.isLink)
        return;
    const auto target = resolvedLinkTarget(nativePath);
    if (!target)
        return;
    attributes.link = std::make_shared<const VKLLinkFacts>(
        VKLLinkFacts{*target, read(*target, std::nullopt, items)});
}

VKLFileAttributes VKLFileAttributeReader::read(const QString& path,
                                               const std::optional<timespec>& guard,
                                               const RunningItems& items,
                                               platform::HiddenNamesMemo* hidden)
{
    VKLFileAttributes attributes;
    attributes.runningCopy = runningCopyAt(path, items);
    const QByteArray readPath =
        platform::encodeFileName(attributes.runningCopy ? attributes.runningCopy->from : path);
    attributes.tags = readTagsAt(AT_FDCWD, {}, readPath);
    attributes.listedHidden =
        hidden ? hidden->listsItem(path) : platform::HiddenNames::listsItem(path);
    if (guard && modificationTimeMatches(path, *guard)) {
        attributes.guardMatched = true;
        return attributes;
    }
    if (const auto facts = describe(AT_FDCWD, readPath, AT_SYMLINK_NOFOLLOW, kStatMask))
        fillFromStat(attributes, *facts);
    addLinkFacts(attributes, readPath, items);
    return attributes;
}

VKLFileAttributes VKLFileAttributeReader::readListed(int folderFd, const QByteArray& nativeFolder,
                                                     const QByteArray& nativeName,
                                                     const QString& path, const RunningItems& items,
                                                     Tags tags)
{
    return readListed(folderFd, nativeFolder, nativeName, path, items, tags,
                      describeListed(folderFd, nativeName));
}

VKLFileAttributeReader::Described
VKLFileAttributeReader::describeListed(int folderFd, const QByteArray& nativeName)
{
    // Filled in place: a listing describes every item of a folder of thousands.
    struct statx facts;
    if (!describeInto(folderFd, nativeName, AT_SYMLINK_NOFOLLOW, kStatMask, facts))
        return {};
    return describedBy(facts);
}

VKLFileAttributes VKLFileAttributeReader::readListed(int folderFd, const QByteArray& nativeFolder,
                                                     const QByteArray& nativeName,
                                                     const QString& path, const RunningItems& items,
                                                     Tags tags, const Described& described)
{
    if (!items.empty() && runningCopyAt(path, items))
        return read(path, std::nullopt, items);
    VKLFileAttributes attributes;
    // The tags cost a system call of their own per item, as much as the rest of its facts.
    if (tags == Tags::now)
        attributes.tags = readTagsAt(folderFd, nativeFolder, nativeName);
    else
        attributes.tagsPending = true;
    if (described.exists)
        fillFrom(attributes, described);
    if (attributes.isLink)
        addLinkFacts(attributes, nativeFolder + nativeName, items);
    return attributes;
}

VKLFileAttributes VKLFileAttributeReader::readListed(const VKLFolderListing& listing,
                                                     qsizetype index, const QString& path,
                                                     const RunningItems& items, Tags tags)
{
    VKLFileAttributes attributes = readListed(listing.folderFd(), listing.nativeFolder(),
                                              listing.nativeName(index), path, items, tags);
    attributes.listedHidden = listing.isListedHidden(index);
    return attributes;
}

std::optional<QStringList> VKLFileAttributeReader::readTags(const QString& path)
{
    return readTagsAt(AT_FDCWD, {}, platform::encodeFileName(path));
}

VKLExtraFileAttributes VKLFileAttributeReader::readExtra(const QString& path,
                                                         const std::optional<timespec>& guard,
                                                         bool isFolder, bool isLink)
{
    VKLExtraFileAttributes extra;
    if (guard && modificationTimeMatches(path, *guard)) {
        extra.skipped = true;
        return extra;
    }
    const QByteArray native = platform::encodeFileName(path);
    const auto facts = describe(AT_FDCWD, native, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE);
    if (!facts)
        return extra;
    extra.described = true;
    if (S_ISREG(facts->stx_mode))
        extra.totalFileSize = facts->stx_size;
    if (!isLink && !S_ISLNK(facts->stx_mode) && isFolder && hasLocalizedName(path)) {
        extra.localNameRead = true;
        extra.localName = localizedName(path);
    }
    return extra;
}

bool VKLFileAttributeReader::modificationTimeMatches(const QString& path, const timespec& time)
{
    const QByteArray native = platform::encodeFileName(path);
    const auto facts = describe(AT_FDCWD, native, 0, STATX_MTIME);
    return facts && facts->stx_mtime.tv_sec == time.tv_sec &&
           facts->stx_mtime.tv_nsec == static_cast<quint32>(time.tv_nsec);
}
