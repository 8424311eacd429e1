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
#include <vector>

// Copies an item's small files on a few threads of their own, while the item's queue goes on
// with the entries that must keep their order (folders, links, big files). A small file costs
// mostly system calls that wait on the file system rather than on the disk, and several of
// them run side by side. Each file is still written whole under a hidden name first; only
// the order in which the files of a folder appear changes. The first failure halts the rest:
// copies in hand end (complete or removed), those not yet begun are dropped.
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

    void add(size_t index);
    // Drops what has not begun; the copies in hand still end.
    void halt();
    bool halted() const { return m_halted; }
    // Takes a share of the copies on the calling thread until all are done, and answers the
    // first failure.
    std::optional<platform::FileError> finish();

private:
    void work();
    std::optional<size_t> next(bool wait);
    void run(size_t index);

    const Copy m_copy;
    const int m_threadCount;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_added;
    std::deque<size_t> m_queue;
    bool m_closed = false;
    std::atomic<bool> m_halted{false};
    std::optional<platform::FileError> m_failure;
};
