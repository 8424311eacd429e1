#include "MetadataWalker.h"

#include "FileName.h"
#include "MountTable.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kBatchSize = 64;
// Deeper trees are left out rather than exhausting descriptors: each level holds one open.
constexpr int kMaxDepth = 64;

const char kTagsAttribute[] = "user.xdg.tags";

constexpr unsigned long kFuseMagic = 0x65735546;
constexpr unsigned long kCifsMagic = 0xFF534D42;
constexpr unsigned long kSmb2Magic = 0xFE534D42;
constexpr unsigned long kCephMagic = 0x00C36400;
constexpr unsigned long kV9fsMagic = 0x01021997;
constexpr unsigned long kAfsFsMagic = 0x6B414653;

// Kernel and service file systems hold nothing of the user's, and some are endless or slow to
// read.
bool isPseudoFileSystem(unsigned long type)
{
    switch (type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
    case AUTOFS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case EFIVARFS_MAGIC:
    case NSFS_MAGIC:
    case 0x19800202: // mqueue
    case HUGETLBFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// Network and FUSE file systems may hang or cost the network.
bool isRemoteFileSystem(unsigned long type)
{
    switch (type) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case kAfsFsMagic:
    case kFuseMagic:
    case kCifsMagic:
    case kSmb2Magic:
    case kCephMagic:
    case kV9fsMagic:
        return true;
    default:
        return false;
    }
}

std::optional<unsigned long> fileSystemType(int folderFd)
{
    struct statfs facts {};
    if (::fstatfs(folderFd, &facts) != 0)
        return std::nullopt;
    return static_cast<unsigned long>(facts.f_type);
}

// A file system mounted below a scope that the walk may enter.
bool isOrdinaryMount(int folderFd)
{
    const auto type = fileSystemType(folderFd);
    return type && !isPseudoFileSystem(*type) && !isRemoteFileSystem(*type);
}

std::atomic<std::shared_ptr<const MetadataWalker::FolderHook>> folderHook;

QSet<QByteArray> remoteMountPoints(const QByteArray& mountTable)
{
    QSet<QByteArray> points;
    for (const MountEntry& entry : MountTable::parse(mountTable)) {
        if (entry.fileSystemType.startsWith(QLatin1String("fuse")) ||
            !MountTable::traits(entry.fileSystemType).local)
            points.insert(encodeFileName(entry.mountPoint));
    }
    return points;
}

std::optional<QByteArray> readTagsAttribute(const QByteArray& native)
{
    char small[4096];
    ssize_t length = ::lgetxattr(native.constData(), kTagsAttribute, small, sizeof small);
    if (length >= 0)
        return QByteArray(small, length);
    // A longer value: ask its size; it may grow in between, so ask again then.
    for (int attempt = 0; attempt < 4 && errno == ERANGE; ++attempt) {
        length = ::lgetxattr(native.constData(), kTagsAttribute, nullptr, 0);
        if (length < 0)
            return std::nullopt;
        QByteArray value(length, Qt::Uninitialized);
        length = ::lgetxattr(native.constData(), kTagsAttribute, value.data(), size_t(length));
        if (length >= 0) {
            value.truncate(length);
            return value;
        }
    }
    return std::nullopt;
}

// Whether a listed item is a folder, a link to one counting: the listing's type says for most
// items; links, and file systems whose listings give no type, are asked on the walking thread.
bool isFolderItem(int folderFd, const char* name, unsigned char type)
{
    if (type == DT_DIR)
        return true;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return false;
    struct stat facts {};
    return ::fstatat(folderFd, name, &facts, 0) == 0 && S_ISDIR(facts.st_mode);
}

} // namespace

void MetadataHits::add(const QString& path, bool isFolder)
{
    paths.append(path);
    if (isFolder)
        folders.insert(path);
}

MetadataMatcher::MetadataMatcher(MetadataPredicate predicate)
    : m_predicate(std::move(predicate))
{
    if (m_predicate.namePattern)
        m_pattern.emplace(*m_predicate.namePattern);
}

bool MetadataMatcher::matches(const QString& name, const QStringList& tags) const
{
    if (m_pattern && !m_pattern->matches(name))
        return false;
    return !m_predicate.tag || tags.contains(*m_predicate.tag);
}

QStringList tagsOfNativePath(const QByteArray& native)
{
    const auto value = readTagsAttribute(native);
    if (!value)
        return {};
    return QString::fromUtf8(*value).split(u',', Qt::SkipEmptyParts);
}

