/*
 * Checks the basic view: the entered and exited notices it hears from the pointer or sends itself,
 * its background colour, and the drags it hands to a delegate, along with a clickable box and
 * deferred deletion. Recording subclasses and a drop delegate turn calls into short texts, and the
 * tests mostly compare whole lists of them, so order and repeats count as well. Enter, leave and
 * drag events are made by the tests, while the real pointer is parked away from the window.
 */
#include "UI/Basic/VKLView.h"

#include "DragEvents.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/VKLButton.h"
#include "UI/Basic/VKLClickableBox.h"
#include "UI/Basic/VKLDropImageView.h"

#include <QEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTest>

namespace {

class VKLViewTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        window.setGeometry(300, 300, 200, 200);
        QCursor::setPos(10, 10); // far from every view
    }
    QWidget window;
};

// Notices as text: "entered", "exited", with " (event)" when a pointer event came along.
template <class Base> class Recording : public Base {
public:
    using Base::Base;
    QStringList notices;

protected:
    void mouseEntered(QEnterEvent* event) override { notices.append(noted("entered", event)); }
    void mouseExited(QEvent* event) override { notices.append(noted("exited", event)); }

private:
    // A null event means the notice did not come from the pointer, as when the view is shown or
    // hidden.
    static QString noted(const char* what, QEvent* event)
    {
        return QLatin1String(what) + (event ? QStringLiteral(" (event)") : QString());
    }
};

class HoverView : public Recording<VKLView> {
public:
    // None still lets self-sent notices through; it shuts out those brought by pointer events.
    Tracking tracking = Tracking::None;

protected:
    Tracking trackingOptions() const override { return tracking; }
};

