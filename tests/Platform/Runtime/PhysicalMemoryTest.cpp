/*
 * Checks that the thumbnail cache count rises in steps with the memory size, and that the running
 * machine reports more than 64 MiB.
 */
#include "Platform/Runtime/PhysicalMemory.h"

#include <gtest/gtest.h>

TEST(PhysicalMemoryTest, ThumbnailCacheCountFollowsTheMemory)
{
    constexpr quint64 gib = quint64(1) << 30;
    // The count changes exactly at 4, 8 and 32 GiB: one byte less still gives the smaller count.
    const struct {
        quint64 bytes;
        int count;
    } cases[] = {
        {0, 50},         {4 * gib - 1, 50},   {4 * gib, 100},  {8 * gib - 1, 100}, {8 * gib, 200},
        {16 * gib, 300}, {32 * gib - 1, 300}, {32 * gib, 400}, {1024 * gib, 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::thumbnailCacheCount(c.bytes), c.count) << c.bytes;
}

TEST(PhysicalMemoryTest, TheMachineHasSomeMemory)
{
    EXPECT_GT(platform::physicalMemory(), quint64(64) << 20);
}
