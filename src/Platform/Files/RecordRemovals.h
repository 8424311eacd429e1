#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class WorkerPool;

// Removes the Trash's records of items already put back, several at once. Removing a file can
// wait on the disk (a file system mounted to discard freed blocks waits for each), and one
// after another the records of thousands of items took many times as long as moving the items
// back. A record is handed over only once its item is back; wait() returns when every record
// handed over is gone or could not be removed. A record that cannot go stays as it was and is
// told by failure(): the item is back, but the Trash still lists what it was. One thread hands
// over and waits.
class RecordRemovals {
public:
    RecordRemovals();
    // Waits for the removals in hand.
    ~RecordRemovals();
    RecordRemovals(const RecordRemovals&) = delete;
    RecordRemovals& operator=(const RecordRemovals&) = delete;

    // Removes the record later, on the removal threads.
    void remove(const QString& infoPath);
    // Removes the record at once, on the calling thread.
    void removeNow(const QString& infoPath);
    void wait();
    // After wait(): the records that could not be removed, as one error naming the first of
    // them; none when every record went (or another program had removed it first).
    std::optional<FileError> failure() const;

private:
    void handOver();
    void unlink(const QByteArray& path);

    std::vector<QByteArray> m_pending;  // not handed to the pool yet
    std::unique_ptr<WorkerPool> m_pool; // made on the first hand-over
    mutable std::mutex m_failuresLock;
    std::vector<std::pair<QByteArray, int>> m_failures; // each record's path and errno
};

} // namespace platform
