#include "Model/VKLParallelSort.h"

#include "Model/VKLParallelSlices.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

// Slices sorted side by side and merged pairwise, also when a level has an odd slice out, or
// sorted whole on one thread: the result is the one order of keys with ties in their first
// order, which the comparison settles by the first places.
TEST(VKLParallelSortTest, SortsToTheOneOrderForAnyNumberOfSlicesAndThreads)
{
    constexpr size_t slice = 4096;
    for (const int threads : {1, 3, 8}) {
        VKLParallelSlices::setThreadLimit(threads);
        for (const size_t count : {size_t(0), size_t(1), 2 * slice - 1, 4 * slice + 123,
                                   5 * slice + 3, 7 * slice + 1, 11 * slice}) {
            std::vector<int> keys(count);
            for (size_t i = 0; i < count; ++i)
                keys[i] = int((i * 7919) % 97); // many ties, spread out
            std::vector<size_t> order(count);
            std::iota(order.begin(), order.end(), size_t{0});
            std::vector<size_t> expected = order;
            std::stable_sort(expected.begin(), expected.end(),
                             [&](size_t a, size_t b) { return keys[a] < keys[b]; });
            sortInParallel(
                order,
                [&](size_t a, size_t b) { return keys[a] != keys[b] ? keys[a] < keys[b] : a < b; },
                slice);
            EXPECT_EQ(order, expected) << count << " items, " << threads << " threads";
        }
    }
    VKLParallelSlices::setThreadLimit(8);
}

} // namespace
