#include "Platform/Runtime/SerialQueue.h"

#include <gtest/gtest.h>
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
        queue.async([&] { current = queue.isCurrent(); });
    }
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_TRUE(current);
}
