#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class WorkerPool;

// Takes the Trash's records of items already put back out of its "info" folder, several at
// once. Removing a file can wait on the disk (a file system mounted to discard freed blocks
// waits for each), and one after another the records of thousands of items took many times as
// long as moving the items back: a record is moved into its trash's holding folder instead,
// which frees nothing, and the holding folders are emptied after wait() (TrashExpunge). A record
// is handed over only once its item is back; wait() returns when every record handed over has
// left "info" or could not. A record that cannot go stays as it was and is told by failure():
// the item is back, but the Trash still lists what it was. One thread hands over and waits.
class RecordRemovals {
public:
    RecordRemovals();
    // Waits for the removals in hand.
    ~RecordRemovals();
    RecordRemovals(const RecordRemovals&) = delete;
    RecordRemovals& operator=(const RecordRemovals&) = delete;

    // Takes the record away later, on the removal threads.
    void remove(const QString& infoPath);
    // Takes the record away at once, on the calling thread.
    void removeNow(const QString& infoPath);
    // Waits for the records handed over, then has the holding folders they went to emptied.
    void wait();
    // After wait(): the records that could not be removed, as one error naming the first of
    // them; none when every record went (or another program had removed it first).
    std::optional<FileError> failure() const;

private:
    // The open "info" folder the record lies in and the folder `part` of this run in its
    // trash's holding folder; -1 for either that cannot be opened.
    struct Folders {
        int info = -1;
        int holding = -1;
    };

    void handOver();
    // `part`: which of this run's folders in the holding folder takes it.
    void takeAway(const QByteArray& path, int part);
    void unlink(const QByteArray& path);
    void unlinkIn(int folder, const QByteArray& name, const QByteArray& path);
    void failed(const QByteArray& path, int error);
    static bool existsIn(int folder, const QByteArray& name);
    static bool isRegularIn(int folder, const QByteArray& name);
    // The folders for the record at `recordPath`, whose last slash is at `slash`.
    Folders foldersFor(const QByteArray& recordPath, qsizetype slash, int part);

    std::vector<QByteArray> m_pending;  // not handed to the pool yet
    std::unique_ptr<WorkerPool> m_pool; // made on the first hand-over
    mutable std::mutex m_failuresLock;
    std::vector<std::pair<QByteArray, int>> m_failures; // each record's path and errno
    int m_handOvers = 0;
    std::mutex m_foldersLock;
    QHash<QByteArray, Folders> m_folders; // by trash folder and part
    QStringList m_trashFolders;           // whose holding folders took records
    const QByteArray m_namePrefix;        // of this run's names in the holding folders
    std::atomic<quint64> m_named{0};
};

} // namespace platform
