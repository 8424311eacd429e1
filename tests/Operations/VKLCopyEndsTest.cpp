#include "Operations/VKLCopyEnds.h"

#include "Support/TarnixTest.h"

#include <thread>

namespace {

std::vector<size_t> indexesOf(const std::vector<VKLCopyEnds::End>& ends)
{
    std::vector<size_t> indexes;
    for (const VKLCopyEnds::End& end : ends)
        indexes.push_back(end.index);
    return indexes;
}

// The main thread is asked once for all the ends that come before it takes them, and again only
// for ends that come after; ends it gives back stay in front of newer ones.
TEST(VKLCopyEndsTest, OneAskForEachBatchAndEndsGivenBackKeepTheirPlace)
{
    VKLCopyEnds ends;
    EXPECT_TRUE(ends.add(VKLCopyEnds::withdrawn(0)));
    EXPECT_FALSE(ends.add(VKLCopyEnds::skipped(1)));
    EXPECT_FALSE(ends.add(VKLCopyEnds::ended(2, std::nullopt, true, std::nullopt)));
    std::vector<VKLCopyEnds::End> taken = ends.takeAll();
    ASSERT_EQ(indexesOf(taken), (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(taken[1].skipped);
    EXPECT_TRUE(taken[2].finalized);
    // One came while the main thread handled the first of them, which gives two back.
    EXPECT_TRUE(ends.add(VKLCopyEnds::withdrawn(3)));
    taken.erase(taken.begin());
    EXPECT_FALSE(ends.giveBack(std::move(taken)));
    EXPECT_EQ(indexesOf(ends.takeAll()), (std::vector<size_t>{1, 2, 3}));
    // Given back with nothing asked for meanwhile, the main thread is asked again.
    EXPECT_TRUE(ends.giveBack({VKLCopyEnds::withdrawn(4)}));
    EXPECT_FALSE(ends.add(VKLCopyEnds::withdrawn(5)));
    EXPECT_EQ(indexesOf(ends.takeAll()), (std::vector<size_t>{4, 5}));
    EXPECT_FALSE(ends.giveBack({}));
}

// Lanes report side by side: every end arrives once, each lane's in the order it sent them,
// and every end that waits has an ask on its way.
TEST(VKLCopyEndsTest, EndsFromSeveralLanesArriveOnceInEachLanesOrder)
{
    constexpr size_t lanes = 4;
    constexpr size_t perLane = 2000;
    VKLCopyEnds ends;
    std::atomic<int> asks{0};
    std::vector<std::thread> threads;
    for (size_t lane = 0; lane < lanes; ++lane) {
        threads.emplace_back([&, lane] {
            for (size_t i = 0; i < perLane; ++i) {
                if (ends.add(VKLCopyEnds::withdrawn(lane * perLane + i)))
                    ++asks;
            }
        });
    }
    std::vector<size_t> arrived;
    int answered = 0;
    const auto takeAsked = [&] {
        while (answered < asks.load()) {
            ++answered;
            for (const VKLCopyEnds::End& end : ends.takeAll())
                arrived.push_back(end.index);
        }
    };
    while (arrived.size() < lanes * perLane) {
        takeAsked();
        std::this_thread::yield();
    }
    for (std::thread& thread : threads)
        thread.join();
    takeAsked();
    ASSERT_EQ(arrived.size(), lanes * perLane);
    std::vector<size_t> last(lanes, SIZE_MAX);
    for (const size_t index : arrived) {
        const size_t lane = index / perLane;
        EXPECT_TRUE(last[lane] == SIZE_MAX || last[lane] < index) << index;
        last[lane] = index;
    }
}

} // namespace
