/*
 * Checks that the toolbar item shows an icon while nothing runs and a progress bar while file
 * operations do, and that its button reports clicks. A gate holds real copies at a chosen step so
 * the busy state can be examined; once it opens and the tasks end, the icon has to return. The bar
 * shows the bytes copied out of the total for the running items together.
 */
#include "UI/Operations/VKLTaskStatusToolbarItem.h"

#include "Operations/OperationTestSupport.h"
#include "UI/Basic/Screenshot.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>

namespace tarnix::test {
namespace {

using platform::FileSystem;

class VKLTaskStatusToolbarItemTest : public OperationTest {
protected:
    bool showsBar() const
    {
        // isVisibleTo tells whether the bar would show if the item did, so this also works while
        // the item itself is hidden. Requiring an empty button icon as well means a half-made
        // switch matches neither this nor showsIcon.
        return item.indicator()->isVisibleTo(&item) && item.button()->icon().isNull();
    }
    bool showsIcon() const
    {
        return !item.indicator()->isVisibleTo(&item) && !item.button()->icon().isNull();
    }

    VKLTaskStatusToolbarItem item;
};

TEST_F(VKLTaskStatusToolbarItemTest, TheIconWhileNothingRunsAndClicksAreReported)
{
    EXPECT_EQ(item.size(), QSize(40, 25));
    EXPECT_TRUE(showsIcon());
    QSignalSpy clicked(&item, &VKLTaskStatusToolbarItem::clicked);
    item.show();
    saveScreenshot(screenArea(item, 10), "status_item_icon");
    QTest::mouseClick(item.button(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(VKLTaskStatusToolbarItemTest, TheBarWhileAnItemRunsEvenOneCopyingNothing)
{
    // An empty folder copies no bytes; its task is held while it lists the folder.
    makeDir(path("src/empty"));
    gate.hold(FileSystem::Step::list, "/src/empty");
    start({makeItem(VKLFileOperation::copy, path("src/empty"), path("dst-empty"))});
    ASSERT_TRUE(gate.waitUntilReached());
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsBar(); }));
    EXPECT_EQ(item.indicator()->value(), 0);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsIcon(); }));
}

TEST_F(VKLTaskStatusToolbarItemTest, TheBarFollowsTheBytesOfAllRunningItems)
{
    writeFile(path("src/folder/big"), QByteArray(8 << 20, 'x'));
    writeFile(path("src/small"), "small");
    makeDir(path("dst"));
    // Held at the second chunk of the big file: 4 MiB of 8 MiB and 5 bytes copied.
    gate.hold(FileSystem::Step::write, "/dst/folder/big", 2);
    start({makeItem(VKLFileOperation::copy, path("src/folder"), path("dst/folder")),
           makeItem(VKLFileOperation::copy, path("src/small"), path("dst/small"))});
    ASSERT_TRUE(gate.waitUntilReached());
    // Brings the bar up to date at once instead of waiting for the item to do so by itself.
    item.refreshTaskStatus();
    EXPECT_TRUE(showsBar());
    item.show();
    saveScreenshot(screenArea(item, 10), "status_item_bar");
    // That is 4194304 / 8388613, just under one half. The tolerance of 0.001 leaves room for the
    // bar's whole-number steps.
    const double expected = double(4 << 20) / double((8 << 20) + 5);
    EXPECT_NEAR(double(item.indicator()->value()) / item.indicator()->maximum(), expected, 0.001);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsIcon(); }));
}

} // namespace
} // namespace tarnix::test
