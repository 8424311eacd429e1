/*
 * Cuts a count of items into ranges of nearly equal length, one for the calling thread and one for
 * each thread it starts. A flag held per thread marks the work inside a range, which is how a
 * nested run knows to stay where it is.
 */
#include "VKLParallelSlices.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Set on the threads of a run: work that splits again runs on its own thread, so nested
// folders never multiply the threads.
thread_local bool insideSlice = false;

std::atomic<int> threadLimit{8};

} // namespace

void VKLParallelSlices::setThreadLimit(int threads)
{
    threadLimit = qMax(1, threads);
}

qsizetype VKLParallelSlices::mostThreads()
{
    if (insideSlice)
        return 1;
    const qsizetype most = threadLimit.load(std::memory_order_relaxed);
    // The core count is 0 where the system cannot tell it.
    const qsizetype cores = qMax<qsizetype>(1, std::thread::hardware_concurrency());
    return qMin(cores, most);
}

bool VKLParallelSlices::isThreadOfRun()
{
    return insideSlice;
}

void VKLParallelSlices::runAsSlice(const std::function<void()>& work)
{
    // The earlier value is put back, so a nested call does not clear the mark of the one around
    // it.
    const bool outer = insideSlice;
    insideSlice = true;
    work();
    insideSlice = outer;
}

void VKLParallelSlices::run(qsizetype count, qsizetype minimumSlice, const Work& work)
{
    // Rounded down, so a slice is not cut below the minimum: 10000 items with a minimum of 2048
    // give 4 slices if the threads allow.
    const qsizetype slices =
        std::clamp<qsizetype>(count / qMax<qsizetype>(1, minimumSlice), 1, mostThreads());
    if (slices <= 1 || insideSlice) {
        work(0, count);
        return;
    }
    const auto slice = [&work](qsizetype begin, qsizetype end) {
        runAsSlice([&] { work(begin, end); });
    };
    // Rounded up, so the ranges cover every item: 10 items in 4 slices give a step of 3 and a last
    // range of one.
    const qsizetype step = (count + slices - 1) / slices;
    std::vector<std::thread> threads;
    threads.reserve(size_t(slices - 1));
    for (qsizetype begin = step; begin < count; begin += step) {
        const qsizetype end = qMin(count, begin + step);
        try {
            threads.emplace_back([&slice, begin, end] { slice(begin, end); });
        } catch (const std::system_error&) {
            slice(begin, end); // no thread to spare: this one does it
        }
    }
    slice(0, qMin(count, step));
    for (std::thread& thread : threads)
        thread.join();
}
