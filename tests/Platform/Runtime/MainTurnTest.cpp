#include "Platform/Runtime/MainTurn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using platform::MainTurn;

namespace {

// Runs the main thread (without handling events, which would close the turn) until the turn is
// spent, or a few seconds have gone.
bool spendsItsTurn()
{
    QElapsedTimer clock;
    clock.start();
    while (!MainTurn::spent()) {
        if (clock.hasExpired(5000))
            return false;
    }
    return true;
}

// The events posted before now, the close of an open turn among them, as the loop's next pass
// takes them.
void takePostedEvents()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace

// Slices of different work in one pass of the loop spend one turn between them: once it is
// spent, every other slicer finds it spent too, until the loop takes the events posted since.
TEST(MainTurnTest, OneTurnIsSharedUntilTheLoopTakesWhatWasPostedMeanwhile)
{
    takePostedEvents();
    MainTurn::open();
    EXPECT_FALSE(MainTurn::spent()) << "a turn just opened has its budget";
    ASSERT_TRUE(spendsItsTurn());
    // Another slicer of the same pass, opening the turn as it starts, is told it is spent.
    MainTurn::open();
    EXPECT_TRUE(MainTurn::spent());

    takePostedEvents();
    EXPECT_FALSE(MainTurn::spent()) << "the loop's next pass opens a turn of its own";
}

// The rest of a pass (the painting, the views' layout, work that is not sliced) holds the
// window as the slices do: a turn that follows right on a pass whose rest took all of it has
// only the least left.
TEST(MainTurnTest, ATurnAfterAPassWhoseRestTookItAllHasTheLeast)
{
    takePostedEvents();
    MainTurn::open();
    EXPECT_FALSE(MainTurn::spent());
    QElapsedTimer rest;
    rest.start();
    while (!rest.hasExpired(MainTurn::passMs)) {
    }
    takePostedEvents();
    MainTurn::open();
    QElapsedTimer turn;
    turn.start();
    while (!turn.hasExpired(MainTurn::leastMs + 1)) {
    }
    EXPECT_TRUE(MainTurn::spent());
    takePostedEvents();
}

// Work done off the main thread (a watcher or a view made on a worker) is never cut short by
// the main thread's turn.
TEST(MainTurnTest, OffTheMainThreadNoTurnIsEverSpent)
{
    takePostedEvents();
    ASSERT_TRUE(spendsItsTurn());
    std::atomic<bool> spentThere{true};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        MainTurn::open();
        spentThere = MainTurn::spent();
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_FALSE(spentThere);
    takePostedEvents();
}
