/*
 * Tests the passing message and the activity overlay that are laid over a host widget. Timing is
 * checked by finding each view's named animation and setting its current time by hand, so no test
 * waits for real seconds. Views that finish fading delete themselves through the event queue,
 * which is why the tests hold them in QPointer and flush before looking.
 */
#include "UI/Basic/Toast.h"

#include "Screenshot.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/ActivityView.h"
#include "UI/Basic/Style.h"
#include "UI/Basic/ToastView.h"

#include <QAbstractAnimation>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The host is 400 x 300 with its button around the centre, so a centred toast lies over something
// clickable.
class ToastTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        host.resize(400, 300);
        button = new QPushButton(QStringLiteral("Under"), &host);
        button->setGeometry(150, 130, 100, 40);
        host.show();
    }

    QWidget host;
    QPushButton* button = nullptr;
};

// A view without an opacity effect counts as fully opaque, so this works before a fade has begun
// as well as during one.
double opacityOf(QWidget& view)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// Looks the animation up by object name among the view's descendants. The reference is good only
// while the view lives.
QAbstractAnimation& animation(QWidget& view, const char* name)
{
    auto* found = view.findChild<QAbstractAnimation*>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return *found;
}

// `processEvents()` leaves `deleteLater()` requests waiting when no event loop runs, as in a test,
// so the deferred deletes are sent explicitly.
void flush()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ToastTest, ACentredBoxOverTheWholeHostThatTheMouseGoesThrough)
{
    QPointer<ToastView> toast = makeToast(host, QStringLiteral("Undo Move"));
    EXPECT_EQ(toast->geometry(), host.rect());
    const QFontMetricsF metrics(DefaultStyle::shared().font());
    EXPECT_EQ(toast->labelSize(),
              QSizeF(metrics.horizontalAdvance(QStringLiteral("Undo Move")), metrics.height()));
    const QRectF box = toast->boxRect();
    // The box adds 20 to the label's width and 10 to its height, that is 10 at each side and 5
    // above and below once centred.
    EXPECT_EQ(box.size(), toast->labelSize() + QSizeF(20, 10));
    EXPECT_EQ(box.center(), QPointF(200, 150));
    EXPECT_EQ(host.childAt(200, 150), button); // the click lands under the toast
    tarnix::test::saveScreenshot(tarnix::test::screenArea(host), QStringLiteral("toast"));
}

// A message wider than its host wraps so the box stays inside it, between words, and a word
// longer than a line (a path) across lines; nothing of it is lost. A host too low for all the
// lines shows the first ones, the last ending in an ellipsis.
TEST_F(ToastTest, AMessageWiderThanTheHostWrapsInsideIt)
{
    // The run of 60 letters has no space to break at, which forces a break inside a word.
    const QString path = QStringLiteral("/home/someone/") + QString(60, QLatin1Char('p'));
    const QString message =
        QStringLiteral("Could not list the folder “%1”: Permission denied").arg(path);
    struct Case {
        const char* what;
        QSize size;
        bool whole;
    };
    for (const Case& c :
         {Case{"narrow", {180, 300}, true}, Case{"narrow and low", {180, 60}, false}}) {
        SCOPED_TRACE(c.what);
        host.resize(c.size);
        QPointer<ToastView> toast = makeToast(host, message);
        const QRectF box = toast->boxRect();
        EXPECT_TRUE(QRectF(host.rect()).contains(box))
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        EXPECT_EQ(box.center(), QPointF(c.size.width() / 2.0, c.size.height() / 2.0));
        const QStringList lines = toast->lines();
        EXPECT_GT(lines.size(), 1);
        // Joined with nothing between them, the pieces of a split path meet again. A break may
        // swallow the space it falls on, so the comparison below takes the spaces out of both
        // sides.
        const QString shown = lines.join(QString());
        if (c.whole) {
            EXPECT_EQ(shown.split(u' ', Qt::SkipEmptyParts).join(QString()),
                      QString(message).remove(u' '));
        } else {
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
        }
    }
}

TEST_F(ToastTest, StaysOneSecondFadesOneSecondThenRemovesItself)
{
    QPointer<ToastView> first = makeToast(host, QStringLiteral("One"));
    QPointer<ToastView> second = makeToast(host, QStringLiteral("Two"));
    QAbstractAnimation& fade = animation(*first, "hide animation");
    // The animation covers both phases in 2000 ms: at 900 the toast is still opaque, and at 1500
    // it is 500 ms into the one-second fade, so its opacity is 1 - 500/1000 = 0.5.
    fade.setCurrentTime(900);
    EXPECT_EQ(opacityOf(*first), 1.0);
    fade.setCurrentTime(1500);
    EXPECT_NEAR(opacityOf(*first), 0.5, 0.01);
    // Reaching the end makes the toast ask for its deletion. `fade` is its child and goes with it,
    // so it must not be used after the flush.
    fade.setCurrentTime(2000);
    flush();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull()); // each toast on its own schedule
    EXPECT_EQ(opacityOf(*second), 1.0);
}

TEST_F(ToastTest, TheActivityOverlayDimsTheHostAndFadesQuickly)
{
    QPointer<ActivityView> overlay = makeToastActivity(host);
    EXPECT_EQ(overlay->geometry(), host.rect());
    // A square of 100 centred in the host: (400 - 100) / 2 = 150 and (300 - 100) / 2 = 100.
    EXPECT_EQ(overlay->indicatorRect(), QRect(150, 100, 100, 100));
    EXPECT_EQ(opacityOf(*overlay), 0.0);
    // The overlay starts transparent and takes 100 ms to appear, so 50 is halfway.
    animation(*overlay, "show animation").setCurrentTime(50);
    EXPECT_NEAR(opacityOf(*overlay), 0.5, 0.01);
    animation(*overlay, "show animation").setCurrentTime(100);
    tarnix::test::saveScreenshot(tarnix::test::screenArea(host), QStringLiteral("activity"));

    hideToastActivity(host);
    QAbstractAnimation& fade = animation(*overlay, "hide animation");
    EXPECT_EQ(fade.totalDuration(), 100);
    fade.setCurrentTime(100);
    flush();
    EXPECT_TRUE(overlay.isNull());
    hideToastActivity(host); // already gone: nothing
}

// With two overlays up, one hide call reaches the second alone. The hide animation exists only
// once hiding has been asked for, so its absence proves that the first overlay was left as it was.
TEST_F(ToastTest, OnlyTheLastOverlayIsRememberedAndHideWithoutOneDoesNothing)
{
    hideToastActivity(host);
    QPointer<ActivityView> first = makeToastActivity(host);
    QPointer<ActivityView> second = makeToastActivity(host);
    hideToastActivity(host);
    EXPECT_FALSE(first->findChild<QAbstractAnimation*>(QStringLiteral("hide animation")));
    animation(*second, "hide animation").setCurrentTime(100);
    flush();
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(first.isNull());
}

} // namespace
