#pragma once

#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tarnix::test {

// Holds a worker thread at a chosen point until the test opens the gate, so a test can act
// while the worker is known to be in the middle of its work. Fault hooks call block().
class WorkerGate {
public:
    // Called on the worker: marks the point reached and waits until the gate opens.
    void block()
    {
        m_reached = true;
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_open; });
    }
    bool waitUntilReached() const
    {
        return QTest::qWaitFor([this] { return m_reached.load(); }, 10000);
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_wake.notify_all();
    }
    ~WorkerGate() { open(); }

private:
    std::atomic<bool> m_reached{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = false;
};

} // namespace tarnix::test
