#include "ThreadHandOff.h"

#include <QRunnable>
#include <QThreadPool>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

namespace {

class PoolWork final : public QRunnable {
public:
    explicit PoolWork(std::function<void()> work)
        : m_work(std::move(work))
    {}
    void run() override
    {
        markReceived(this);
        m_work();
    }

private:
    std::function<void()> m_work;
};

} // namespace

void markHandedOver(const void* carrier)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(carrier));
#else
    Q_UNUSED(carrier);
#endif
}

void markReceived(const void* carrier)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(carrier));
#else
    Q_UNUSED(carrier);
#endif
}

void runOnWorkerPool(std::function<void()> work)
{
    auto* runnable = new PoolWork(std::move(work)); // the pool deletes it after run()
    markHandedOver(runnable);
    QThreadPool::globalInstance()->start(runnable);
}

} // namespace platform