QString lastNameOf(const QString& path)
{
    const QStringView trimmed =
        path.endsWith(u'/') && path.size() > 1 ? QStringView(path).chopped(1) : QStringView(path);
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1).toString();
}

bool leadsToFolder(const QByteArray& native, mode_t mode)
{
    struct stat target {};
    return S_ISDIR(mode) ||
           (S_ISLNK(mode) && ::stat(native.constData(), &target) == 0 && S_ISDIR(target.st_mode));
}

MetadataWalker::MetadataWalker(MetadataPredicate predicate, const std::atomic_bool& cancel,
                               std::function<void(MetadataHits)> deliver,
                               const QByteArray& mountTable)
    : m_matcher(std::move(predicate))
    , m_cancel(cancel)
    , m_deliver(std::move(deliver))
    , m_remoteMounts(remoteMountPoints(mountTable))
{}

void MetadataWalker::setFolderHookForTesting(std::shared_ptr<const FolderHook> hook)
{
    folderHook.store(std::move(hook));
}

void MetadataWalker::checkKnown(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (m_cancel)
            return;
        const QByteArray native = encodeFileName(path);
        struct stat facts {};
        if (::lstat(native.constData(), &facts) != 0) {
            untaggedKnown.insert(path);
            continue;
        }
        if (isNewMatch(native, path, lastNameOf(path)))
            addHit(path, leadsToFolder(native, facts.st_mode));
        if (!tagged.contains(path))
            untaggedKnown.insert(path);
    }
}

void MetadataWalker::walkScope(const QString& scope)
{
    const QByteArray native = encodeFileName(scope);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat facts {};
    const auto type = fileSystemType(fd);
    if (::fstat(fd, &facts) != 0 || !type || isPseudoFileSystem(*type)) {
        ::close(fd);
        return;
    }
    walkFolder(fd, native.endsWith('/') ? native.chopped(1) : native, facts.st_dev, 0);
}

void MetadataWalker::flush()
{
    if (!m_batch.isEmpty())
        m_deliver(std::exchange(m_batch, {}));
}

bool MetadataWalker::isNewMatch(const QByteArray& native, const QString& path, const QString& name)
{
    QStringList tags;
    if (m_matcher.readsTags()) {
        tags = tagsOfNativePath(native);
        if (!tags.isEmpty())
            tagged.insert(path);
    }
    return !found.contains(path) && m_matcher.matches(name, tags);
}

void MetadataWalker::addHit(const QString& path, bool isFolder)
{
    found.insert(path);
    if (isFolder)
        foundFolders.insert(path);
    m_batch.add(path, isFolder);
    if (m_batch.paths.size() >= kBatchSize)
        flush();
}

// Takes ownership of fd.
void MetadataWalker::walkFolder(int fd, const QByteArray& native, dev_t device, int depth)
{
    if (const auto hook = folderHook.load())
        (*hook)(native);
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    while (!m_cancel) {
        errno = 0;
        const dirent* item = ::readdir(folder);
        if (!item)
            break;
        const QByteArray rawName(item->d_name);
        if (rawName == "." || rawName == "..")
            continue;
        const QByteArray childNative = native + '/' + rawName;
        if (m_remoteMounts.contains(childNative))
            continue;
        const QString childPath = decodeFileName(childNative);
        if (isNewMatch(childNative, childPath, decodeFileName(rawName)))
            addHit(childPath, isFolderItem(::dirfd(folder), item->d_name, item->d_type));
        bool isFolder = item->d_type == DT_DIR;
        if (item->d_type == DT_UNKNOWN) {
            struct stat facts {};
            isFolder = ::fstatat(::dirfd(folder), item->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(facts.st_mode);
        }
        // Hidden folders hold caches and program state, not the user's files.
        if (!isFolder || rawName.startsWith('.') || depth >= kMaxDepth)
            continue;
        const int childFd = ::openat(::dirfd(folder), item->d_name,
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (childFd < 0)
            continue;
        struct stat facts {};
        if (::fstat(childFd, &facts) != 0 ||
            (facts.st_dev != device && (m_staysOnFileSystem || !isOrdinaryMount(childFd)))) {
            ::close(childFd);
            continue;
        }
        walkFolder(childFd, childNative, facts.st_dev, depth + 1);
    }
    ::closedir(folder);
}

namespace {

// The calling thread's scheduling priority (its nice value).
int threadPriority()
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, ::gettid());
    return errno == 0 ? nice : 0;
}

void setThreadPriority(int nice)
{
    ::setpriority(PRIO_PROCESS, ::gettid(), nice);
}

} // namespace

