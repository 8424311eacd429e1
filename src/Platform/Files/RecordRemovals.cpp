#include "RecordRemovals.h"

#include "FileName.h"
#include "Platform/Runtime/WorkerPool.h"
#include "PosixCalls.h"

#include <QCoreApplication>
#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

// Removals that wait on the disk overlap well up to about this many.
constexpr int kThreads = 8;
// Records handed over together: one hand-over per record would cost more than it saves.
constexpr size_t kRecordsPerHandOver = 32;

} // namespace

RecordRemovals::RecordRemovals() = default;

RecordRemovals::~RecordRemovals()
{
    wait();
}

void RecordRemovals::remove(const QString& infoPath)
{
    m_pending.push_back(posix::encodePath(infoPath));
    if (m_pending.size() >= kRecordsPerHandOver)
        handOver();
}

void RecordRemovals::removeNow(const QString& infoPath)
{
    unlink(posix::encodePath(infoPath));
}

void RecordRemovals::wait()
{
    handOver();
    if (m_pool)
        m_pool->join();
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
    m_pool->run([this, paths = std::exchange(m_pending, {})] {
        for (const QByteArray& path : paths)
            unlink(path);
    });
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
