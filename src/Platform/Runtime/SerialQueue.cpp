#include "SerialQueue.h"

#include <atomic>
#include <pthread.h>
#include <vector>

namespace platform {

namespace {

// The threads ending queues in the background, joined when the program ends.
class BackgroundClosings {
public:
    ~BackgroundClosings()
    {
        std::lock_guard lock(m_mutex);
        for (Closing& closing : m_closings)
            closing.thread.join();
    }

    void add(std::shared_ptr<SerialQueue> queue)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_closings, [](Closing& closing) {
            if (!*closing.done)
                return false;
            closing.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([queue = std::move(queue), done]() mutable {
            queue.reset();
            *done = true;
        });
        m_closings.push_back({std::move(thread), std::move(done)});
    }

private:
    struct Closing {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_mutex;
    std::vector<Closing> m_closings;
};

} // namespace

void SerialQueue::closeInBackground(std::shared_ptr<SerialQueue> queue)
{
    static BackgroundClosings closings;
    closings.add(std::move(queue));
}

SerialQueue::SerialQueue(QString name)
    : m_name(std::move(name))
{}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Many queues (three for each pane) never get work in a run; a thread waiting for none would
// only cost the start its creation. Called with the mutex held, so the thread takes its first
// work only once it is known here.
void SerialQueue::startThread()
{
    // The kernel keeps 15 bytes of a thread's name; the tail of ours is the telling part. The
    // thread names itself: naming another thread writes a file under /proc on the caller's time.
    m_thread = std::thread([this, threadName = m_name.right(15).toUtf8()] {
        pthread_setname_np(pthread_self(), threadName.constData());
        run();
    });
    m_started.store(true, std::memory_order_release);
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_started.load(std::memory_order_relaxed))
            startThread();
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialQueue::sync(const std::function<void()>& work)
{
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool done = false;
    async([&] {
        work();
        std::lock_guard lock(doneMutex);
        done = true;
        doneWake.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneWake.wait(lock, [&] { return done; });
}

bool SerialQueue::isCurrent() const
{
    return m_started.load(std::memory_order_acquire) &&
           std::this_thread::get_id() == m_thread.get_id();
}

bool SerialQueue::hasWaitingWork()
{
    std::lock_guard lock(m_mutex);
    return !m_work.empty();
}

void SerialQueue::run()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        work();
    }
}

} // namespace platform
