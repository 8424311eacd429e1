#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// A named worker thread that runs submitted work one item after another, in order. Work
// never touches widgets: it hands its results to the main thread (runOnMainThread).
// The thread starts with the first work. Destroying the queue runs what is already queued,
// then joins the thread.
class SerialQueue {
public:
    explicit SerialQueue(QString name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& name() const { return m_name; }
    void async(std::function<void()> work);
    // Runs the work on the queue and waits for it. Must not be called from the queue itself.
    void sync(const std::function<void()>& work);
    bool isCurrent() const;
    // Whether work waits behind what runs now; more may be added the next moment.
    bool hasWaitingWork();

    // Ends the queue on a thread of its own, so the caller does not wait for the work in hand.
    // The program joins those threads when it ends: no worker is still being torn down at exit.
    static void closeInBackground(std::shared_ptr<SerialQueue> queue);

private:
    void startThread();
    void run();

    QString m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_stopping = false;
    std::atomic<bool> m_started{false};
    std::thread m_thread;
};

} // namespace platform
