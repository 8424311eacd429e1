#include "RecordRemovals.h"

#include "FileName.h"
#include "Platform/Runtime/WorkerPool.h"
#include "PosixCalls.h"
#include "TrashExpunge.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Records set aside beside the moves of the items: more threads than this only wait on each
// other for the folders' locks, fewer fall behind the moves (one or two ended a put back of
// 20,000 items later and took more processor time in all, as the last records were waited for).
constexpr int kThreads = 4;
// Records handed over together: one hand-over per record would cost more than it saves.
constexpr size_t kRecordsPerHandOver = 32;

} // namespace

RecordRemovals::RecordRemovals()
    // Names no earlier run used: a holding folder may still hold what a run cut short left.
    : m_namePrefix(QByteArray::number(::getpid()) + '-' +
                   QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '-')
{}

RecordRemovals::~RecordRemovals()
{
    wait();
    for (const Folders& folders : std::as_const(m_folders)) {
        for (const int fd : {folders.info, folders.holding}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
}

void RecordRemovals::remove(const QString& infoPath)
{
    m_pending.push_back(posix::encodePath(infoPath));
    if (m_pending.size() >= kRecordsPerHandOver)
        handOver();
}

void RecordRemovals::removeNow(const QString& infoPath)
{
    takeAway(posix::encodePath(infoPath), 0);
}

void RecordRemovals::wait()
{
    handOver();
    if (m_pool)
        m_pool->join();
    QStringList trashFolders;
    {
        const std::lock_guard guard(m_foldersLock);
        trashFolders = m_trashFolders;
    }
    TrashExpunge::shared().emptyLater(trashFolders);
}

std::optional<FileError> RecordRemovals::failure() const
{
    const std::lock_guard guard(m_failuresLock);
    if (m_failures.empty())
        return std::nullopt;
    const auto& [path, error] = m_failures.front();
    const QString record = decodeFileName(path);
    const QString action =
        m_failures.size() == 1
            ? quotedAction("The item was put back, but its record “%1” can’t be removed from "
                           "the Trash",
                           record)
            : QCoreApplication::translate("FileError",
                                          "The items were put back, but the record “%1” and %n "
                                          "other record(s) can’t be removed from the Trash",
                                          nullptr, int(m_failures.size() - 1))
                  .arg(record);
    return FileError::fromErrno(error, record, action);
}

void RecordRemovals::handOver()
{
    if (m_pending.empty())
        return;
    if (!m_pool)
        m_pool = std::make_unique<WorkerPool>(QStringLiteral("tarnix.records"), kThreads);
    // Each hand-over fills a folder of its own, as far as there are threads: entries made in one
    // folder wait on each other.
    const int part = m_handOvers++ % kThreads;
    m_pool->run([this, part, paths = std::exchange(m_pending, {})] {
        for (const QByteArray& path : paths)
            takeAway(path, part);
    });
}

void RecordRemovals::takeAway(const QByteArray& path, int part)
{
    const qsizetype slash = path.lastIndexOf('/');
    const Folders folders = foldersFor(path, slash, part);
    if (folders.info < 0)
        return unlink(path);
    const QByteArray name = path.mid(slash + 1);
    QByteArray held = name;
    for (int attempt = 0; folders.holding >= 0 && attempt < 3; ++attempt) {
        // A second name in the holding folder, then the record's own goes: its blocks stay
        // taken until the holding folder is emptied. A link leaves the moves of the items
        // alone, where a rename between folders would wait on every other one of the file
        // system. Both through the open folders: a path would be walked again by each call.
        if (::linkat(folders.info, name.constData(), folders.holding, held.constData(), 0) == 0)
            return unlinkIn(folders.info, name, path);
        const int error = errno;
        if (error == EEXIST) {
            held = m_namePrefix + QByteArray::number(m_named++);
            continue;
        }
        // Gone already (another program removed it), or the holding folder went meanwhile.
        if (error == ENOENT && !existsIn(folders.info, name))
            return;
        // Only a record is set aside: anything else in its place (a folder another program
        // made there) is not the Trash's to erase, and the removal refuses it. A file system
        // without hard links has the record moved there instead.
        if (error != ENOENT && isRegularIn(folders.info, name) &&
            ::renameat2(folders.info, name.constData(), folders.holding, held.constData(),
                        RENAME_NOREPLACE) == 0)
            return;
        break;
    }
    // Without a holding folder (or one that went meanwhile) the record is removed here.
    unlinkIn(folders.info, name, path);
}

bool RecordRemovals::existsIn(int folder, const QByteArray& name)
{
    struct stat facts {};
    return ::fstatat(folder, name.constData(), &facts, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

bool RecordRemovals::isRegularIn(int folder, const QByteArray& name)
{
    struct stat facts {};
    return ::fstatat(folder, name.constData(), &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(facts.st_mode);
}

RecordRemovals::Folders RecordRemovals::foldersFor(const QByteArray& recordPath, qsizetype slash,
                                                   int part)
{
    const qsizetype trash = slash > 0 ? recordPath.lastIndexOf('/', slash - 1) : -1;
    if (trash <= 0)
        return {};
    const QByteArray trashFolder = recordPath.left(trash);
    const QByteArray key = trashFolder + '\0' + QByteArray::number(part);
    const std::lock_guard guard(m_foldersLock);
    const auto found = m_folders.constFind(key);
    if (found != m_folders.cend())
        return found.value();
    Folders folders;
    folders.info = ::open(recordPath.left(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    folders.holding = TrashExpunge::openHoldingFolder(decodeFileName(trashFolder),
                                                      m_namePrefix + QByteArray::number(part));
    m_folders.insert(key, folders);
    if (folders.holding >= 0 && !m_trashFolders.contains(decodeFileName(trashFolder)))
        m_trashFolders << decodeFileName(trashFolder);
    return folders;
}

void RecordRemovals::unlinkIn(int folder, const QByteArray& name, const QByteArray& path)
{
    if (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT)
        return;
    failed(path, errno);
}

void RecordRemovals::unlink(const QByteArray& path)
{
    if (::unlink(path.constData()) == 0 || errno == ENOENT)
        return;
    failed(path, errno);
}

void RecordRemovals::failed(const QByteArray& path, int error)
{
    const std::lock_guard guard(m_failuresLock);
    m_failures.emplace_back(path, error);
}

} // namespace platform
