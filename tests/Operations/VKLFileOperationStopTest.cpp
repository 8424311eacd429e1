#include "OperationTestSupport.h"
#include "Operations/VKLFileOperationRecorder.h"

#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

namespace tarnix::test {
namespace {

using platform::FileSystem;

// Stopping one item from the task list, at every stage of its task.
class VKLFileOperationStopTest : public OperationTest {
protected:
    void SetUp() override
    {
        OperationTest::SetUp();
        writeFile(path("src/one/file"), "one");
        writeFile(path("src/two/file"), "two");
        writeFile(path("src/three"), "three");
        makeDir(path("dst"));
        items = {makeItem(VKLFileOperation::copy, path("src/one"), path("dst/one")),
                 makeItem(VKLFileOperation::copy, path("src/two"), path("dst/two")),
                 makeItem(VKLFileOperation::copy, path("src/three"), path("dst/three"))};
    }

    int finishedReports(const QStringList& events, const QString& target) const
    {
        return int(events.count("finished " + target));
    }

    Items items;
};

TEST_F(VKLFileOperationStopTest, AnItemStoppedBeforeItsPreparationIsLeftOut)
{
    gate.hold(FileSystem::Step::list, "/src/one");
    const auto task = start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    task->stop(*items[1]);
    EXPECT_TRUE(items[1]->finished && items[1]->failed);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn(path("dst")), QStringList({"one", "three"}));
    EXPECT_FALSE(items[1]->target());
    // The last item ended well: the group is filed, the stopped item without a copy.
    ASSERT_EQ(VKLFileOperationRecorder::shared().records.size(), 1u);
}

TEST_F(VKLFileOperationStopTest, AnItemStoppedDuringItsPreparationLeavesNothing)
{
    // Held after the top folder of the second item was made, while its tree is listed.
    gate.hold(FileSystem::Step::list, "/src/two");
    const auto task = start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    task->stop(*items[1]);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn(path("dst")), QStringList({"one", "three"}));
    EXPECT_EQ(contentsOf(path("dst/one/file")), "one");
    EXPECT_TRUE(sink->alerts.empty());
}

// The preparation made the first item's folder and went on to the next: a stop given then
// takes out what was made for it once the preparation hands over, and the others are copied.
TEST_F(VKLFileOperationStopTest,
       AnItemStoppedAfterItsPreparationWhileOthersArePreparedLeavesNothing)
{
    gate.hold(FileSystem::Step::list, "/src/two");
    const auto task = start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    ASSERT_TRUE(QFileInfo(path("dst/one")).isDir());
    task->stop(*items[0]);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn(path("dst")), QStringList({"three", "two"}));
    EXPECT_EQ(contentsOf(path("dst/two/file")), "two");
    EXPECT_EQ(contentsOf(path("dst/three")), "three");
    EXPECT_EQ(contentsOf(path("src/one/file")), "one");
    EXPECT_TRUE(sink->alerts.empty());
}

TEST_F(VKLFileOperationStopTest, AWaitingItemLosesItsPreparedTargetAtOnce)
{
    // The first copy is held at its first chunk; the third item's empty file already stands.
    gate.hold(FileSystem::Step::write, "/dst/one/file");
    OperationLog log;
    const auto task = start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    EXPECT_TRUE(QFile::exists(path("dst/three")));
    task->stop(*items[2]);
    // Removed on a worker, while the first copy is still held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(path("dst/three")); }, 10000));
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn(path("dst")), QStringList({"one", "two"}));
    EXPECT_EQ(finishedReports(log.events, path("dst/three")), 1);
    // The last item was stopped: no sound, no group.
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
}

TEST_F(VKLFileOperationStopTest, ARunningCopyWindsDownAndReportsOnce)
{
    // A move across volumes, stopped in the middle of its copy, keeps its source.
    items[0] = makeItem(VKLFileOperation::move, path("src/one"), path("dst/one"));
    gate.hold(FileSystem::Step::write, "/dst/one/file", 1,
              [](FileSystem::Step step, const QString&) {
                  return step == FileSystem::Step::move ? EXDEV : 0;
              });
    OperationLog log;
    const auto task = start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    task->stop(*items[0]);
    // Reports that do not come from the running item's own end are not heeded.
    task->finishOperationItem(*items[0], std::nullopt);
    task->finishOperationItem(*items[1], std::nullopt);
    EXPECT_EQ(task->index(), 0);
    gate.open();
    ASSERT_TRUE(waitForTasks());

    EXPECT_EQ(namesIn(path("dst")), QStringList({"three", "two"}));
    EXPECT_EQ(contentsOf(path("src/one/file")), "one");
    EXPECT_TRUE(sink->alerts.empty());
    for (const QString name : {"one", "two", "three"})
        EXPECT_EQ(finishedReports(log.events, path("dst/" + name)), 1) << qPrintable(name);
}

