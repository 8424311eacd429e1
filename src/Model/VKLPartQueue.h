#pragma once

#include "VKLParallelSlices.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Work on the parts of a list while the list is still being made: the thread that makes it
// adds each part as soon as it is whole, and threads started as the items pile up (one more
// for every `itemsPerThread` items added, up to VKLParallelSlices::mostThreads() with the
// calling thread) work on the parts meanwhile, in any order. finish() works on what is left on
// the calling thread too. A short list is worked on by the calling thread alone, once made;
// where no other thread may be used, the making thread works on each part as it adds it, or
// hands the rest of the making to a thread of its own (makeRestBeside) and works on the parts
// as they come. The work must only touch what its own part owns.
template <class Part> class VKLPartQueue {
public:
    using Work = std::function<void(Part& part)>;

    VKLPartQueue(Work work, qsizetype itemsPerThread)
        : m_work(std::move(work))
        , m_itemsPerThread(qMax<qsizetype>(1, itemsPerThread))
        , m_mostThreads(VKLParallelSlices::mostThreads())
    {}
    // Without finish() (the making failed): the threads end after the part each is on, the
    // parts left are not worked on.
    ~VKLPartQueue()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        join();
    }
    VKLPartQueue(const VKLPartQueue&) = delete;
    VKLPartQueue& operator=(const VKLPartQueue&) = delete;

    // From the thread that makes the list only.
    void add(std::unique_ptr<Part> part, qsizetype items)
    {
        // Alone, the making thread works on each part as it comes: on a cold disk the reads a
        // part's work starts (ahead of what it needs) then go on while the list's next blocks
        // are read, which working on all parts at the end would not overlap.
        if (m_mostThreads <= 1 && !m_madeBeside) {
            m_work(*part);
            m_parts.push_back(std::move(part));
            m_next = m_parts.size();
            return;
        }
        {
            const std::lock_guard lock(m_mutex);
            m_parts.push_back(std::move(part));
        }
        m_changed.notify_one();
        m_items += items;
        const qsizetype threads = qsizetype(m_threads.size()) + 1;
        if (threads < m_mostThreads && m_items >= (threads + 1) * m_itemsPerThread)
            startThread();
    }

    // Where only one thread may work (so add() works on each part as it comes), from the
    // making thread: `makeRest` makes the rest of the list, calling add(), on a thread of its
    // own, while this thread works on the parts as they come; returns once both are done,
    // throwing what `makeRest` threw. The other thread is for a making that mostly waits (a
    // folder's blocks on a cold disk): the work still runs on one thread, and goes on while
    // the making waits. Without a thread to spare, this thread makes the rest as add() does.
    void makeRestBeside(const std::function<void()>& makeRest)
    {
        m_madeBeside = true;
        std::exception_ptr failure;
        const auto make = [&] {
            try {
                makeRest();
            } catch (...) {
                failure = std::current_exception();
            }
            {
                const std::lock_guard lock(m_mutex);
                m_closed = true;
            }
            m_changed.notify_all();
        };
        std::thread maker;
        try {
            maker = std::thread(make);
        } catch (const std::system_error&) {
            m_madeBeside = false;
            makeRest();
            return;
        }
        // Joined however this thread leaves: the maker adds to this queue until it ends.
        struct Joined {
            std::thread& thread;
            ~Joined() { thread.join(); }
        };
        {
            const Joined joined{maker};
            workOnParts();
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    // Returns once every part added has been worked on: the parts, in the order added.
    std::vector<std::unique_ptr<Part>> finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_changed.notify_all();
        workOnParts();
        join();
        return std::move(m_parts);
    }

private:
    void startThread()
    {
        try {
            m_threads.emplace_back(
                [this] { VKLParallelSlices::runAsSlice([this] { workOnParts(); }); });
        } catch (const std::system_error&) {
            // No thread to spare: the threads there are, or finish(), take the parts.
        }
    }

    // Takes parts until the list is finished and none is left, or the queue is stopped.
    void workOnParts()
    {
        while (true) {
            Part* part = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock,
                               [this] { return m_stopped || m_closed || m_next < m_parts.size(); });
                if (m_stopped || m_next == m_parts.size())
                    return;
                part = m_parts[m_next++].get();
            }
            m_work(*part);
        }
    }

    void join()
    {
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

    const Work m_work;
    const qsizetype m_itemsPerThread;
    const qsizetype m_mostThreads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Part>> m_parts; // under the mutex while threads run
    size_t m_next = 0;                          // the next part to take, under the mutex
    bool m_closed = false;
    bool m_stopped = false;
    // The list is made on another thread while the one that made its start works on the parts.
    bool m_madeBeside = false;
    qsizetype m_items = 0; // added so far; the making thread's own
    std::vector<std::thread> m_threads;
};
