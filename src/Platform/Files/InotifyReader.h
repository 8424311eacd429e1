#pragma once

#include "WatchReportBacklog.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

// Reads an inotify descriptor on a thread of its own, as fast as the kernel fills it, and turns
// its events into reports in a backlog. A copy of thousands of files queues events faster than
// a busy main thread reads them: the kernel's queue (16,384 events) overflowed, and every
// watched folder had to be read again. The two halves of a rename are paired here; a half still
// alone after a short while had no partner in a watched folder and is a change.
class InotifyReader {
public:
    // `tell` is called on the reading thread whenever the backlog has reports for a taker that
    // was not yet told. The descriptor stays the caller's.
    InotifyReader(int inotify, WatchReportBacklog& backlog, std::function<void()> tell);
    ~InotifyReader();
    InotifyReader(const InotifyReader&) = delete;
    InotifyReader& operator=(const InotifyReader&) = delete;

    // Reading goes on after the backlog was full and has room again.
    void wake();

private:
    using Clock = std::chrono::steady_clock;
    struct HalfMove {
        quint32 cookie = 0;
        int descriptor = -1;
        QString name;
        Clock::time_point due;
    };

    void run();
    // After a read that brought events, lets more gather before the next one.
    void letEventsGather();
    int msUntilNextDue() const;
    // Answers whether the read filled its buffer, so more may be waiting in the kernel's queue.
    bool readOnce();
    void readEvent(int descriptor, quint32 mask, quint32 cookie, const QString& name,
                   std::vector<WatchReport>& reports);
    void moveEnded(quint32 cookie, int descriptor, const QString& name, bool isFolder,
                   std::vector<WatchReport>& reports);
    static bool undoesLastMove(const WatchReport& move, const std::vector<WatchReport>& reports);
    void flushDueHalves(std::vector<WatchReport>& reports);
    void deliver(std::vector<WatchReport> reports);

    const int m_inotify;
    WatchReportBacklog& m_backlog;
    std::function<void()> m_tell;
    int m_wake = -1;
    std::atomic<bool> m_stopping{false};
    std::deque<HalfMove> m_halves; // in the order they fall due
    // Where the last move of a file stands in the reports of the read under way, if it is last.
    std::optional<size_t> m_fileMoveAt;
    std::thread m_thread;
};

} // namespace platform
