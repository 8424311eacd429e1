/*
 * Runs the hotkey page against a fake shortcut portal on a private session bus and checks the
 * label that reports what the desktop bound. Shortcuts registered with the hotkey manager reach
 * the portal through a monitor on a named client connection, and the outcome comes back as label
 * text. Those answers arrive through the event loop, so the tests wait for text instead of reading
 * it at once. The portal can appear before or after the page opens.
 */
#include "UI/Preferences/VKLDesktopShortcutsView.h"

#include "App/VKLGlobalShortcutMonitor.h"
#include "App/VKLHotkeyManager.h"
#include "Core/VKLDataCenter.h"
#include "Platform/Desktop/PortalShortcutMonitor.h"
#include "Support/FakeShortcutPortal.h"
#include "Support/SessionBus.h"
#include "Support/TarnixTest.h"
#include "UI/Preferences/VKLHotkeySettingsView.h"

#include <QDBusConnection>
#include <QTest>

namespace {

using tarnix::test::FakeShortcutPortal;

// The Hotkeys page against a desktop portal on a bus of the test's own.
class VKLDesktopShortcutsViewTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        const QString error = m_bus.start();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown(), where
        // page and portal are then null and resetting them does nothing.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        portal = std::make_unique<FakeShortcutPortal>(m_bus.address());
        VKLDataCenter::shared().start();
    }
    void TearDown() override
    {
        // Users go before what they use: the page, then the shared objects, then the portal, and
        // last the client connection. The bus is a member, so it outlives them all.
        page.reset();
        platform::resetSharedInstances();
        portal.reset();
        // connectToBus() hands back an existing connection when the name is in use, so a
        // connection left here would tie the next test to this test's bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("preferences-portal-client"));
    }

    void openPage()
    {
        const auto client = QDBusConnection::connectToBus(
            m_bus.address(), QStringLiteral("preferences-portal-client"));
        // Set before load() and before the page is built, so that both work with the monitor on
        // this test's bus.
        VKLGlobalShortcutMonitor::setShared(VKLGlobalShortcutMonitor::onDesktop(
            std::make_unique<platform::PortalShortcutMonitor>(client)));
        VKLHotkeyManager::shared().load();
        page = std::make_unique<VKLHotkeySettingsView>();
        page->reload();
        page->show();
        label = page->findChild<QLabel*>(QStringLiteral("desktopShortcuts"));
        ASSERT_TRUE(label);
    }
    // Keeps the event loop running for up to ten seconds and returns as soon as the text is there.
    // A hidden label does not count, whatever its text.
    bool shows(const QString& text) const
    {
        return QTest::qWaitFor([&] { return label->isVisible() && label->text().contains(text); },
                               10000);
    }

    std::unique_ptr<FakeShortcutPortal> portal;
    std::unique_ptr<VKLHotkeySettingsView> page;
    // Belongs to the page, so it is valid only while the page lives.
    QLabel* label = nullptr;

private:
    SessionBus m_bus;
};

TEST_F(VKLDesktopShortcutsViewTest, ShowsWhatTheDesktopBoundAndWhatItRefused)
{
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData({}, "Work"));
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData({}, "Play"));
    // Both answers are set up before anything is bound.
    portal->replacedTriggers[QStringLiteral("activate-workspaces")] = QStringLiteral("Super+W");
    portal->refused.insert(QStringLiteral("workspace-Play"));
    ASSERT_TRUE(portal->appear());
    openPage();
    ASSERT_TRUE(
        VKLHotkeyManager::shared().registerWorkspaceShortcut("Work", "ctrl+option+1", true));
    ASSERT_TRUE(
        VKLHotkeyManager::shared().registerWorkspaceShortcut("Play", "ctrl+option+2", true));

    EXPECT_TRUE(shows(QStringLiteral("Activate Workspaces: Super+W")));
    // Here ctrl stands for the Meta key and option for Alt, so "ctrl+option+1" shows as ALT+LOGO+1
    // once bound, while the refused "ctrl+option+2" is written Alt+Meta+2.
    EXPECT_TRUE(shows(QStringLiteral("Open the workspace “Work”: ALT+LOGO+1")));
    EXPECT_TRUE(shows(QStringLiteral(
        "Open the workspace “Play”: refused by the desktop (asked for Alt+Meta+2)")));
    // Refused there, the shortcut is still the workspace's setting.
    EXPECT_EQ(VKLHotkeyManager::shared().storedWorkspaceHotkey("Play"),
              VKLHotkey("ctrl+option+2").displayString());

    // The desktop's settings give the workspace another trigger.
    portal->changeTrigger(QStringLiteral("workspace-Work"), QStringLiteral("Ctrl+F1"));
    // The label follows the change with no reload() of the page.
    EXPECT_TRUE(shows(QStringLiteral("Open the workspace “Work”: Ctrl+F1")));

    // A workspace renamed is bound again under its new name.
    ASSERT_TRUE(VKLDataCenter::shared().renameSpace("Work", "Job"));
    // The new name starts from the workspace's own setting again, so the desktop's Ctrl+F1 is not
    // carried over.
    EXPECT_TRUE(shows(QStringLiteral("Open the workspace “Job”: ALT+LOGO+1")));
    // Needs no wait, as the line above has already waited for the new text.
    EXPECT_FALSE(label->text().contains(QStringLiteral("“Work”")));
}

TEST_F(VKLDesktopShortcutsViewTest, SaysInOneLineWhenNoPortalOffersThem)
{
    // The portal has not appeared yet, so the page opens with none to ask.
    openPage();
    EXPECT_TRUE(shows(QStringLiteral("This desktop offers no system-wide shortcuts")));
    EXPECT_EQ(label->text().count(u'\n'), 0);

    // A portal that starts later is taken up; one that quits is said again.
    ASSERT_TRUE(portal->appear());
    EXPECT_TRUE(shows(QStringLiteral("Activate Workspaces:")));
    portal->vanish();
    EXPECT_TRUE(shows(QStringLiteral("This desktop offers no system-wide shortcuts")));
}

} // namespace
