#include "MetadataQuery.h"

#include "FileName.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/StandardLocations.h"
#include "TagIndex.h"
#include "FilePath.h"

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kBatchSize = 64;
// Deeper trees are left out rather than exhausting descriptors: each level holds one open.
constexpr int kMaxDepth = 64;
constexpr int kDefaultRefreshInterval = 5 * 60 * 1000;

const char kTagsAttribute[] = "user.xdg.tags";

// Kernel and service file systems: nothing of the user's lies there, and some of them are
// endless or slow to read.
bool isPseudoFileSystem(int folderFd)
{
    struct statfs facts {};
    if (::fstatfs(folderFd, &facts) != 0)
        return true;
    switch (static_cast<unsigned long>(facts.f_type)) {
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

QStringList tagsOfNative(const QByteArray& native)
{
    char buffer[4096];
    const ssize_t length = ::lgetxattr(native.constData(), kTagsAttribute, buffer, sizeof buffer);
    if (length <= 0)
        return {};
    return QString::fromUtf8(buffer, length).split(u',', Qt::SkipEmptyParts);
}

std::optional<QRegularExpression> namePatternOf(const MetadataPredicate& predicate)
{
    if (!predicate.namePattern)
        return std::nullopt;
    return QRegularExpression(
        QRegularExpression::wildcardToRegularExpression(*predicate.namePattern),
        QRegularExpression::CaseInsensitiveOption);
}

bool matchesWith(const MetadataPredicate& predicate,
                 const std::optional<QRegularExpression>& pattern, const QString& name,
                 const QStringList& tags)
{
    if (pattern && !pattern->match(name).hasMatch())
        return false;
    return !predicate.tag || tags.contains(*predicate.tag);
}

bool liesWithin(const QString& path, const QString& scope)
{
    const QString prefix = scope.endsWith(u'/') ? scope : scope + u'/';
    return path == scope || path.startsWith(prefix);
}

// One walk of the scopes on the worker.
class Walker {
public:
    Walker(MetadataPredicate predicate, const std::atomic_bool& cancel,
           std::function<void(QStringList)> deliver)
        : m_predicate(std::move(predicate))
        , m_pattern(namePatternOf(m_predicate))
        , m_cancel(cancel)
        , m_deliver(std::move(deliver))
        , m_readTags(m_predicate.tag.has_value())
    {}

    void checkKnown(const QStringList& paths)
    {
        for (const QString& path : paths) {
            if (m_cancel)
                return;
            const QByteArray native = encodeFileName(path);
            struct stat facts {};
            if (::lstat(native.constData(), &facts) != 0) {
                untagged.insert(path);
                continue;
            }
            consider(native, path, nameOfPath(path));
        }
    }

    void walkScope(const QString& scope)
    {
        const QByteArray native = encodeFileName(scope);
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat facts {};
        if (::fstat(fd, &facts) != 0 || isPseudoFileSystem(fd)) {
            ::close(fd);
            return;
        }
        walkFolder(fd, native.endsWith('/') ? native.chopped(1) : native, facts.st_dev, 0);
    }

    void flush()
    {
        if (!m_batch.isEmpty())
            m_deliver(std::exchange(m_batch, {}));
    }

    QSet<QString> found;
    QSet<QString> tagged;
    QSet<QString> untagged;

private:
    void consider(const QByteArray& native, const QString& path, const QString& name)
    {
        QStringList tags;
        if (m_readTags) {
            tags = tagsOfNative(native);
            (tags.isEmpty() ? untagged : tagged).insert(path);
        }
        if (found.contains(path) || !matchesWith(m_predicate, m_pattern, name, tags))
            return;
        found.insert(path);
        m_batch.append(path);
        if (m_batch.size() >= kBatchSize)
            flush();
    }

    // Takes ownership of fd.
    void walkFolder(int fd, const QByteArray& native, dev_t device, int depth)
    {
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
            const QString name = decodeFileName(rawName);
            const QString path = decodeFileName(childNative);
            consider(childNative, path, name);
            bool isFolder = item->d_type == DT_DIR;
            if (item->d_type == DT_UNKNOWN) {
                struct stat facts {};
                isFolder =
                    ::fstatat(::dirfd(folder), item->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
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
                (facts.st_dev != device && isPseudoFileSystem(childFd))) {
                ::close(childFd);
                continue;
            }
            walkFolder(childFd, childNative, facts.st_dev, depth + 1);
        }
        ::closedir(folder);
    }

    MetadataPredicate m_predicate;
    std::optional<QRegularExpression> m_pattern;
    const std::atomic_bool& m_cancel;
    std::function<void(QStringList)> m_deliver;
    bool m_readTags;
    QStringList m_batch;
};

} // namespace

MetadataQuery::MetadataQuery(QObject* parent)
    : QObject(parent)
{
    m_refreshTimer.setInterval(kDefaultRefreshInterval);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        if (m_started && !m_gathering && !m_worker.joinable())
            startWalk();
    });
}

MetadataQuery::~MetadataQuery()
{
    cancelWalk();
}

void MetadataQuery::setPredicate(std::optional<MetadataPredicate> predicate)
{
    m_predicate = std::move(predicate);
}

void MetadataQuery::setSearchScopes(QStringList scopes)
{
    m_scopes = std::move(scopes);
}

