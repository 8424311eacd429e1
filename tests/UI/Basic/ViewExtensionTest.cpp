/*
 * Exercises the free functions that act on plain widgets: finding and moving splitter dividers,
 * fading a view in or out, testing for the mouse, drawing a border, and picking the light or dark
 * palette. Each test builds real Qt widgets, calls the function and reads the result back from the
 * widget tree. The fades run on the event loop, so those tests wait or process events before they
 * look. Views that are expected to go are held in a QPointer, which turns null when its widget is
 * deleted.
 */
#include "UI/Basic/ViewExtension.h"

#include "Core/VKLAppearance.h"
#include "Core/VKLConf.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/SplitViewExtension.h"
#include "UI/Basic/Style.h"
#include "UI/Basic/VKLAppearanceApplier.h"
#include "UI/Basic/VKLBorderOverlay.h"
#include "UI/Basic/ViewAnimation.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QTest>

namespace {

class ViewExtensionTest : public tarnix::test::TarnixTest {};

// A splitter of `count` plain panes, laid out at 900 x 100.
std::unique_ptr<QSplitter> splitterOf(int count, Qt::Orientation orientation = Qt::Horizontal)
{
    auto splitter = std::make_unique<QSplitter>(orientation);
    for (int i = 0; i < count; ++i)
        splitter->addWidget(new QWidget);
    splitter->resize(orientation == Qt::Horizontal ? QSize(900, 100) : QSize(100, 900));
    splitter->show();
    // The handles take their share of the 900 pixels first: three panes with 5-pixel handles get
    // (900 - 10) / 3 = 296 each, the remainder being dropped.
    const int each = (900 - (count - 1) * splitter->handleWidth()) / count;
    splitter->setSizes(QList<int>(count, each));
    return splitter;
}

// Builds a left press at a point local to the splitter and hands it to dividerIndex directly;
// nothing is posted, so no divider is dragged.
int dividerAt(const QSplitter& splitter, QPoint local)
{
    const QMouseEvent event(QEvent::MouseButtonPress, local, splitter.mapToGlobal(local),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return dividerIndex(splitter, event);
}

TEST_F(ViewExtensionTest, AClickFindsTheDividerBeforeTheNearestPane)
{
    for (auto orientation : {Qt::Horizontal, Qt::Vertical}) {
        const auto splitter = splitterOf(3, orientation);
        // A pane's top left is zero across the splitter's axis, so the Manhattan length is its
        // offset along the axis in either orientation.
        const int second = splitter->widget(1)->geometry().topLeft().manhattanLength();
        const int third = splitter->widget(2)->geometry().topLeft().manhattanLength();
        const auto at = [&](int along) {
            return orientation == Qt::Horizontal ? QPoint(along, 50) : QPoint(50, along);
        };
        EXPECT_EQ(dividerAt(*splitter, at(5)), 0);
        EXPECT_EQ(dividerAt(*splitter, at(second - 1)), 0); // on the first divider
        EXPECT_EQ(dividerAt(*splitter, at(third - 2)), 1);
        // A stack taller than wide: the bottom pane is still the nearest there.
        EXPECT_EQ(dividerAt(*splitter, at(895)), 1);
    }
}

TEST_F(ViewExtensionTest, APaneGetsItsSizeByMovingOneDivider)
{
    const auto three = splitterOf(3);
    const QList<int> before = three->sizes();
    // With panes of 296 each, the last shrinks to 200 and its neighbour takes the difference: 296
    // + 296 - 200 = 392. The first pane must not move. The next call sets the first pane, and
    // again only the middle one may make up for it.
    setSubviewSize(*three, 200, 2);
    EXPECT_EQ(three->sizes(), (QList<int>{before[0], before[1] + before[2] - 200, 200}));
    setSubviewSize(*three, 200, 0);
    EXPECT_EQ(three->sizes().front(), 200);
    EXPECT_EQ(three->sizes().back(), 200);

    const auto four = splitterOf(4);
    setSubviewSize(*four, 150, 2);
    EXPECT_EQ(four->sizes()[2], 150);
    const QList<int> kept = four->sizes();
    // Index 7 names no pane of the four, so the sizes must stay as they are.
    setSubviewSize(*four, 150, 7);
    EXPECT_EQ(four->sizes(), kept);
}

// Fades with timings short enough to wait for, or long enough to interrupt.
class TestStyle : public Style {
public:
    TestStyle(double duration, double delay)
        : m_duration(duration)
        , m_delay(delay)
    {}
    double fadeInOutDuration() const override { return m_duration; }
    double fadeInOutDelay() const override { return m_delay; }

private:
    double m_duration;
    double m_delay;
};

// A view without an opacity effect counts as 1.0, since Qt then paints it fully opaque.
double opacityOf(QWidget& view)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

TEST_F(ViewExtensionTest, HidingFadesOutAndThenRemovesTheView)
{
    QWidget window;
    QPointer<QWidget> toast = new QWidget(&window);
    window.show();
    // The style is a temporary that is gone once this statement ends, while the fade goes on, so
    // its timings have to be read during the call.
    hideAnimated(*toast, TestStyle(0.02, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toast.isNull(); }));
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

TEST_F(ViewExtensionTest, AnInterruptedHideStillRemovesTheViewWhichKeptItsOpacityMeanwhile)
{
    QWidget window;
    QPointer<QWidget> toast = new QWidget(&window);
    window.show();
    // The long delay keeps the fade from starting, so the opacity checked below is that of a view
    // still waiting.
    hideAnimated(*toast, TestStyle(1, 3600));
    QCoreApplication::processEvents();
    EXPECT_EQ(opacityOf(*toast), 1.0);

    // The animation is found by object name among the view's children, so both the name and the
    // parent are part of what this test relies on.
    auto* animation = toast->findChild<QAbstractAnimation*>("hide animation");
    ASSERT_TRUE(animation);
    animation->stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return toast.isNull(); }));
}

