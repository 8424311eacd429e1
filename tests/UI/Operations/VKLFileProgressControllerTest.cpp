/*
 * Exercises the progress window through its own widgets: the fixed layout, the title cut in the
 * middle, the stop button, close requests and dismiss. Subclasses override onCancelClicked to
 * count stops or to end the work, and a recording presenter catches the alert that follows
 * dismiss. A close request acts as a stop and leaves the window open unless that stop closes it,
 * while closeWindow closes it without a further stop. dismiss may come from another thread; the
 * closing and the alert follow later, on the event loop.
 */
#include "UI/Operations/VKLFileProgressController.h"

#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Operations/VKLMiddleElidedLabel.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <thread>

namespace tarnix::test {
namespace {

// Counts stops but ends nothing, so the window stays open and the button and a close request can
// be counted one after the other.
class CountingProgress final : public VKLFileProgressController {
public:
    void onCancelClicked() override { ++stops; }
    int stops = 0;
};

// Notes whether the progress window was still shown when each alert came.
class WindowWatchingAlerts final : public RecordingAlertPresenter {
public:
    void showMessage(const platform::AlertMessage& message,
                     std::function<void()> dismissed) override
    {
        // Noted before the message is recorded, so it is the state at the moment the alert came. A
        // destroyed window reads as null and counts as not shown.
        windowShownAtAlert.push_back(window && window->isVisible());
        RecordingAlertPresenter::showMessage(message, std::move(dismissed));
    }
    QPointer<QWidget> window;
    std::vector<bool> windowShownAtAlert;
};

// A stop that ends the work at once, as the archive sheet's does.
class EndingProgress final : public VKLFileProgressController {
public:
    void onCancelClicked() override
    {
        ++stops;
        closeWindow();
    }
    int stops = 0;
};

class VKLFileProgressControllerTest : public TarnixTest {};

TEST_F(VKLFileProgressControllerTest, AStripWithoutCloseButtonOrTitle)
{
    VKLFileProgressController controller;
    controller.show();
    EXPECT_EQ(controller.size(), QSize(400, 70));
    EXPECT_EQ(controller.minimumSize(), controller.maximumSize());
    EXPECT_FALSE(controller.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(controller.windowTitle().isEmpty());
    EXPECT_EQ(controller.iconImageView()->geometry(), QRect(10, 26, 36, 36));
    EXPECT_EQ(controller.titleLabel()->width(), 324);
    // A range of 0 to 0 would turn a QProgressBar into a busy indicator, so the maximum has to lie
    // above the minimum from the start.
    EXPECT_TRUE(controller.progressIndicator()->maximum() >
                controller.progressIndicator()->minimum());
    EXPECT_FALSE(controller.cancelButton()->icon().isNull());
    // QRect::right() is left + width - 1, so a margin of 5 pixels in the 400-pixel strip gives
    // 394.
    EXPECT_EQ(controller.cancelButton()->geometry().right(), 400 - 5 - 1);

    // The 200 fillers are far too wide for the 324-pixel label, so the middle gives way to an
    // ellipsis, U+2026, and both ends stay readable.
    const QString title = "Compressing " + QString(200, 'x') + " the end.zip";
    controller.titleLabel()->setText(title);
    const QString shown = controller.titleLabel()->shownText();
    EXPECT_TRUE(shown.startsWith("Compressing ")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("the end.zip")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));

    controller.iconImageView()->setPixmap(
        controller.style()->standardIcon(QStyle::SP_DirIcon).pixmap(36, 36));
    controller.progressIndicator()->setRange(0, 100);
    controller.progressIndicator()->setValue(40);
    saveScreenshot(screenArea(controller, 20), "progress_strip");
}

TEST_F(VKLFileProgressControllerTest, TheBaseStopDoesNothingAndACloseRequestActsAsStop)
{
    {
        VKLFileProgressController base;
        base.show();
        QTest::mouseClick(base.cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(base.isVisible());
    }
    CountingProgress controller;
    controller.show();
    QTest::mouseClick(controller.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(controller.stops, 1);
    // The request raises the count to 2, but the window stays because this stop ended nothing.
    // closeWindow then hides it and leaves the count at 2.
    controller.close();
    EXPECT_EQ(controller.stops, 2);
    EXPECT_TRUE(controller.isVisible());
    controller.closeWindow();
    EXPECT_EQ(controller.stops, 2);
    EXPECT_FALSE(controller.isVisible());
}

// A close request whose stop ends the work closes the window: it is not refused while the window
// closes itself from inside the request.
TEST_F(VKLFileProgressControllerTest, ACloseRequestThatEndsTheWorkClosesTheWindow)
{
    EndingProgress controller;
    controller.show();
    EXPECT_TRUE(controller.close());
    EXPECT_EQ(controller.stops, 1);
    EXPECT_FALSE(controller.isVisible());
}

TEST_F(VKLFileProgressControllerTest, DismissFromAWorkerClosesTheWindowBeforeTheAlert)
{
    auto& alerts = installFake<WindowWatchingAlerts>();
    CountingProgress controller;
    controller.show();
    alerts.window = &controller;
    std::thread worker([&] { controller.dismiss("The archive could not be written."); });
    // The interface thread is blocked here, so dismiss must not wait for it or neither would go
    // on. As no events have run by then, the window is still visible after the join.
    worker.join();
    EXPECT_TRUE(controller.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.messages.empty(); }));
    EXPECT_FALSE(controller.isVisible());
    // A single entry, false: one alert came, and the window was already hidden by then.
    EXPECT_EQ(alerts.windowShownAtAlert, std::vector<bool>{false});
    EXPECT_EQ(alerts.messages.front().text, "The archive could not be written.");
    EXPECT_EQ(alerts.messages.front().style, platform::AlertStyle::Informational);
    EXPECT_EQ(alerts.messages.front().buttonTitle, "OK");
    EXPECT_TRUE(alerts.messages.front().informativeText.isEmpty());
    EXPECT_EQ(controller.stops, 0);
}

TEST_F(VKLFileProgressControllerTest, TheAlertComesAlsoWhenTheControllerIsGoneAndForAnEmptyText)
{
    auto& alerts = installFake<RecordingAlertPresenter>();
    auto controller = std::make_unique<VKLFileProgressController>();
    controller->show();
    controller->dismiss(QString());
    // Destroyed before any event is run, so the pending alert must carry its text itself and not
    // reach back to the controller.
    controller.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.messages.empty(); }));
    EXPECT_TRUE(alerts.messages.front().text.isEmpty());
}

} // namespace
} // namespace tarnix::test
