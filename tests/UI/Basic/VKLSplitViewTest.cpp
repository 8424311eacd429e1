/*
 * Tests two splitters that treat a double click on a divider differently: the handy one resizes
 * panes itself, the other just tells its delegate. The helpers fill a splitter with empty panes of
 * known sizes and send the mouse events a real double click is made of. Handles are counted as
 * QSplitter counts them, so `handle(1)` lies between the first two panes.
 */
#include "UI/Basic/VKLSplitView.h"

#include "Support/TarnixTest.h"
#include "UI/Basic/VKLHandySplitView.h"

#include <QMouseEvent>
#include <QTest>

namespace {

class VKLSplitViewTest : public tarnix::test::TarnixTest {};

// Fills the split view with panes of these sizes, laid out at `size` with 1-point dividers.
void fill(QSplitter& split, const QList<int>& sizes, QSize size)
{
    split.setHandleWidth(1);
    for (qsizetype i = 0; i < sizes.size(); ++i)
        split.addWidget(new QWidget);
    split.resize(size);
    split.show();
    // Sizes are set last, after the splitter has its final extent, and add up to it less the
    // dividers: 100 + 499 + 1 = 600.
    split.setSizes(sizes);
}

QPoint middleOf(const QWidget& handle)
{
    return handle.rect().center();
}

// Sends press, release, double click and release in the order a user causes them. The first pair
// matters, since the delegate test counts that click.
void doubleClick(QWidget& handle)
{
    const QPoint at = middleOf(handle);
    QTest::mousePress(&handle, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, handle.mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&handle, &second);
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, at);
}

// The results fit a divider put at an equal fraction of the full length: 600 / 2 = 300 leaves 299
// after the divider, and 401 / 2 is rounded up to 201, leaving 199. With three panes the second
// divider goes to 600 of 900, so the last pane gets 299 and the first keeps its 300.
TEST_F(VKLSplitViewTest, ADoubleClickGivesThePaneAtTheDividerAnEqualShare)
{
    VKLHandySplitView sideBySide(Qt::Horizontal);
    fill(sideBySide, {100, 499}, {600, 100});
    doubleClick(*sideBySide.handle(1));
    EXPECT_EQ(sideBySide.sizes(), (QList<int>{300, 299}));

    VKLHandySplitView stacked(Qt::Vertical);
    fill(stacked, {100, 300}, {100, 401});
    doubleClick(*stacked.handle(1));
    EXPECT_EQ(stacked.sizes(), (QList<int>{201, 199}));

    VKLHandySplitView three(Qt::Horizontal);
    fill(three, {100, 500, 298}, {900, 100});
    doubleClick(*three.handle(1));
    EXPECT_EQ(three.sizes().first(), 300);
    doubleClick(*three.handle(2));
    EXPECT_EQ(three.sizes().last(), 299);
    EXPECT_EQ(three.sizes().first(), 300);
}

// Implements both delegate interfaces, so one class can record the events of either splitter.
class CountingDelegate : public QObject,
                         public VKLHandySplitViewDelegate,
                         public VKLSplitViewDelegate {
public:
    int moved = 0;
    QList<QSplitter*> doubleClicked;
    void handySplitViewDidMoveDivider(VKLHandySplitView&) override { ++moved; }
    void splitViewDoubleClicked(VKLSplitView& split, const QMouseEvent&) override
    {
        doubleClicked.append(&split);
    }
};

// The notice is posted when the button is released, so it arrives with the next round of events
// and not during mouse handling. A click that moves nothing counts too, while the second press of
// a double click does not.
TEST_F(VKLSplitViewTest, TheHandyDelegateHearsOncePerClickAfterTheRelease)
{
    VKLHandySplitView split(Qt::Horizontal);
    fill(split, {100, 499}, {600, 100});
    CountingDelegate delegate;
    split.setHandyDelegate(&delegate);
    QWidget& handle = *split.handle(1);

    QTest::mousePress(&handle, Qt::LeftButton, {}, middleOf(handle));
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.moved, 0); // not while the button is down
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, middleOf(handle));
    EXPECT_EQ(delegate.moved, 0); // queued, not from inside the drag
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.moved, 1); // also without a move

    doubleClick(handle);
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.moved, 2); // its first click only
}

TEST_F(VKLSplitViewTest, TheColumnSplitViewOnlyReportsDoubleClicks)
{
    VKLSplitView split(Qt::Horizontal);
    fill(split, {100, 500, 298}, {900, 100});
    // The sizes are uneven on purpose, so any equalising by this splitter would show.
    const QList<int> before = split.sizes();
    doubleClick(*split.handle(1)); // no delegate: nothing at all
    EXPECT_EQ(split.sizes(), before);

    CountingDelegate delegate;
    split.setDelegate(&delegate);
    doubleClick(*split.handle(2));
    EXPECT_EQ(delegate.doubleClicked, QList<QSplitter*>{&split});
    EXPECT_EQ(split.sizes(), before);
}

} // namespace
