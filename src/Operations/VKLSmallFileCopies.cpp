/*
 * Works as a queue with one producer: add() queues runs of indexes, work() takes them on the
 * threads, and finish() drains what is left on the calling thread before it joins. m_mutex guards
 * the queue, m_closed and m_failure. m_threads has no lock, so add() and finish() belong to one
 * thread, while halt() is also called from the workers. A copy that throws ends in run(), which
 * records the error and halts the rest.
 */
#include "VKLSmallFileCopies.h"

#include <algorithm>
#include <system_error>

VKLSmallFileCopies::VKLSmallFileCopies(Copy copy, int threads)
    : m_copy(std::move(copy))
    , m_threadCount(std::clamp(threads, 1, maximumThreads))
{}

VKLSmallFileCopies::~VKLSmallFileCopies()
{
    halt();
    finish();
}

void VKLSmallFileCopies::add(size_t begin, size_t end)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_halted)
            return;
        m_queue.emplace_back(begin, end);
    }
    m_added.notify_one();
    // Threads start with the first file, so that an item without small files starts none.
    if (m_threads.empty()) {
        for (int thread = 0; thread < m_threadCount; ++thread) {
            try {
                m_threads.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break; // none to spare: the caller copies the rest in finish()
            }
        }
    }
}

void VKLSmallFileCopies::halt()
{
    {
        std::lock_guard lock(m_mutex);
        m_halted = true;
        m_queue.clear();
    }
    m_added.notify_all();
}

std::optional<platform::FileError> VKLSmallFileCopies::finish()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so that a worker between its check and its sleep cannot miss the
        // wake-up.
        m_closed = true;
    }
    m_added.notify_all();
    // This loop does all the copying if no thread could be started. An empty queue does not mean
    // the work is done, as workers may still hold runs; the join waits for those.
    while (const auto entries = next(false))
        run(*entries);
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void VKLSmallFileCopies::work()
{
    while (const auto entries = next(true))
        run(*entries);
}

std::optional<VKLSmallFileCopies::Run> VKLSmallFileCopies::next(bool wait)
{
    std::unique_lock lock(m_mutex);
    if (wait)
        m_added.wait(lock, [this] { return !m_queue.empty() || m_closed || m_halted; });
    if (m_queue.empty())
        return std::nullopt;
    const Run entries = m_queue.front();
    m_queue.pop_front();
    return entries;
}

void VKLSmallFileCopies::run(Run entries)
{
    try {
        // A run of (4, 9) copies 4 to 8. The flag is read before each file, so a halt also cuts
        // short a run already taken.
        for (size_t index = entries.first; index < entries.second && !m_halted; ++index)
            m_copy(index);
    } catch (const platform::FileError& error) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_failure)
                m_failure = error;
        }
        // Called after the block above has released m_mutex: halt() locks it again, and it is not
        // recursive.
        halt();
    }
}
