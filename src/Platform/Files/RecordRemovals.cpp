#include "RecordRemovals.h"

#include "Platform/Runtime/WorkerPool.h"
#include "PosixCalls.h"

#include <unistd.h>
#include <utility>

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

void RecordRemovals::wait()
{
    handOver();
    if (m_pool)
        m_pool->join();
}

void RecordRemovals::handOver()
{
    if (m_pending.empty())
        return;
    if (!m_pool)
        m_pool = std::make_unique<WorkerPool>(QStringLiteral("tarnix.records"), kThreads);
    m_pool->run([paths = std::exchange(m_pending, {})] {
        for (const QByteArray& path : paths)
            ::unlink(path.constData());
    });
}

} // namespace platform
