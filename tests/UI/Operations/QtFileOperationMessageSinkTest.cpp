/*
 * Checks where the sink sends its two kinds of message. Alerts go to the installed alert
 * presenter, here a recording fake, which shows the text, style and button title passed on. Toasts
 * become ToastView children of the window that a finder callback returns.
 */
#include "UI/Operations/QtFileOperationMessageSink.h"

#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/ToastView.h"

#include <QWidget>

namespace tarnix::test {
namespace {

class QtFileOperationMessageSinkTest : public TarnixTest {};

TEST_F(QtFileOperationMessageSinkTest, AlertsGoToTheAlertPresenterInTheirStyle)
{
    auto& alerts = installFake<RecordingAlertPresenter>();
    QtFileOperationMessageSink sink;
    sink.showAlert("Could not copy “a”.", VKLAlertStyle::informational);
    sink.showAlert("Could not rename “b”.", VKLAlertStyle::critical);
    ASSERT_EQ(alerts.messages.size(), 2u);
    EXPECT_EQ(alerts.messages[0].text, "Could not copy “a”.");
    EXPECT_EQ(alerts.messages[0].style, platform::AlertStyle::Informational);
    EXPECT_EQ(alerts.messages[0].buttonTitle, "OK");
    EXPECT_EQ(alerts.messages[1].style, platform::AlertStyle::Critical);
}

TEST_F(QtFileOperationMessageSinkTest, ToastsShowOnTheWorkspaceWindowOrNowhere)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    QWidget* shown = nullptr;
    // The finder holds shown by reference and is asked again for the second toast, so setting the
    // pointer later redirects the same sink. While it returns null the toast is dropped.
    QtFileOperationMessageSink sink([&] { return shown; });
    sink.showToast("Nothing to undo");
    EXPECT_TRUE(window.findChildren<ToastView*>().isEmpty());
    shown = &window;
    sink.showToast("Nothing to undo");
    EXPECT_EQ(window.findChildren<ToastView*>().size(), 1);
    // Without an active application window the default finder drops it.
    window.hide();
    QtFileOperationMessageSink().showToast("Nothing to redo");
    EXPECT_EQ(window.findChildren<ToastView*>().size(), 1);
}

} // namespace
} // namespace tarnix::test
