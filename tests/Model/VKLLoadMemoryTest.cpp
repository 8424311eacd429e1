#include "Model/VKLLoadMemory.h"

#include "Support/TarnixTest.h"

#include <cstring>
#include <vector>

namespace {

class VKLLoadMemoryTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        VKLLoadMemory::letGo();
    }
    void TearDown() override
    {
        VKLLoadMemory::letGo();
        TarnixTest::TearDown();
    }
};

// A big buffer given back is the one the next load of about its size takes, written as it
// was left; one of another size is not handed out for it, and small ones are not kept.
TEST_F(VKLLoadMemoryTest, ABigBufferGivenBackServesTheNextOfItsSize)
{
    const size_t bytes = 3 * 1024 * 1024;
    auto* first = static_cast<char*>(VKLLoadMemory::take(bytes));
    std::memset(first, 'a', bytes);
    VKLLoadMemory::give(first, bytes);
    EXPECT_GE(VKLLoadMemory::keptBytes(), bytes);

    void* other = VKLLoadMemory::take(bytes / 2);
    EXPECT_NE(other, first);
    auto* again = static_cast<char*>(VKLLoadMemory::take(bytes - 100));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again[bytes - 101], 'a');
    EXPECT_EQ(VKLLoadMemory::keptBytes(), 0u);
    VKLLoadMemory::give(again, bytes - 100);
    VKLLoadMemory::give(other, bytes / 2);

    void* small = VKLLoadMemory::take(100);
    VKLLoadMemory::give(small, 100);
    const size_t kept = VKLLoadMemory::keptBytes();
    VKLLoadMemory::give(VKLLoadMemory::take(VKLLoadMemory::kLeast - 1), VKLLoadMemory::kLeast - 1);
    EXPECT_EQ(VKLLoadMemory::keptBytes(), kept);
}

// What is kept stays under its bound however much is given back, the newest kept in place of
// the oldest, and all of it can be let go.
TEST_F(VKLLoadMemoryTest, KeptMemoryStaysBoundedKeepingTheNewest)
{
    const size_t bytes = 4 * 1024 * 1024;
    std::vector<void*> taken;
    for (size_t given = 0; given < 2 * VKLLoadMemory::kMostKept; given += bytes)
        taken.push_back(VKLLoadMemory::take(bytes));
    for (void* room : taken)
        VKLLoadMemory::give(room, bytes);
    EXPECT_LE(VKLLoadMemory::keptBytes(), VKLLoadMemory::kMostKept);
    EXPECT_GT(VKLLoadMemory::keptBytes(), VKLLoadMemory::kMostKept - bytes);

    void* other = VKLLoadMemory::take(bytes / 2);
    VKLLoadMemory::give(other, bytes / 2);
    EXPECT_LE(VKLLoadMemory::keptBytes(), VKLLoadMemory::kMostKept);
    void* again = VKLLoadMemory::take(bytes / 2);
    EXPECT_EQ(again, other);
    VKLLoadMemory::give(again, bytes / 2);
    VKLLoadMemory::letGo();
    EXPECT_EQ(VKLLoadMemory::keptBytes(), 0u);
}

} // namespace