void MetadataQuery::setRefreshInterval(int milliseconds)
{
    m_refreshTimer.setInterval(std::max(milliseconds, 0));
    if (milliseconds <= 0)
        m_refreshTimer.stop();
}

QStringList MetadataQuery::effectiveScopes() const
{
    return m_scopes.isEmpty() ? QStringList{realHomeDirectory()} : m_scopes;
}

bool MetadataQuery::inScope(const QString& path) const
{
    const QStringList scopes = effectiveScopes();
    return std::any_of(scopes.begin(), scopes.end(),
                       [&](const QString& scope) { return liesWithin(path, scope); });
}

bool MetadataQuery::startQuery()
{
    if (m_started)
        return true;
    if (!m_predicate)
        return false;
    m_started = true;
    m_gathering = true;
    startWalk();
    return true;
}

void MetadataQuery::stopQuery()
{
    cancelWalk();
    m_refreshTimer.stop();
    m_started = false;
    m_gathering = false;
}

void MetadataQuery::cancelWalk()
{
    ++m_generation;
    if (m_cancel)
        m_cancel->store(true);
    if (m_worker.joinable())
        m_worker.join();
    m_cancel.reset();
}

void MetadataQuery::startWalk()
{
    cancelWalk();
    m_recheckedDuringWalk.clear();
    const quint64 generation = m_generation;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const auto cancel = m_cancel;
    const MetadataPredicate predicate = *m_predicate;
    const QStringList scopes = effectiveScopes();
    QStringList known;
    if (predicate.tag) {
        for (const QString& path : TagIndex::shared().paths()) {
            if (inScope(path))
                known.append(path);
        }
    }
    m_worker = std::thread([this, generation, cancel, predicate, scopes, known] {
        Walker walker(predicate, *cancel, [this, generation](QStringList batch) {
            runOnMainThread(this, [this, generation, batch] { addBatch(generation, batch); });
        });
        walker.checkKnown(known);
        walker.flush();
        for (const QString& scope : scopes)
            walker.walkScope(scope);
        walker.flush();
        if (*cancel)
            return;
        if (predicate.tag)
            TagIndex::shared().updateAll(walker.tagged, walker.untagged);
        runOnMainThread(
            this, [this, generation, found = walker.found] { finishWalk(generation, found); });
    });
}

void MetadataQuery::addBatch(quint64 generation, const QStringList& batch)
{
    // Later walks only replace the results as a whole, once they are complete.
    if (generation != m_generation || !m_gathering)
        return;
    for (const QString& path : batch) {
        if (!m_resultSet.contains(path)) {
            m_resultSet.insert(path);
            m_results.append(path);
        }
    }
    Q_EMIT gatheringProgress();
}

void MetadataQuery::finishWalk(quint64 generation, const QSet<QString>& found)
{
    if (generation != m_generation)
        return;
    if (m_worker.joinable())
        m_worker.join();
    m_cancel.reset();
    const bool first = m_gathering;
    const QStringList before = m_results;
    replaceResults(found);
    const QStringList rechecked(m_recheckedDuringWalk.begin(), m_recheckedDuringWalk.end());
    m_recheckedDuringWalk.clear();
    m_gathering = false;
    if (m_refreshTimer.interval() > 0)
        m_refreshTimer.start();
    if (first) {
        const QSignalBlocker quiet(this);
        recheck(rechecked);
    } else {
        recheck(rechecked);
    }
    if (first)
        Q_EMIT didFinishGathering();
    else if (m_results != before)
        Q_EMIT didUpdate();
}

void MetadataQuery::replaceResults(const QSet<QString>& found)
{
    QStringList kept;
    for (const QString& path : std::as_const(m_results)) {
        if (found.contains(path))
            kept.append(path);
    }
    for (const QString& path : found) {
        if (!m_resultSet.contains(path))
            kept.append(path);
    }
    m_results = std::move(kept);
    m_resultSet = found;
}

void MetadataQuery::recheck(const QStringList& paths)
{
    if (!m_started || !m_predicate || paths.isEmpty())
        return;
    if (m_worker.joinable())
        m_recheckedDuringWalk.unite(QSet<QString>(paths.begin(), paths.end()));
    const auto pattern = namePatternOf(*m_predicate);
    bool changed = false;
    for (const QString& path : paths) {
        const QByteArray native = encodeFileName(path);
        struct stat facts {};
        const bool exists = ::lstat(native.constData(), &facts) == 0;
        const bool match = exists && inScope(path) &&
                           matchesWith(*m_predicate, pattern, nameOfPath(path),
                                       m_predicate->tag ? tagsOfNative(native) : QStringList());
        if (match && !m_resultSet.contains(path)) {
            m_resultSet.insert(path);
            m_results.append(path);
            changed = true;
        } else if (!match && m_resultSet.contains(path)) {
            m_resultSet.remove(path);
            m_results.removeOne(path);
            changed = true;
        }
    }
    if (changed && !m_gathering)
        Q_EMIT didUpdate();
    else if (changed)
        Q_EMIT gatheringProgress();
}

bool MetadataQuery::matches(const MetadataPredicate& predicate, const QString& name,
                            const QStringList& tags)
{
    return matchesWith(predicate, namePatternOf(predicate), name, tags);
}

QStringList MetadataQuery::tagsOf(const QString& path)
{
    return tagsOfNative(encodeFileName(path));
}

} // namespace platform
