#include "VKLParallelSlices.h"

#include <algorithm>
#include <thread>
#include <vector>

void VKLParallelSlices::run(qsizetype count, qsizetype minimumSlice, const Work& work)
{
    constexpr qsizetype kMostThreads = 8;
    const qsizetype cores = qMax<qsizetype>(1, std::thread::hardware_concurrency());
    const qsizetype slices = std::clamp<qsizetype>(count / qMax<qsizetype>(1, minimumSlice), 1,
                                                   qMin(cores, kMostThreads));
    if (slices <= 1) {
        work(0, count);
        return;
    }
    const qsizetype step = (count + slices - 1) / slices;
    std::vector<std::thread> threads;
    threads.reserve(size_t(slices - 1));
    for (qsizetype begin = step; begin < count; begin += step)
        threads.emplace_back([&work, begin, end = qMin(count, begin + step)] { work(begin, end); });
    work(0, qMin(count, step));
    for (std::thread& thread : threads)
        thread.join();
}
