/*
 * Tests the task list window, its model and its row drawing against real copy tasks. A gate holds
 * the first copy at its write, so the rows stay put while they are counted, clicked or painted.
 * The window's height follows the number of rows, from one row's height up to five, after which
 * the list scrolls. The model follows the tasks only while the window is shown and builds its rows
 * anew on the next show. Progress is fed in by emitting the shared signal by hand.
 */
#include "UI/Operations/VKLTaskListPopViewController.h"

#include "Operations/OperationTestSupport.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Operations/VKLTaskListModel.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Operations/VKLTaskListCellDelegate.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPointer>

namespace tarnix::test {
namespace {

using platform::FileSystem;

class VKLTaskListPopViewControllerTest : public OperationTest {
protected:
    // A task of `count` copies, held before the first byte of the first one.
    Items startHeld(int count)
    {
        Items items;
        for (int i = 0; i < count; ++i) {
            const QString name = QString::number(i);
            writeFile(path("src/" + name), "content " + name.toUtf8());
            items.push_back(
                makeItem(VKLFileOperation::copy, path("src/" + name), path("dst/" + name)));
        }
        makeDir(path("dst"));
        // The hold has to be set before the start, or the copy could be past its first write
        // already. While item 0 waits there, the task stays unfinished and its items stay in the
        // list.
        gate.hold(FileSystem::Step::write, "/dst/0");
        start(items);
        EXPECT_TRUE(gate.waitUntilReached());
        QCoreApplication::processEvents();
        return items;
    }

    void showList()
    {
        list.move(100, 200);
        list.show();
        QCoreApplication::processEvents();
    }

    QPoint stopButtonOf(int row) const
    {
        // The rectangle is in the viewport's coordinates, so clicks at this point must be sent to
        // viewport(), not to the view. The list has to be laid out first, which showList sees to.
        const QRect rect = list.tableView()->visualRect(list.model()->index(row));
        return VKLTaskListCellDelegate::stopButtonRect(rect).center();
    }

    VKLTaskListPopViewController list;
};

TEST_F(VKLTaskListPopViewControllerTest, WithoutTasksItSaysSoInOneRowsHeight)
{
    showList();
    // A row is 62 pixels high and the window adds 32: one row gives 94, three give 3 * 62 + 32 =
    // 218, and five give 5 * 62 + 32 = 342.
    EXPECT_EQ(list.height(), 94);
    EXPECT_TRUE(list.emptyLabel()->isVisible());
    EXPECT_EQ(list.emptyLabel()->text(), "No tasks.");
    EXPECT_FALSE(list.tableView()->isVisible());
}

TEST_F(VKLTaskListPopViewControllerTest, ThreeRowsGrowTheWindowDownwards)
{
    startHeld(3);
    showList();
    const int top = list.geometry().top();
    EXPECT_EQ(list.height(), 218);
    EXPECT_EQ(list.geometry().top(), top);
    EXPECT_FALSE(list.emptyLabel()->isVisible());
    EXPECT_EQ(list.model()->rowCount(), 3);
    saveScreenshot(screenArea(list, 20), "task_list");
}

TEST_F(VKLTaskListPopViewControllerTest, SevenRowsShowFiveAndAStopClickShrinksTheListAtOnce)
{
    const Items items = startHeld(7);
    showList();
    EXPECT_EQ(list.height(), 342);
    auto* view = list.tableView();
    EXPECT_EQ(view->visualRect(list.model()->index(0)).height(), 62);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, stopButtonOf(1));
    // The stop takes effect with the click: the item counts as finished and failed, and its row is
    // gone without a further wait. The item after it moves up to row 1.
    EXPECT_TRUE(items[1]->finished && items[1]->failed);
    EXPECT_FALSE(items[0]->finished || items[2]->finished);
    EXPECT_EQ(list.model()->rowCount(), 6);
    EXPECT_EQ(list.model()->itemAt(1), items[2]);

