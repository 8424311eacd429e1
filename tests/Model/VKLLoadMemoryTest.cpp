#include "Model/VKLLoadMemory.h"

#include "Support/EventDrain.h"
#include "Support/TarnixTest.h"

#include <QTest>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = VKLLoadMemory::Clock;

// The store's time, moved on by the cases; read on any thread.
std::atomic<Clock::rep> fakeTicks{0};

Clock::time_point fakeNow()
{
    return Clock::time_point(Clock::duration(fakeTicks.load()));
}

class VKLLoadMemoryTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        fakeTicks = Clock::duration(1h).count();
        VKLLoadMemory::setClock(fakeNow);
        VKLLoadMemory::letGo();
    }
    void TearDown() override
    {
        VKLLoadMemory::letGo();
        VKLLoadMemory::setClock(nullptr);
        TarnixTest::TearDown();
    }
    static void advance(Clock::duration by) { fakeTicks += by.count(); }
    static void takeAndGive(size_t bytes)
    {
        VKLLoadMemory::give(VKLLoadMemory::take(bytes), bytes);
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

// Buffers that nothing took or gave back for a while are stale: the next take or give, as
// loads start again, lets them all go; until then they are kept as before.
TEST_F(VKLLoadMemoryTest, BuffersUnusedForAWhileGoBackAtTheNextTakeOrGive)
{
    const size_t bytes = 1024 * 1024;
    for (const bool byTake : {true, false}) {
        SCOPED_TRACE(byTake ? "take" : "give");
        // A folder still shown holds its buffer all along.
        void* shown = VKLLoadMemory::take(4 * bytes);
        takeAndGive(bytes);
        advance(VKLLoadMemory::kIdle - 1ms);
        takeAndGive(2 * bytes);
        ASSERT_EQ(VKLLoadMemory::keptBytes(), 3 * bytes) << "let go before it was stale";

        advance(VKLLoadMemory::kIdle);
        if (byTake) {
            void* room = VKLLoadMemory::take(bytes);
            EXPECT_EQ(VKLLoadMemory::keptBytes(), 0u);
            VKLLoadMemory::give(room, bytes);
            VKLLoadMemory::give(shown, 4 * bytes);
        } else {
            VKLLoadMemory::give(shown, 4 * bytes);
            EXPECT_EQ(VKLLoadMemory::keptBytes(), 4 * bytes) << "only the buffer just given";
        }
        VKLLoadMemory::letGo();
    }
}

// With no load after the last, the main thread gives what is kept back by itself once loads
// have been quiet for a while, whichever thread gave the buffer.
TEST_F(VKLLoadMemoryTest, KeptBuffersGoBackWhenLoadsStayQuiet)
{
    const size_t bytes = 1024 * 1024;
    std::thread([&] { takeAndGive(bytes); }).join();
    ASSERT_EQ(VKLLoadMemory::keptBytes(), bytes);

    advance(VKLLoadMemory::kIdle - 1ms);
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(VKLLoadMemory::keptBytes(), bytes) << "let go while loads were recent";
    advance(1ms);
    EXPECT_TRUE(QTest::qWaitFor([] { return VKLLoadMemory::keptBytes() == 0; }, 5000));
}

} // namespace