void MetadataWalker::walkScopesInParallel(const QStringList& scopes)
{
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<PendingFolder> stack;
    int busy = 0;
    for (const QString& scope : scopes) {
        QByteArray native = encodeFileName(scope);
        while (native.size() > 1 && native.endsWith('/'))
            native.chop(1);
        struct stat facts {};
        if (::stat(native.constData(), &facts) == 0 && S_ISDIR(facts.st_mode))
            stack.push_back({native == "/" ? QByteArray() : native, facts.st_dev, 0});
    }
    auto deliver = [&](MetadataHits& hits) {
        if (hits.isEmpty())
            return;
        const std::lock_guard lock(mutex);
        if (m_keepsFound) {
            for (const QString& hit : std::as_const(hits.paths))
                found.insert(hit);
            foundFolders.unite(hits.folders);
        }
        if (!m_cancel)
            m_deliver(std::exchange(hits, {}));
        hits = {};
    };
    // The walk's own threads run a little below the program's priority (a thread cannot raise
    // it back without privileges, so the caller only waits): with the other cores busy
    // walking, the main thread still gets its turn soon enough to draw and take the hits.
    const int walkPriority = std::min(threadPriority() + 5, 19);
    auto work = [&] {
        setThreadPriority(walkPriority);
        MetadataHits hits;
        std::vector<PendingFolder> children;
        for (;;) {
            PendingFolder folder;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !stack.empty() || busy == 0 || m_cancel; });
                if (stack.empty() || m_cancel)
                    break;
                folder = std::move(stack.back());
                stack.pop_back();
                ++busy;
            }
            children.clear();
            listInParallel(folder, hits, children);
            {
                const std::lock_guard lock(mutex);
                for (PendingFolder& child : children)
                    stack.push_back(std::move(child));
                --busy;
            }
            wake.notify_all();
            if (hits.paths.size() >= kBatchSize)
                deliver(hits);
        }
        wake.notify_all();
        deliver(hits);
    };
    // One core is left to the main thread, which takes the hits as they come.
    const int count = std::max(1, int(std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> pool;
    for (int i = 0; i < count; ++i)
        pool.emplace_back(work);
    for (std::thread& thread : pool)
        thread.join();
}

// One folder of a parallel walk: its matching names into `hits`, its folders to walk into
// `children`.
void MetadataWalker::listInParallel(const PendingFolder& folder, MetadataHits& hits,
                                    std::vector<PendingFolder>& children) const
{
    const QByteArray path = folder.native.isEmpty() ? QByteArray("/") : folder.native;
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder.depth > 0 ? O_NOFOLLOW : 0);
    const int fd = ::open(path.constData(), flags);
    if (fd < 0)
        return;
    struct stat facts {};
    const auto type = fileSystemType(fd);
    const bool otherSystem = ::fstat(fd, &facts) == 0 && facts.st_dev != folder.device;
    if (!type || isPseudoFileSystem(*type) || isRemoteFileSystem(*type) ||
        (otherSystem && m_staysOnFileSystem)) {
        ::close(fd);
        return;
    }
    if (const auto hook = folderHook.load())
        (*hook)(folder.native);
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return;
    }
    const NamePattern* pattern = m_matcher.namePattern();
    while (!m_cancel) {
        const dirent* item = ::readdir(listing);
        if (!item)
            break;
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        const size_t length = std::strlen(name);
        const bool hit = !pattern || pattern->matchesNative(name, length);
        bool isFolder = item->d_type == DT_DIR;
        if (item->d_type == DT_UNKNOWN) {
            struct stat childFacts {};
            isFolder = ::fstatat(::dirfd(listing), name, &childFacts, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(childFacts.st_mode);
        }
        // Hidden folders hold caches and program state, not the user's files.
        const bool walked = isFolder && name[0] != '.' && folder.depth < kMaxDepth;
        // Most names are neither: their paths are never made.
        if (!hit && !walked)
            continue;
        QByteArray child;
        child.reserve(folder.native.size() + 1 + qsizetype(length));
        child.append(folder.native);
        child.append('/');
        child.append(name, qsizetype(length));
        if (!m_remoteMounts.isEmpty() && m_remoteMounts.contains(child))
            continue;
        if (hit)
            hits.add(decodeFileName(child),
                     isFolder || isFolderItem(::dirfd(listing), name, item->d_type));
        if (walked)
            children.push_back({std::move(child), facts.st_dev, folder.depth + 1});
    }
    ::closedir(listing);
}

} // namespace platform