    // A click elsewhere on a row selects nothing and stops nothing.
    const QRect row = view->visualRect(list.model()->index(0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center() - QPoint(60, 0));
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    EXPECT_EQ(list.model()->rowCount(), 6);

    // The rows below move up after each stop, so row 1 is a different item each time. Six rows
    // less three leaves three, hence 218 again.
    for (int stopped = 0; stopped < 3; ++stopped)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, stopButtonOf(1));
    EXPECT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(list.height(), 218);
}

TEST_F(VKLTaskListPopViewControllerTest, EveryRowButTheLastHasASeparator)
{
    startHeld(3);
    showList();
    const auto* model = list.model();
    EXPECT_TRUE(VKLTaskListCellDelegate::drawsSeparator(model->index(0)));
    EXPECT_TRUE(VKLTaskListCellDelegate::drawsSeparator(model->index(1)));
    EXPECT_FALSE(VKLTaskListCellDelegate::drawsSeparator(model->index(2)));
    // Painting every row, icons asked for included, goes without a hitch.
    EXPECT_FALSE(list.grab().isNull());
}

// The pixels of the first row's bar filled with the selection colour, as the list shows it.
int filledBarPixels(QListView& view)
{
    // The row's rectangle and the grab share the viewport's coordinates, so the picture holds just
    // this row.
    const QRect row = view.visualRect(view.model()->index(0, 0));
    const QImage shown = view.viewport()->grab(row).toImage();
    const QColor fill = view.palette().color(QPalette::Highlight);
    int filled = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            // A pixel counts when its hue lies within 12 degrees of the fill's. Greys have a hue
            // of -1 in Qt, so the saturation floor keeps text and background from matching a fill
            // close to hue 0.
            filled += pixel.saturation() > 60 && std::abs(pixel.hue() - fill.hue()) < 12 ? 1 : 0;
        }
    }
    return filled;
}

// A copy's progress fills its row's bar as far as the item has written, however often bars of
// the same progress or of another width were drawn before: the drawing of a bar is kept for
// its size and fill, and a kept drawing of another must never stand in.
TEST_F(VKLTaskListPopViewControllerTest, TheBarFillsAsFarAsTheItemHasWrittenAtEveryWidth)
{
    startHeld(2);
    showList();
    auto* view = list.tableView();
    // Reports progress for item 0, named by its two paths, out of a total of 1000 bytes, so 333 is
    // a third. The real copy is held at its write and sends no progress of its own in between.
    const auto report = [&](quint64 current) {
        Q_EMIT VKLFileOperationSignals::shared().itemProgress(path("src/0"), path("dst/0"), 1000,
                                                              current);
        QCoreApplication::processEvents();
        return filledBarPixels(*view);
    };
    const int none = report(0);
    const int third = report(333);
    const int half = report(500);
    const int all = report(1000);
    EXPECT_LT(none, third);
    EXPECT_LT(third, half);
    EXPECT_LT(half, all);
    // Both values come back after other fills have been drawn, which is when a kept drawing would
    // be used again. The counts must match to the pixel.
    EXPECT_EQ(report(500), half) << "the same progress drawn again looks otherwise";
    EXPECT_EQ(report(333), third);
    // Narrower, the same progress fills fewer pixels, and wider again as many as before.
    const QSize wide = list.size();
    list.resize(wide.width() - 120, wide.height());
    // The new width reaches the viewport through the layout, so the bar is counted only once the
    // viewport has followed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->viewport()->width() < wide.width() - 100; }));
    EXPECT_LT(report(500), half);
    list.resize(wide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.size() == wide; }));
    EXPECT_EQ(report(500), half);
}

TEST_F(VKLTaskListPopViewControllerTest, HiddenItFollowsNothingAndShownItRebuilds)
{
    showList();
    list.hide();
    EXPECT_FALSE(list.model()->isActive());
    startHeld(2);
    EXPECT_EQ(list.model()->rowCount(), 0);
    list.show();
    // The rows are there as soon as show returns, taken from the tasks now running, since what was
    // signalled while the list was hidden was not followed.
    EXPECT_EQ(list.model()->rowCount(), 2);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.emptyLabel()->isVisible(); }));
    EXPECT_EQ(list.height(), 94);
}

TEST_F(VKLTaskListPopViewControllerTest, InAPopOverTheHostTakesTheHeightAndKeepsItsTopEdge)
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(500, 10, 40, 25);
    window.show();
    // The popover gets a list of its own; the fixture's list stays hidden throughout this test.
    auto* content = new VKLTaskListPopViewController;
    QPointer popover = showPopover(*anchor, content);
    QCoreApplication::processEvents();
    EXPECT_EQ(popover->height(), 94);
    const int top = popover->geometry().top();

    startHeld(7);
    // Sent by hand although no copy has ended. The list still has seven items, and the popover
    // grows to the five-row limit of 342.
    Q_EMIT VKLFileOperationSignals::shared().taskFinished();
    EXPECT_TRUE(QTest::qWaitFor([&] { return popover->height() == 342; }));
    EXPECT_EQ(popover->geometry().top(), top);
    saveScreenshot(screenArea(window, 0).united(popover->frameGeometry()), "task_list_popover");
    // Five rows fill the list exactly; the rest scroll.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return content->tableView()->viewport()->height() == 5 * 62;
    })) << content->tableView()->viewport()->height();
    // Stopping row 0 takes the items off from the top as the others move up. Seven less four
    // leaves three rows, so the popover shrinks to 218 with its top edge in place.
    for (int stopped = 0; stopped < 4; ++stopped)
        content->model()->stop(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popover->height() == 218; }));
    EXPECT_EQ(popover->geometry().top(), top);
    popover->close();
}

} // namespace
} // namespace tarnix::test
