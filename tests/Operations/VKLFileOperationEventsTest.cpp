/*
 * Checks the object that turns the notifications of file operations into typed signals, and its
 * functions for listing, measuring and stopping unfinished items. Signal spies count what arrives
 * while a gate holds the task at a chosen write, which gives the cases a fixed moment to look at
 * the state. They open the gate afterwards and wait for the task to end.
 */
#include "Operations/VKLFileOperationEvents.h"

#include "OperationTestSupport.h"

#include <QSignalSpy>

namespace tarnix::test {
namespace {

using platform::FileSystem;

class VKLFileOperationEventsTest : public OperationTest {
protected:
    void SetUp() override
    {
        OperationTest::SetUp();
        writeFile(path("src/one/file"), QByteArray(1000, '1'));
        writeFile(path("src/two/file"), QByteArray(2000, '2'));
        makeDir(path("src/empty"));
        makeDir(path("dst"));
        items = {makeItem(VKLFileOperation::copy, path("src/one"), path("dst/one")),
                 makeItem(VKLFileOperation::copy, path("src/two"), path("dst/two")),
                 makeItem(VKLFileOperation::copy, path("src/empty"), path("dst/empty"))};
        // Made once the case's services are: it follows the manager of this case.
        eventsHolder = std::make_unique<VKLFileOperationEvents>();
    }

    Items items;
    std::unique_ptr<VKLFileOperationEvents> eventsHolder;
    VKLFileOperationEvents& events() { return *eventsHolder; }
};

TEST_F(VKLFileOperationEventsTest, TheNotificationsArriveAsTypedSignals)
{
    QSignalSpy started(&events(), &VKLFileOperationEvents::taskStarted);
    QSignalSpy finished(&events(), &VKLFileOperationEvents::itemFinished);
    QSignalSpy ended(&events(), &VKLFileOperationEvents::taskFinished);
    QSignalSpy changed(&events(), &VKLFileOperationEvents::itemsChanged);
    // The items run in order, so at this write the first copy is complete and the empty folder has
    // not had its turn.
    gate.hold(FileSystem::Step::write, "/dst/two/file");
    start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    // Lets signals still queued for this thread arrive before they are counted.
    QCoreApplication::processEvents();

    // While the second copy is held: the first is done, the other two wait; totals are known.
    EXPECT_EQ(started.count(), 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), path("src/one"));
    EXPECT_EQ(finished.at(0).at(1).toString(), path("dst/one"));
    const auto waiting = VKLFileOperationEvents::unfinishedItems();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0], items[1]);
    EXPECT_EQ(VKLFileOperationEvents::totalSize(*waiting[0]), 2000u);
    EXPECT_EQ(VKLFileOperationEvents::totalSize(*waiting[1]), 1u); // nothing to write counts as 1
    EXPECT_GE(changed.count(), 1);

    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(finished.count(), 3);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(VKLFileOperationEvents::unfinishedItems().empty());
}

TEST_F(VKLFileOperationEventsTest, StopsAndEndsWithinOneTurnMakeOneChange)
{
    gate.hold(FileSystem::Step::write, "/dst/one/file");
    start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    QCoreApplication::processEvents();
    // Created only now, so that changes from the start of the task are not counted.
    QSignalSpy changed(&events(), &VKLFileOperationEvents::itemsChanged);

    events().stop(*items[1]);
    events().stop(*items[2]);
    // Both stops come before the event loop runs again, so they must be reported together; the
    // wait runs the loop.
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(VKLFileOperationEvents::unfinishedItems(),
              (std::vector<std::shared_ptr<VKLFileOperationItem>>{items[0]}));

    // An item of no running task is left alone.
    VKLFileOperationItem stranger(VKLFileOperation::copy, path("src/one"), path("dst/other"));
    // It shares its source path with the running items[0], so a match by path alone would stop the
    // wrong copy.
    events().stop(stranger);
    EXPECT_FALSE(stranger.finished);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    // The stopped items leave nothing behind, not even an empty folder.
    EXPECT_EQ(namesIn(path("dst")), QStringList{"one"});
}

} // namespace
} // namespace tarnix::test
