#include "Model/VKLPartQueue.h"

#include "Model/VKLParallelSlices.h"
#include "Support/TarnixTest.h"

#include <QDeadlineTimer>
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

struct CountedPart {
    int number = 0;
    std::atomic<int> timesWorked{0};
    std::thread::id worker;
};

class VKLPartQueueTest : public tarnix::test::TarnixTest {
protected:
    void TearDown() override
    {
        VKLParallelSlices::setThreadLimit(8);
        TarnixTest::TearDown();
    }

    // A queue of parts of 100 items per thread, whose work counts each part and all of them.
    std::unique_ptr<VKLPartQueue<CountedPart>> makeQueue()
    {
        return std::make_unique<VKLPartQueue<CountedPart>>(
            [this](CountedPart& part) {
                part.worker = std::this_thread::get_id();
                ++part.timesWorked;
                ++worked;
            },
            100);
    }

    // Adds `count` parts of `items` items each, numbered from `first`.
    static void add(VKLPartQueue<CountedPart>& queue, int first, int count, qsizetype items)
    {
        for (int i = first; i < first + count; ++i) {
            auto part = std::make_unique<CountedPart>();
            part->number = i;
            queue.add(std::move(part), items);
        }
    }

    static void expectEachWorkedOnceInOrder(const std::vector<std::unique_ptr<CountedPart>>& parts,
                                            int count)
    {
        ASSERT_EQ(parts.size(), size_t(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(parts[size_t(i)]->number, i);
            EXPECT_EQ(parts[size_t(i)]->timesWorked.load(), 1) << i;
        }
    }

    std::atomic<int> worked{0};
};

// Once enough items came, other threads work on the first parts while later ones are still
// being made; every part is worked on once, and they come back in the order added.
TEST_F(VKLPartQueueTest, WorksOnPartsWhileTheListIsStillBeingMade)
{
    const auto queue = makeQueue();
    add(*queue, 0, 4, 50); // two threads' worth: one other thread starts
    QDeadlineTimer deadline(10000);
    while (worked.load() == 0 && !deadline.hasExpired())
        std::this_thread::yield();
    EXPECT_GT(worked.load(), 0) << "nothing was worked on while the list was being made";
    add(*queue, 4, 60, 50);
    const auto parts = queue->finish();
    expectEachWorkedOnceInOrder(parts, 64);
    std::set<std::thread::id> workers;
    for (const auto& part : parts)
        workers.insert(part->worker);
    EXPECT_LE(workers.size(), size_t(qMin<qsizetype>(8, VKLParallelSlices::mostThreads())));
}

// A short list is worked on by the calling thread alone, once made; where only one thread may
// work, the calling thread works on each part as it adds it (so a cold disk's reads for the
// items overlap the reading of the list's next blocks), and finish() has nothing left to do.
TEST_F(VKLPartQueueTest, AShortListOrOneThreadWorksOnTheCallingThread)
{
    const struct {
        const char* name;
        int threadLimit;
        int parts;
        bool workedAsAdded;
    } cases[] = {{"short", 8, 3, false}, {"one thread", 1, 50, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VKLParallelSlices::setThreadLimit(c.threadLimit);
        worked = 0;
        const auto queue = makeQueue();
        for (int i = 0; i < c.parts; ++i) {
            add(*queue, i, 1, 50);
            ASSERT_EQ(worked.load(), c.workedAsAdded ? i + 1 : 0) << "after part " << i;
        }
        const auto parts = queue->finish();
        expectEachWorkedOnceInOrder(parts, c.parts);
        for (const auto& part : parts)
            EXPECT_EQ(part->worker, std::this_thread::get_id());
    }
}

// Where one thread works, the rest of a long list may be made on a thread of its own: the
// calling thread works on every part, each once, while later parts are still being made, and
// the parts come back in the order added. A making that fails throws on the calling thread
// once the parts made before the failure were worked on.
TEST_F(VKLPartQueueTest, OneThreadWorksOnPartsMadeBesideItAsTheyCome)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the making fails" : "the making ends");
        VKLParallelSlices::setThreadLimit(1);
        worked = 0;
        const auto queue = makeQueue();
        add(*queue, 0, 3, 50);
        ASSERT_EQ(worked.load(), 3);
        std::atomic<bool> workedWhileMaking{false};
        std::thread::id maker;
        const auto makeRest = [&] {
            maker = std::this_thread::get_id();
            add(*queue, 3, 1, 50);
            // The next part waits until the calling thread took the one before.
            QDeadlineTimer deadline(10000);
            while (worked.load() < 4 && !deadline.hasExpired())
                std::this_thread::yield();
            workedWhileMaking = worked.load() == 4;
            add(*queue, 4, 40, 50);
            if (fails)
                throw std::runtime_error("the list could not be read on");
        };
        if (fails) {
            EXPECT_THROW(queue->makeRestBeside(makeRest), std::runtime_error);
            EXPECT_EQ(worked.load(), 44) << "parts made before the failure were left";
            continue;
        }
        queue->makeRestBeside(makeRest);
        EXPECT_TRUE(workedWhileMaking) << "a part waited until the list was made";
        EXPECT_NE(maker, std::this_thread::get_id());
        const auto parts = queue->finish();
        expectEachWorkedOnceInOrder(parts, 44);
        for (const auto& part : parts)
            EXPECT_EQ(part->worker, std::this_thread::get_id());
    }
}

} // namespace
