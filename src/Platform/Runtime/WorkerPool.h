#pragma once

#include <QString>
#include <QThreadPool>
#include <functional>

namespace platform {

// The worker threads of one kind of long work, owned by the service that starts that work.
//
// Nothing of ours runs on QThreadPool::globalInstance(): Qt Gui splits its fills, image
// conversions and smooth scales onto that pool and waits for the pieces, so a ZIP or an eject
// holding its threads would stall every paint and thumbnail. A pool of its own also lets the
// owner stop and join exactly its own work when the program ends.
class WorkerPool {
public:
    // `name` names the threads (the kernel keeps 15 bytes of it).
    WorkerPool(QString name, int maxThreads);
    // Waits for the work in hand.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    const QString& name() const { return m_name; }
    int maxThreads() const { return m_pool.maxThreadCount(); }
    // Runs the work on one of the pool's threads, its hand-over marked (ThreadHandOff.h).
    void run(std::function<void()> work);
    // Waits until every work started so far has ended. Not from the pool's own threads.
    void join();

    // When the program ends, after its owners stopped their work: waits for every pool of ours
    // that exists, so nothing still runs while the program's objects are torn down. The global
    // pool, which is Qt's, is not waited for.
    static void joinAll();

private:
    QString m_name;
    QThreadPool m_pool;
};

} // namespace platform
