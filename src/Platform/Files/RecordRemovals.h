#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace platform {

class WorkerPool;

// Removes the Trash's records of items already put back, several at once. Removing a file can
// wait on the disk (a file system mounted to discard freed blocks waits for each), and one
// after another the records of thousands of items took many times as long as moving the items
// back. A record is handed over only once its item is back; wait() returns when every record
// handed over is gone (or could not be removed, which leaves it as before). One thread hands
// over and waits.
class RecordRemovals {
public:
    RecordRemovals();
    // Waits for the removals in hand.
    ~RecordRemovals();
    RecordRemovals(const RecordRemovals&) = delete;
    RecordRemovals& operator=(const RecordRemovals&) = delete;

    void remove(const QString& infoPath);
    void wait();

private:
    void handOver();

    std::vector<QByteArray> m_pending;  // not handed to the pool yet
    std::unique_ptr<WorkerPool> m_pool; // made on the first hand-over
};

} // namespace platform
