/*
 * Drives the status item and the feedback window directly and checks what clicks and changed
 * settings bring about. The first test gives the item its tray probe and callbacks as lambdas over
 * local variables, so it can change the probe's answer and read back what the item reported. The
 * second installs fakes for the desktop, clipboard and usage reporter before the window is shown,
 * then reads the effects of the buttons from them.
 */
#include "App/VKLShellSettings.h"
#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingSystemDesktop.h"
#include "Support/RecordingUsageReporter.h"
#include "Support/TarnixTest.h"
#include "UI/App/VKLAppStatusItem.h"
#include "UI/App/VKLFeedbackWindowController.h"

#include <QMenu>
#include <QPushButton>

namespace {

class VKLShellWindowsTest : public tarnix::test::TarnixTest {};

TEST_F(VKLShellWindowsTest, StatusItemFollowsTheSettingAndTheTray)
{
    bool tray = true;
    // The probe captures tray by reference, so assigning tray later changes the answer without
    // building a new item.
    VKLAppStatusItem item([&] { return tray; });
    item.setupStatusItem(VKLConf::appStatusbarEntry().value()); // on by default
    EXPECT_TRUE(item.isShown());
    VKLConf::appStatusbarEntry().set(false);
    // No second setupStatusItem call comes before the check, so the item has to hide in answer to
    // the setting change itself.
    Q_EMIT VKLSettingsChanges::shared().appStatusbarEntryChanged();
    EXPECT_FALSE(item.isShown());
    tray = false;
    // The argument asks for the icon while the probe reports no tray; the probe has to win.
    item.setupStatusItem(true);
    EXPECT_FALSE(item.isShown());

    std::optional<QPoint> clicked;
    item.onClicked = [&](QPoint at) { clicked = at; };
    item.click();
    EXPECT_TRUE(clicked); // at the pointer: Qt does not know where an icon is here

    QList<VKLAppMenus::Item> chosen;
    item.menuItems = [] {
        return VKLAppMenus::dockMenu({"Work"}, [](const QString&) { return false; });
    };
    item.onMenuItem = [&](const VKLAppMenus::Item& entry) { chosen.append(entry); };
    item.fillMenu();
    const auto actions = item.menu()->actions();
    // One workspace name gives three entries: the name, a separator and the new workspace entry,
    // hence index 2 below.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Work"));
    EXPECT_TRUE(actions[1]->isSeparator());
    actions[2]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].kind, VKLAppMenus::Item::Kind::NewWorkspace);
}

TEST_F(VKLShellWindowsTest, FeedbackWindowRowsAndButtons)
{
    auto& desktop = tarnix::test::installFake<tarnix::test::RecordingSystemDesktop>();
    auto clipboard = std::make_unique<tarnix::test::FakeClipboard>();
    // Taken before the move below empties the unique_ptr; it can be used only while the fake stays
    // installed.
    auto* board = clipboard.get();
    platform::Clipboard::setGeneral(std::move(clipboard));
    auto& reporter = tarnix::test::installRecordingReporter();
    // Nothing to offer until a row has its setting.
    EXPECT_FALSE(VKLFeedbackWindowController::hasChannels());
    VKLShellSettings::feedbackChatGroup().set(QStringLiteral("12345"));
    EXPECT_TRUE(VKLFeedbackWindowController::hasChannels());
    VKLShellSettings::feedbackChannelLink().set(QStringLiteral("https://t.example/tarnix"));

    VKLFeedbackWindowController::show();
    auto* controller = VKLFeedbackWindowController::instance();
    ASSERT_NE(controller, nullptr);
    QWidget* window = controller->window();
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // isVisibleTo asks whether the button would show along with the window, so the window need not
    // be on screen yet.
    EXPECT_TRUE(controller->groupButton()->isVisibleTo(window));
    EXPECT_FALSE(controller->mailButton()->isVisibleTo(window)); // no support address set

    // A different text goes in first, so reading 12345 afterwards proves that the button wrote it.
    board->writeText(QStringLiteral("before"));
    controller->groupButton()->click();
    EXPECT_EQ(board->string(QStringLiteral("text/plain")), QStringLiteral("12345"));
    controller->channelButton()->click();
    ASSERT_EQ(desktop.openedUrls.size(), 1);
    EXPECT_EQ(desktop.openedUrls.first(), QUrl(QStringLiteral("https://t.example/tarnix")));

    // A second showing is the same window and reports its own screen view first.
    const auto before = reporter.screenNames().count(QStringLiteral("VKLFeedbackWindowController"));
    VKLFeedbackWindowController::show();
    EXPECT_EQ(VKLFeedbackWindowController::instance(), controller);
    EXPECT_GE(reporter.screenNames().count(QStringLiteral("VKLFeedbackWindowController")),
              before + 1);
}

} // namespace
