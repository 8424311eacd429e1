#include "WorkerPool.h"

#include "ThreadHandOff.h"

#include <QRunnable>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace platform {

namespace {

class PoolWork final : public QRunnable {
public:
    PoolWork(QByteArray threadName, std::function<void()> work)
        : m_threadName(std::move(threadName))
        , m_work(std::move(work))
    {}
    void run() override
    {
        markReceived(this);
        // The thread names itself: naming another thread writes a file under /proc on the
        // caller's time.
        pthread_setname_np(pthread_self(), m_threadName.constData());
        m_work();
    }

private:
    QByteArray m_threadName;
    std::function<void()> m_work;
};

struct Registry {
    std::mutex mutex;
    std::vector<WorkerPool*> pools;
};

Registry& registry()
{
    static Registry* const instance = new Registry; // outlives every pool, even static ones
    return *instance;
}

} // namespace

WorkerPool::WorkerPool(QString name, int maxThreads)
    : m_name(std::move(name))
{
    m_pool.setObjectName(m_name);
    m_pool.setMaxThreadCount(std::max(1, maxThreads));
    std::lock_guard lock(registry().mutex);
    registry().pools.push_back(this);
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(registry().mutex);
        std::erase(registry().pools, this);
    }
    join();
}

void WorkerPool::joinAll()
{
    // Main thread, where pools are also made and dropped: none goes while this runs.
    std::vector<WorkerPool*> pools;
    {
        std::lock_guard lock(registry().mutex);
        pools = registry().pools;
    }
    for (WorkerPool* pool : pools)
        pool->join();
}

void WorkerPool::run(std::function<void()> work)
{
    auto* runnable =
        new PoolWork(m_name.right(15).toUtf8(), std::move(work)); // deleted by the pool
    markHandedOver(runnable);
    m_pool.start(runnable);
}

void WorkerPool::join()
{
    m_pool.waitForDone();
}

} // namespace platform
