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

double opacityOf(QWidget& view)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

QAbstractAnimation& animation(QWidget& view, const char* name)
{
    auto* found = view.findChild<QAbstractAnimation*>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return *found;
}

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
    EXPECT_EQ(box.size(), toast->labelSize() + QSizeF(20, 10));
    EXPECT_EQ(box.center(), QPointF(200, 150));
    EXPECT_EQ(host.childAt(200, 150), button); // the click lands under the toast
    tarnix::test::saveScreenshot(tarnix::test::screenArea(host), QStringLiteral("toast"));
}

TEST_F(ToastTest, ALongMessageGrowsBeyondTheHostOnOneLine)
{
    const QString message(200, QLatin1Char('m'));
    QPointer<ToastView> toast = makeToast(host, message);
    EXPECT_GT(toast->boxRect().width(), host.width());
    EXPECT_EQ(toast->boxRect().center().x(), 200);
    EXPECT_EQ(toast->labelSize().height(), QFontMetricsF(DefaultStyle::shared().font()).height());
}

TEST_F(ToastTest, StaysOneSecondFadesOneSecondThenRemovesItself)
{
    QPointer<ToastView> first = makeToast(host, QStringLiteral("One"));
    QPointer<ToastView> second = makeToast(host, QStringLiteral("Two"));
    QAbstractAnimation& fade = animation(*first, "hide animation");
    fade.setCurrentTime(900);
    EXPECT_EQ(opacityOf(*first), 1.0);
    fade.setCurrentTime(1500);
    EXPECT_NEAR(opacityOf(*first), 0.5, 0.01);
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
    EXPECT_EQ(overlay->indicatorRect(), QRect(150, 100, 100, 100));
    EXPECT_EQ(opacityOf(*overlay), 0.0);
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
