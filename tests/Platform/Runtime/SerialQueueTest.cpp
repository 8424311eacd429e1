/*
 * Exercises a queue that runs its work in order on a thread of its own. The tests watch it from
 * outside: through values the work writes, through promises that hold the work back or report its
 * end, and through the thread names under /proc. Destroying a queue waits for its work, while
 * closing it in the background returns at once.
 */
#include "Platform/Runtime/SerialQueue.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(SerialQueueTest, RunsWorkInOrderOnItsOwnThreadAndDrainsOnDestruction)
{
    std::vector<int> order;
    bool current = false;
    {
        platform::SerialQueue queue("tarnix.node.operation");
        EXPECT_FALSE(queue.isCurrent());
        for (int i = 0; i < 100; ++i)
            queue.async([&order, i] { order.push_back(i); });
        // Neither order nor current is guarded: the queue's destructor must have finished all work
        // before they are read below.
        queue.async([&] { current = queue.isCurrent(); });
    }
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_TRUE(current);
}

TEST(SerialQueueTest, ClosingInTheBackgroundNeitherWaitsNorDropsWork)
{
    auto queue = std::make_shared<platform::SerialQueue>("tarnix.test");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> ran{false};
    std::promise<void> finished;
    // Blocks the queue until release is set, so the second work cannot have run when
    // closeInBackground returns.
    queue->async([released] { released.wait(); });
    queue->async([&ran, &finished] {
        ran = true;
        finished.set_value();
    });
    // Returns while the work in hand still blocks the queue.
    platform::SerialQueue::closeInBackground(std::move(queue));
    EXPECT_FALSE(ran);
    release.set_value();
    EXPECT_EQ(finished.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

namespace {

// Whether a thread of this process carries the name (as the kernel keeps it: 15 bytes).
bool threadNamed(const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            return true;
    }
    return false;
}

} // namespace

TEST(SerialQueueTest, AQueueStartsItsThreadWithItsFirstWork)
{
    platform::SerialQueue queue("tarnix.test.idle");
    // The queue's name has 16 bytes, one too many for the kernel; its last 15 are kept, so the
    // first letter goes.
    EXPECT_FALSE(threadNamed("arnix.test.idle"));
    EXPECT_FALSE(queue.isCurrent());
    bool current = false;
    queue.sync([&] { current = queue.isCurrent(); });
    EXPECT_TRUE(current);
    EXPECT_TRUE(threadNamed("arnix.test.idle"));
}