TEST_F(ViewExtensionTest, ShowingFadesInAndDestroyingAFadingViewIsSafe)
{
    QWidget window;
    auto* indicator = new QWidget(&window);
    window.show();
    showAnimated(*indicator, TestStyle(0.02, 0));
    // A finished fade is recognised by its animation being gone from the view, which itself must
    // stay, opaque and with its old parent.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !indicator->findChild<QAbstractAnimation*>("show animation"); }));
    EXPECT_EQ(opacityOf(*indicator), 1.0);
    EXPECT_EQ(indicator->parent(), &window);

    QPointer<QWidget> doomed = new QWidget(&window);
    hideAnimated(*doomed, TestStyle(1, 3600));
    // The view goes while its hide is still pending; processing events then gives anything left in
    // the queue its chance to touch the deleted view.
    delete doomed;
    QCoreApplication::processEvents();
    EXPECT_EQ(window.findChildren<QWidget*>(), QList<QWidget*>{indicator});
}

TEST_F(ViewExtensionTest, TheMouseIsInsideOnlyAVisibleView)
{
    QWidget window;
    window.resize(200, 100);
    auto* child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint over = child->mapToGlobal(QPoint(25, 25));
    EXPECT_TRUE(isMouseInside(*child, over));
    // x = 80 lies beyond the child's width of 50 but still within the window, so the child's own
    // bounds decide.
    EXPECT_FALSE(isMouseInside(*child, child->mapToGlobal(QPoint(80, 25))));
    child->hide();
    EXPECT_FALSE(isMouseInside(*child, over));
    QWidget detached;
    EXPECT_FALSE(isMouseInside(detached, detached.mapToGlobal(QPoint(1, 1))));
}

TEST_F(ViewExtensionTest, TheBorderTakesItsColourFromTheLookAndStaysWhenTurnedOff)
{
    QWidget view;
    view.resize(120, 80);
    view.show();
    // Turning off a border that was never on must not create an overlay.
    setBorder(view, false);
    EXPECT_FALSE(view.findChild<VKLBorderOverlay*>());

    view.setPalette(VKLAppearance::darkPalette());
    EXPECT_TRUE(isDarkAppearance(view));
    setBorder(view, true);
    auto* overlay = view.findChild<VKLBorderOverlay*>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->color(), QColor(0x4B, 0x4B, 0x4C));
    EXPECT_EQ(overlay->width(), 1);
    EXPECT_EQ(overlay->geometry(), view.rect());

    view.setPalette(VKLAppearance::lightPalette());
    EXPECT_FALSE(isDarkAppearance(view));
    // The same overlay is expected to be recoloured, not replaced: the pointer found above is used
    // to the end of the test.
    setBorder(view, true);
    EXPECT_EQ(overlay->color(), QColor(0xEE, 0xEE, 0xEE));
    view.resize(300, 40);
    EXPECT_EQ(overlay->geometry(), view.rect());

    // Turned off, the overlay stays as a child with a transparent colour and no width, so turning
    // the border on and off does not pile up overlays.
    setBorder(view, false);
    EXPECT_EQ(view.findChild<VKLBorderOverlay*>(), overlay);
    EXPECT_EQ(overlay->color().alpha(), 0);
    EXPECT_EQ(overlay->width(), 0);
    EXPECT_EQ(view.findChildren<VKLBorderOverlay*>().size(), 1);
}

TEST_F(ViewExtensionTest, TheAppearanceSettingPicksTheApplicationPalette)
{
    // Taken before the first apply, as the dark palette then replaces it for the whole
    // application.
    const QPalette desktop = QApplication::palette();
    VKLConf::appearance().set(2);
    VKLAppearanceApplier::apply();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              VKLAppearance::darkPalette().color(QPalette::Window));
    QWidget view;
    EXPECT_TRUE(isDarkAppearance(view));

    // 7 is not an accepted setting: it reads back as 0, and applying it restores the desktop's
    // palette.
    VKLConf::appearance().set(7);
    VKLAppearanceApplier::apply();
    EXPECT_EQ(QApplication::palette(), desktop);
    EXPECT_EQ(VKLConf::appearance().value(), 0);
}

} // namespace
