/*
 * Tests the pop-over in its two forms, a separate tool window and an overlay drawn within the
 * anchor's window. Both are placed below the anchor where there is room, and the tests compare
 * `placedFrame` with the anchor in screen or in window coordinates accordingly. The rest is about
 * lifetime: what closes a pop-over, that it reports this once and deletes itself, and what must
 * leave it open.
 */
#include "UI/Basic/VKLPopover.h"

#include "Screenshot.h"
#include "Support/TarnixTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Holds a window with an anchor near its top and a second button well away from it, which serves
// as the place to click outside.
class VKLPopoverTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        window.setGeometry(100, 100, 400, 300);
        anchor = new QPushButton(QStringLiteral("Tags"), &window);
        anchor->setGeometry(150, 20, 100, 24);
        other = new QPushButton(QStringLiteral("Other"), &window);
        other->setGeometry(10, 200, 80, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A pop-over with a 200 x 100 line edit, open below the anchor.
    VKLPopover* open(VKLPopover::Presentation presentation)
    {
        auto* popover = new VKLPopover(*anchor, presentation);
        auto* field = new QLineEdit;
        field->setFixedSize(200, 100);
        popover->setContent(field);
        popover->open();
        return popover;
    }

    // A closed pop-over is removed by a deferred delete, which has to be sent by hand as no event
    // loop is running.
    static void flushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget window;
    // A QPointer because one way of closing deletes the anchor; it then turns null, and the test
    // can tell that a new one is needed.
    QPointer<QPushButton> anchor;
    QPushButton* other = nullptr;
};

TEST_F(VKLPopoverTest, AWindowBelowItsAnchorThatNeverGrabs)
{
    QPointer<VKLPopover> popover = open(VKLPopover::Presentation::Window);
    ASSERT_TRUE(popover->isWindow());
    const Qt::WindowFlags flags = popover->windowFlags();
    // `Qt::Tool` shares bits with `Qt::Popup`, so the masked type is compared as a whole instead
    // of testing single flags.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    const QRect anchorOnScreen(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect frame = popover->placedFrame();
    // `QRect::bottom()` is the last row inside the rectangle, so one is added to reach the first
    // row below the anchor, and then the gap.
    EXPECT_EQ(frame.top(), anchorOnScreen.bottom() + 1 + VKLPopover::anchorGap);
    EXPECT_EQ(frame.center().x(), anchorOnScreen.center().x());
    EXPECT_TRUE(popover->screen()->availableGeometry().contains(frame));
    EXPECT_EQ(popover->parentWidget(), &window); // goes with its window
    tarnix::test::saveScreenshot(window.frameGeometry().united(frame).adjusted(-10, -10, 10, 10),
                                 QStringLiteral("popover-window"));
}

TEST_F(VKLPopoverTest, KeptOnScreenNearItsEdge)
{
    const QRect screen = window.screen()->availableGeometry();
    // `right()` and `bottom()` are inclusive too: with a right edge of 1919 and a width of 400 the
    // window goes to x = 1520 and ends exactly at that edge.
    window.move(screen.right() - window.width() + 1, screen.bottom() - window.height() + 1);
    anchor->move(window.width() - anchor->width(), window.height() - anchor->height());
    QPointer<VKLPopover> popover = open(VKLPopover::Presentation::Window);
    const QRect frame = popover->placedFrame();
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_LT(frame.bottom(), anchor->mapToGlobal(QPoint(0, 0)).y()); // above: no room below
}

// Each way must give one `closed` signal and a deleted pop-over. Hiding the window or deleting the
// anchor also removes what the second presentation needs, so those two ways run with the window
// form only.
TEST_F(VKLPopoverTest, EachWayOfClosingClosesOnceAndDeletes)
{
    const std::function<void(VKLPopover&)> ways[] = {
        [](VKLPopover& p) { QTest::keyClick(p.content(), Qt::Key_Escape); },
        [this](VKLPopover&) { QTest::mouseClick(other, Qt::LeftButton); },
        [](VKLPopover&) { Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive); },
        [this](VKLPopover&) { window.hide(); },
        [this](VKLPopover&) { delete anchor; },
    };
    for (const auto& closeIt : ways) {
        // An earlier way may have hidden the window or deleted the anchor, so both are put back
        // before the next.
        window.show();
        if (!anchor) {
            anchor = new QPushButton(&window);
            anchor->setGeometry(150, 20, 100, 24);
            // A child added to a window already on screen stays hidden until it is shown
            // explicitly.
            anchor->show();
        }
        for (auto presentation :
             {VKLPopover::Presentation::Window, VKLPopover::Presentation::Overlay}) {
            QPointer<VKLPopover> popover = open(presentation);
            // The spy keeps its count after the pop-over has gone, so it can be read once the
            // deletion is done.
            QSignalSpy closed(popover.data(), &VKLPopover::closed);
            closeIt(*popover);
            // Going inactive takes effect only when events are processed, so the loop has to turn
            // before the deletes are flushed.
            QCoreApplication::processEvents();
            flushDeletes();
            EXPECT_EQ(closed.count(), 1);
            EXPECT_TRUE(popover.isNull());
            if (!anchor || !window.isVisible())
                break; // the anchor is gone for the second presentation
        }
    }
}

TEST_F(VKLPopoverTest, ClicksAndKeysInsideAndAPassingFocusLossKeepItOpen)
{
    QPointer<VKLPopover> popover = open(VKLPopover::Presentation::Window);
    QTest::mouseClick(popover->content(), Qt::LeftButton);
    QTest::keyClicks(popover->content(), QStringLiteral("Home"));
    // Inactive for a moment while focus moves between two of our windows.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    // Activity returns before any event is processed, and the pop-over must then stay. Closing
    // straight from the inactive signal would break this.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
    flushDeletes();
    ASSERT_FALSE(popover.isNull());
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(qobject_cast<QLineEdit*>(popover->content())->text(), QStringLiteral("Home"));
}

// The click outside closes the pop-over but is not swallowed: the button under the mouse gets it
// as well.
TEST_F(VKLPopoverTest, AClickElsewhereStillReachesItsTarget)
{
    QPointer<VKLPopover> popover = open(VKLPopover::Presentation::Window);
    QSignalSpy clicked(other, &QPushButton::clicked);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(VKLPopoverTest, AnOverlayIsDrawnInsideTheAnchorsWindow)
{
    QPointer<VKLPopover> popover = open(VKLPopover::Presentation::Overlay);
    EXPECT_FALSE(popover->isWindow());
    EXPECT_EQ(popover->parentWidget(), &window);
    const QRect frame = popover->placedFrame();
    // An overlay shares the window's coordinates, so the anchor's own geometry is used unmapped:
    // it starts at 20 and is 24 high, which puts the overlay at 44 plus the gap.
    EXPECT_EQ(frame.top(), anchor->geometry().bottom() + 1 + VKLPopover::anchorGap);
    EXPECT_EQ(frame.center().x(), anchor->geometry().center().x());
    tarnix::test::saveScreenshot(tarnix::test::screenArea(window, 10),
                                 QStringLiteral("popover-overlay"));

    // Grown content stays anchored and inside the window.
    popover->content()->setFixedSize(380, 280);
    // The pop-over follows its content's new size through events. At 280 high it can't stay below
    // the anchor, as 44 + 280 is more than the window's 300, so it has to be moved to fit.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.rect().contains(popover->placedFrame()));
}

} // namespace
