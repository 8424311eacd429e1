#pragma once

#include "Platform/Files/FileError.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Copies an item's small files on a few threads of their own, while the item's queue goes on
// with the entries that must keep their order (folders, links, big files). A small file costs
// mostly system calls that wait on the file system rather than on the disk, and several of
// them run side by side. Each file is still written whole under a hidden name first; only
// the order in which the files of a folder appear changes. Files come in runs of neighbours
// (mostly of one folder) and each run goes to one thread whole: threads in one folder would
// wait on its lock for every file made or renamed. The first failure halts the rest: copies in
// hand end (complete or removed), those not yet begun are dropped.
class VKLSmallFileCopies {
public:
    // Copies the entry at `index`; throws platform::FileError.
    using Copy = std::function<void(size_t index)>;

    static constexpr int maximumThreads = 3;

    // `threads` beside the caller's: at most maximumThreads, at least one.
    VKLSmallFileCopies(Copy copy, int threads);
    // Halts and waits for the copies in hand.
    ~VKLSmallFileCopies();
    VKLSmallFileCopies(const VKLSmallFileCopies&) = delete;
    VKLSmallFileCopies& operator=(const VKLSmallFileCopies&) = delete;

    // The entries from `begin` up to `end`, copied in that order on one thread.
    void add(size_t begin, size_t end);
    // Drops what has not begun; the copies in hand still end.
    void halt();
    bool halted() const { return m_halted; }
    // Takes a share of the copies on the calling thread until all are done, and answers the
    // first failure.
    std::optional<platform::FileError> finish();

private:
    void work();
    using Run = std::pair<size_t, size_t>;
    std::optional<Run> next(bool wait);
    void run(Run entries);

    const Copy m_copy;
    const int m_threadCount;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_added;
    std::deque<Run> m_queue;
    bool m_closed = false;
    std::atomic<bool> m_halted{false};
    std::optional<platform::FileError> m_failure;
};
