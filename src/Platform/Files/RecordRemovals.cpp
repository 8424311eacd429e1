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
// other for the folders' locks.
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
    for (const int fd : std::as_const(m_holdingFolders)) {
        if (fd >= 0)
            ::close(fd);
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
    struct stat facts {};
    if (::lstat(path.constData(), &facts) != 0) {
        if (errno != ENOENT)
            unlink(path); // tells why
        return;
    }
    // Only a record is set aside: anything else in its place (a folder another program made
    // there) is not the Trash's to erase, and the removal refuses it.
    const int holding = S_ISREG(facts.st_mode) ? holdingFolderFor(path, part) : -1;
    QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    for (int attempt = 0; holding >= 0 && attempt < 3; ++attempt) {
        // A second name in the holding folder, then the record's own goes: its blocks stay
        // taken until the holding folder is emptied. A link leaves the moves of the items
        // alone, where a rename between folders would wait on every other one of the file
        // system.
        if (::linkat(AT_FDCWD, path.constData(), holding, name.constData(), 0) == 0)
            return unlink(path);
        if (errno != EEXIST) {
            // A file system without hard links: the record is moved there instead.
            if (::renameat2(AT_FDCWD, path.constData(), holding, name.constData(),
                            RENAME_NOREPLACE) == 0)
                return;
            break;
        }
        name = m_namePrefix + QByteArray::number(m_named++);
    }
    // Without a holding folder (or one that went meanwhile) the record is removed here.
    unlink(path);
}

int RecordRemovals::holdingFolderFor(const QByteArray& recordPath, int part)
{
    const qsizetype info = recordPath.lastIndexOf('/');
    const qsizetype trash = info > 0 ? recordPath.lastIndexOf('/', info - 1) : -1;
    if (trash <= 0)
        return -1;
    const QByteArray trashFolder = recordPath.left(trash);
    const QByteArray key = trashFolder + '\0' + QByteArray::number(part);
    const std::lock_guard guard(m_foldersLock);
    const auto found = m_holdingFolders.constFind(key);
    if (found != m_holdingFolders.cend())
        return found.value();
    const int fd = TrashExpunge::openHoldingFolder(decodeFileName(trashFolder),
                                                   m_namePrefix + QByteArray::number(part));
    m_holdingFolders.insert(key, fd);
    if (fd >= 0 && !m_trashFolders.contains(decodeFileName(trashFolder)))
        m_trashFolders << decodeFileName(trashFolder);
    return fd;
}

void RecordRemovals::unlink(const QByteArray& path)
{
    if (::unlink(path.constData()) == 0 || errno == ENOENT)
        return;
    const int error = errno;
    const std::lock_guard guard(m_failuresLock);
    m_failures.emplace_back(path, error);
}

} // namespace platform