TEST_F(VKLFileOperationStopTest, WhatAFailedItemLeftIsPutRightOffTheMainThread)
{
    // A replacing copy that runs out of room: the old item goes back where it was, and the
    // task leaves the list only after that.
    writeFile(path("dst/item/mine"), "old");
    writeFile(path("src/item/file"), "new");
    std::atomic<int> movesOnMainThread{0};
    FileSystem::shared().setFaultHook([&](FileSystem::Step step, const QString& file) {
        if (step == FileSystem::Step::move && QThread::currentThread() == qApp->thread())
            ++movesOnMainThread;
        return step == FileSystem::Step::write && file.endsWith("/item/file") ? ENOSPC : 0;
    });
    start({makeItem(VKLFileOperation::copy, path("src/item"), path("dst/item"))});
    ASSERT_TRUE(waitForQuestion());
    presenter->answerLast(VKLFileOperationConflictAction::replace);
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn(path("dst/item")), QStringList{"mine"});
    EXPECT_EQ(namesIn(path("dst")), QStringList{"item"}); // nothing left aside
    EXPECT_EQ(movesOnMainThread, 0);
}

TEST_F(VKLFileOperationStopTest, StoppingAFinishedItemChangesNothing)
{
    const auto task = run(items);
    task->stop(*items[0]);
    EXPECT_FALSE(items[0]->failed);
    EXPECT_EQ(contentsOf(path("dst/one/file")), "one");
}

// Quitting stops every task at once: the running copy, a task waiting for an answer and its
// prepared items all leave nothing in the target (no placeholder, no part file), the sources
// stay, and no alert comes.
TEST_F(VKLFileOperationStopTest, StoppingEveryTaskLeavesNothingBehind)
{
    writeFile(path("dst/three"), "the user's");
    gate.hold(FileSystem::Step::write, "/dst/one/file");
    start({items[0], items[1]});
    ASSERT_TRUE(gate.waitUntilReached());
    const auto asking =
        start({makeItem(VKLFileOperation::copy, path("src/three"), path("dst/three"))});
    ASSERT_TRUE(waitForQuestion());
    VKLFileOperationManager::shared().stopAll();
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn(path("dst")), QStringList{"three"});
    EXPECT_EQ(contentsOf(path("dst/three")), "the user's");
    EXPECT_EQ(contentsOf(path("src/one/file")), "one");
    EXPECT_TRUE(sink->alerts.empty());
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
}

// At exit, after the event loop: a copy still running is stopped and its queue joined before
// the program goes on to tear itself down; the copy's own temporary file is gone by then.
TEST_F(VKLFileOperationStopTest, ShuttingDownWaitsForTheCopyInHand)
{
    gate.hold(FileSystem::Step::write, "/dst/one/file");
    const auto task = start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    VKLFileOperationManager::shared().stopAll();
    gate.open();
    VKLFileOperationManager::shared().shutDown();
    // Joined: the stopped copy has dropped its part file already.
    EXPECT_EQ(namesIn(path("dst/one")), QStringList());
    // What the loop still delivers ends the task without starting the next copy.
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn(path("dst")), QStringList());
}

// Preparations (here a removal) run on the manager's own pool, never on Qt's global one, whose
// threads Qt Gui waits for in its fills and scales; shutting down joins that pool.
TEST_F(VKLFileOperationStopTest, APreparationRunsOnTheManagersPoolWhichShutDownJoins)
{
    writeFile(path("gone"), "g");
    gate.hold(FileSystem::Step::remove, "/gone");
    const auto task = start({makeItem(VKLFileOperation::remove, path("gone"))});
    ASSERT_TRUE(gate.waitUntilReached());
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    EXPECT_EQ(task->title(), "Removing “gone”...");
    gate.open();
    VKLFileOperationManager::shared().shutDown();
    EXPECT_FALSE(QFileInfo::exists(path("gone"))) << "shut down before the preparation ended";
    ASSERT_TRUE(waitForTasks());
}

} // namespace
} // namespace tarnix::test
