#pragma once

#include <QHash>
#include <QString>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// One thing the kernel said about a watched folder, with the names already decoded. A folder
// is named by its watch descriptor; the watcher knows the paths behind it.
struct WatchReport {
    enum class Kind {
        changed,    // the item `name` (or, unnamed, the folder itself) was made, removed or changed
        moved,      // `name` in `descriptor` became `toName` in `toDescriptor`
        eventsLost, // the kernel's queue overflowed: everything watched must be read again
        watchEnded, // the kernel dropped the watch (its folder is gone or unmounted)
    };
    Kind kind = Kind::changed;
    int descriptor = -1;
    QString name;
    int toDescriptor = -1;
    QString toName;
};

// The reports read off the inotify descriptor that the watcher's thread has not taken yet: the
// reading thread appends, the watcher's thread takes them in order. A change of an item that
// is still waiting, with no move since, is not added again: either report makes the reader look
// at the item, and the second could only show it as the first would. Moves, lost events and
// ended watches keep their places, and no change is merged across one of them.
class WatchReportBacklog {
public:
    explicit WatchReportBacklog(size_t limit);

    // True when the taker must be told (nothing was waiting for it before).
    bool append(std::vector<WatchReport> reports);

    struct Taken {
        std::vector<WatchReport> reports;
        bool more = false;    // reports are still waiting; the taker must come back
        bool wasFull = false; // the reader had stopped reading and may go on now
    };
    Taken take(size_t most);

    // Holding the limit the reader leaves the rest in the kernel's queue, so memory stays
    // bounded while the taker is held up; should the queue then overflow, the watcher says so.
    bool full() const;

private:
    using Key = std::pair<int, QString>;

    void appendOne(WatchReport report);

    mutable std::mutex m_mutex;
    const size_t m_limit;
    std::deque<WatchReport> m_reports;
    // Changes since the last move, each with its place in the sequence of appended reports.
    QHash<Key, quint64> m_changes;
    quint64 m_appended = 0;
    quint64 m_taken = 0;
    bool m_told = false;
};

} // namespace platform