void sendEnterAndLeave(QWidget& view)
{
    QEnterEvent enter(QPointF(5, 5), view.mapToGlobal(QPointF(5, 5)),
                      view.mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&view, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
}

TEST_F(VKLViewTest, SelfSentNoticesOnShowHideResizeAndParentChange)
{
    auto* view = new HoverView;
    view->setParent(&window);
    window.show();
    view->notices.clear();

    view->hide();
    view->show();         // entered although the pointer is elsewhere
    view->resize(50, 50); // the next update corrects it
    // hide gives "exited", show gives "entered" unchecked, and resize compares with the pointer at
    // (10, 10), outside the window at (300, 300), and gives the last "exited".
    EXPECT_EQ(view->notices, (QStringList{"exited", "entered", "exited"}));

    view->notices.clear();
    view->setParent(nullptr); // out of its window (and hidden)
    // Leaving the window and being hidden may each send a notice, so their number is left open.
    EXPECT_EQ(QSet<QString>(view->notices.begin(), view->notices.end()), QSet<QString>{"exited"});
    view->notices.clear();
    view->setParent(&window); // back, pointer outside: nothing
    EXPECT_TRUE(view->notices.isEmpty());
    delete view;
}

TEST_F(VKLViewTest, OnlyATrackingViewHearsThePointerAndMovesNeedTheirOption)
{
    HoverView plain;
    HoverView tracking;
    tracking.tracking = VKLView::Tracking::EnteredAndExited;
    HoverView moving;
    moving.tracking = VKLView::Tracking::EnteredExitedAndMoved;
    for (HoverView* view : {&plain, &tracking, &moving}) {
        // Polishing normally comes with the first showing; these views are not shown, so it is
        // asked for here, after the options are set.
        view->ensurePolished();
        sendEnterAndLeave(*view);
    }
    EXPECT_TRUE(plain.notices.isEmpty());
    EXPECT_EQ(tracking.notices, (QStringList{"entered (event)", "exited (event)"}));
    EXPECT_FALSE(tracking.hasMouseTracking());
    EXPECT_TRUE(moving.hasMouseTracking());

    Recording<VKLButton> button;
    button.show();
    // Showing has already sent "entered"; the list starts afresh after it.
    button.notices.clear();
    sendEnterAndLeave(button);
    button.hide();
    button.show();
    EXPECT_EQ(button.notices,
              (QStringList{"entered (event)", "exited (event)", "exited", "entered"}));
}

TEST_F(VKLViewTest, TheBackgroundColourFillsUnlessClearOrAbsent)
{
    window.setStyleSheet(QStringLiteral("background: rgb(0, 0, 255)"));
    auto* view = new VKLView(&window);
    view->setGeometry(0, 0, 50, 50);
    window.show();
    // Grabs the window, not the view, so the blue behind shows wherever the view paints nothing.
    const auto colourAt = [&] { return window.grab().toImage().pixelColor(25, 25); };
    EXPECT_EQ(colourAt(), QColor(0, 0, 255));
    view->setBackgroundColor(QColor(255, 0, 0));
    EXPECT_EQ(colourAt(), QColor(255, 0, 0));
    view->setBackgroundColor(QColor(Qt::transparent));
    EXPECT_EQ(colourAt(), QColor(0, 0, 255));
    view->setBackgroundColor(std::nullopt);
    EXPECT_EQ(colourAt(), QColor(0, 0, 255));
}

// Answers drags with Copy (or what `entered` says), records every call by name.
class RecordingDropDelegate : public VKLDropViewDelegate {
public:
    Qt::DropAction entered = Qt::CopyAction;
    bool takes = true;
    QStringList calls;

    Qt::DropAction dropViewDraggingEntered(QWidget&, const VKLDraggingInfo&) override
    {
        calls.append("entered");
        return entered;
    }
    // Link differs from the Copy given on entering, so the action of a move tells which answer was
    // used.
    Qt::DropAction dropViewDraggingUpdated(QWidget&, const VKLDraggingInfo&) override
    {
        calls.append("updated");
        return Qt::LinkAction;
    }
    // info is null when a drag leaves, as a leave event carries no data.
    void dropViewDraggingExited(QWidget&, const VKLDraggingInfo* info) override
    {
        calls.append(info ? "exited with info" : "exited");
    }
    void dropViewDraggingEnded(QWidget&, const VKLDraggingInfo* info) override
    {
        calls.append(info ? "ended with info" : "ended");
    }
    bool dropViewPerformDragOperation(QWidget&, const VKLDraggingInfo& info) override
    {
        // Records the dragged file's path, or "perform" if there is none, to show that the data
        // arrived with the drop.
        calls.append(info.draggedFilePath().value_or(QStringLiteral("perform")));
        return takes;
    }
};

using tarnix::test::dragAndDrop;
using tarnix::test::Dragged;
using tarnix::test::DragResult;

TEST_F(VKLViewTest, DragsGoToTheDelegateAndAreRefusedWithoutOne)
{
    Dragged<VKLView> view;
    Dragged<VKLDropImageView> image;
    for (const DragResult alone : {dragAndDrop(view), dragAndDrop(image)}) {
        EXPECT_FALSE(alone.enterAccepted);
        EXPECT_FALSE(alone.moveAccepted);
        EXPECT_FALSE(alone.dropAccepted);
    }

    RecordingDropDelegate delegate;
    view.setDndDelegate(&delegate);
    // A plain view repeats the answer given on entering, so no "updated" is recorded; the image
    // view further down asks again on a move.
    const DragResult kept = dragAndDrop(view);
    EXPECT_TRUE(kept.enterAccepted);
    EXPECT_EQ(kept.moveAction, Qt::CopyAction); // the entered answer, not asked again
    EXPECT_TRUE(kept.dropAccepted);
    EXPECT_EQ(delegate.calls, (QStringList{"entered", "/tmp/a.txt", "ended with info"}));

    delegate.calls.clear();
    // Refuses only at the drop: the delegate must still hear "ended with info" after it.
    delegate.takes = false;
    image.setDndDelegate(&delegate);
    const DragResult asked = dragAndDrop(image);
    EXPECT_EQ(asked.moveAction, Qt::LinkAction);
    EXPECT_FALSE(asked.dropAccepted);
    EXPECT_EQ(delegate.calls, (QStringList{"entered", "updated", "/tmp/a.txt", "ended with info"}));

    delegate.calls.clear();
    QDragLeaveEvent leave;
    image.dragLeaveEvent(&leave);
    EXPECT_EQ(delegate.calls, (QStringList{"exited", "ended"}));
}

class CountingBoxDelegate : public QObject, public VKLClickableBoxDelegate {
public:
    QList<VKLClickableBox*> clicked;
    void clickableBoxClicked(VKLClickableBox& box) override { clicked.append(&box); }
};

TEST_F(VKLViewTest, AClickableBoxTellsItsDelegateAndNothingElse)
{
    auto* box = new VKLClickableBox(&window);
    box->resize(50, 50);
    window.show();
    QTest::mouseClick(box, Qt::LeftButton); // no delegate: nothing, not even a crash
    {
        // Lives in this block alone, so the box outlives its delegate.
        CountingBoxDelegate delegate;
        box->setDelegate(&delegate);
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(delegate.clicked, QList<VKLClickableBox*>{box});
    }
    EXPECT_EQ(box->delegate(), nullptr); // held weakly
    // Would reach a dead delegate if the box had kept a plain pointer.
    QTest::mouseClick(box, Qt::LeftButton);
}

// A view removed with deleteLater is gone after its own delete event, with nothing read from
// it afterwards (the sanitizer build would report it).
TEST(VKLViewLifetime, ADeferredDeleteTouchesNothingAfterward)
{
    QPointer<VKLView> view = new VKLView;
    view->deleteLater();
    // Sends just the deferred deletes, as no event loop is running here; the QPointer turns null
    // once the view is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

} // namespace
