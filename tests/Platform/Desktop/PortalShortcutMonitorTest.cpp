/*
 * Runs the portal shortcut monitor against a fake portal on a bus started for the test, and checks
 * the notation in which triggers are written. Shortcuts added to the monitor are bound together in
 * a session; the portal's answer appears in status() as an accepted trigger or a refusal for each
 * entry, and a press runs the callback given to add(). The answers arrive over D-Bus, so the tests
 * run the event loop until a state is reached instead of reading it right after a call.
 */
#include "Platform/Desktop/PortalShortcutMonitor.h"

#include "Platform/Runtime/KeyEvent.h"
#include "Support/FakeShortcutPortal.h"
#include "Support/SessionBus.h"
#include "Support/TarnixTest.h"

#include <QDBusConnection>

namespace {

using namespace platform::ModifierFlag;
using platform::GlobalShortcutStatus;
using platform::PortalShortcutMonitor;
using tarnix::test::FakeShortcutPortal;

// Command is written as CTRL, Control as LOGO and Option as ALT, in a fixed order whatever the
// order of the flags. Letters become lower case, signs and special keys take their keysym names,
// and é becomes U00E9 from its code point. No key, or a name such as F1 that is no single
// character, gives an empty trigger.
TEST(PortalTriggerTest, KeysAndModifiersInTheShortcutsNotation)
{
    struct Case {
        QString key;
        quint64 modifiers;
        QString trigger;
    };
    const Case cases[] = {
        {QStringLiteral("A"), Command | Option, QStringLiteral("CTRL+ALT+a")},
        {QStringLiteral("7"), Control, QStringLiteral("LOGO+7")},
        {QStringLiteral("."), Shift | Command, QStringLiteral("CTRL+SHIFT+period")},
        {QStringLiteral("↩"), Option, QStringLiteral("ALT+Return")},
        {QStringLiteral("⇞"), Command, QStringLiteral("CTRL+Prior")},
        {QStringLiteral("é"), Option, QStringLiteral("ALT+U00E9")},
        {QStringLiteral("+"), Command, QStringLiteral("CTRL+plus")},
        {QString(), Command, QString()},
        {QStringLiteral("F1"), Command, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::portalTrigger(c.key, c.modifiers), c.trigger) << c.key.toStdString();
}

// The monitor is null until startMonitor() is called, and the helpers below use it unchecked, so a
// test calls that first. What the portal should answer is set before the shortcuts are added.
class PortalShortcutMonitorTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        const QString error = m_bus.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The portal stays out of the monitor's sight until a test calls appear().
        portal = std::make_unique<FakeShortcutPortal>(m_bus.address());
    }
    void TearDown() override
    {
        // The monitor goes first, while the portal and the connection it talks over still exist;
        // only then is Qt's named connection given up.
        monitor.reset();
        portal.reset();
        QDBusConnection::disconnectFromBus(m_clientName);
    }

    void startMonitor()
    {
        // Qt keeps bus connections by name for the whole process, and a name still in use would
        // return the old connection. The counter therefore runs on across tests: portal-client-1,
        // portal-client-2 and so on.
        static int counter = 0;
        m_clientName = QStringLiteral("portal-client-%1").arg(++counter);
        const QDBusConnection client = QDBusConnection::connectToBus(m_bus.address(), m_clientName);
        ASSERT_TRUE(client.isConnected());
        monitor = std::make_unique<PortalShortcutMonitor>(client);
        monitor->setStatusObserver([this] { ++statusChanges; });
    }

    // Registers a shortcut and names it, which the monitor takes as two calls. The description
    // made here, "Does " and the identifier, is what accepted() and refused() search by. The
    // counter is kept by pointer and must live as long as presses can arrive.
    std::optional<PortalShortcutMonitor::Id> add(const QString& key, quint64 modifiers,
                                                 const QString& identifier, int* presses = nullptr)
    {
        const auto id = monitor->add(key, modifiers, [presses] {
            if (presses)
                ++*presses;
        });
        if (id)
            monitor->describe(*id, identifier, QStringLiteral("Does ") + identifier);
        return id;
    }

    // The count covers all binds since the portal was made, so a second round waits for 2. The
    // call reaching the portal is not enough: the monitor must also have taken in the reply, or
    // the status would still be open.
    bool waitForBind(size_t count)
    {
        return QTest::qWaitFor([&] { return portal->binds().size() >= count && answered(); },
                               10000);
    }
    // An entry neither accepted nor refused is still waiting. With no entries this is true at
    // once.
    bool answered() const
    {
        const GlobalShortcutStatus status = monitor->status();
        return std::all_of(status.entries.begin(), status.entries.end(),
                           [](const auto& e) { return e.accepted || e.refused; });
    }
    // Empty for an unknown description as well as for an entry that is waiting, refused or turned
    // off; refused() tells a refusal apart.
    std::optional<QString> accepted(const QString& description) const
    {
        for (const auto& entry : monitor->status().entries) {
            if (entry.description == description)
                return entry.accepted;
        }
        return std::nullopt;
    }
    bool refused(const QString& description) const
    {
        for (const auto& entry : monitor->status().entries) {
            if (entry.description == description)
                return entry.refused;
        }
        return false;
    }

    std::unique_ptr<FakeShortcutPortal> portal;
    std::unique_ptr<PortalShortcutMonitor> monitor;
    int statusChanges = 0;

private:
    // Declared after the portal and the monitor, so it is destroyed before them; TearDown has to
    // release both first.
    SessionBus m_bus;
    QString m_clientName;
};

TEST_F(PortalShortcutMonitorTest, BindsEveryShortcutOnceWithDescriptionAndTriggerAndRunsItsPress)
{
    ASSERT_TRUE(portal->appear());
    startMonitor();
    int first = 0;
    int second = 0;
    // The event loop does not run between the two adds, so the monitor can gather them into one
    // bind.
    ASSERT_TRUE(add(QStringLiteral("1"), Command | Option, QStringLiteral("workspace-a"), &first));
    ASSERT_TRUE(add(QStringLiteral("W"), Command | Option, QStringLiteral("activate"), &second));
    ASSERT_TRUE(waitForBind(1));

    // Both in one call, in one session, as the desktop lists them to the user.
    ASSERT_EQ(portal->binds().size(), 1u);
    const auto& bound = portal->binds().front().shortcuts;
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound.at(QStringLiteral("workspace-a")).value(QStringLiteral("preferred_trigger")),
              QStringLiteral("CTRL+ALT+1"));
    EXPECT_EQ(bound.at(QStringLiteral("activate")).value(QStringLiteral("description")),
              QStringLiteral("Does activate"));
    EXPECT_EQ(monitor->status().road, GlobalShortcutStatus::Road::Portal);
    EXPECT_EQ(accepted(QStringLiteral("Does workspace-a")), QStringLiteral("CTRL+ALT+1"));

    // Cleared so that the token found below can only come from the press.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    portal->press(QStringLiteral("workspace-a"), QStringLiteral("token-42"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first == 1; }, 10000));
    // Deactivated (the key's release) is no second press.
    portal->press(QStringLiteral("activate"));
    // This press was given no token, so the check of the variable below also shows that it leaves
    // the earlier one in place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second == 1; }, 10000));
    // The first key's release came before the second press, so taking it for a press would have
    // made this 2.
    EXPECT_EQ(first, 1);
    // The window the press opens may take the focus with the desktop's token.
    EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-42"));
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

TEST_F(PortalShortcutMonitorTest, ShowsTheTriggerTheDesktopChoseAndKeepsRefusedShortcuts)
{
    portal->replacedTriggers[QStringLiteral("workspace-a")] = QStringLiteral("Ctrl+Shift+F9");
    portal->refused.insert(QStringLiteral("workspace-b"));
    ASSERT_TRUE(portal->appear());
    startMonitor();
    int pressesB = 0;
    ASSERT_TRUE(add(QStringLiteral("1"), Command, QStringLiteral("workspace-a")));
    // A refused shortcut still gets its registration: the setting stays, as with a key another
    // program holds.
    ASSERT_TRUE(add(QStringLiteral("2"), Command, QStringLiteral("workspace-b"), &pressesB));
    ASSERT_TRUE(waitForBind(1));
    // Command and 1 asked for CTRL+1; the status carries the desktop's own text instead,
    // unchanged.
    EXPECT_EQ(accepted(QStringLiteral("Does workspace-a")), QStringLiteral("Ctrl+Shift+F9"));
    EXPECT_TRUE(refused(QStringLiteral("Does workspace-b")));
    EXPECT_FALSE(accepted(QStringLiteral("Does workspace-b")));

    // The user changes a trigger in the desktop's settings.
    portal->changeTrigger(QStringLiteral("workspace-a"), QStringLiteral("Meta+1"));
    // A changed trigger comes without a new bind, so the wait is for the status and not for a bind
    // count.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return accepted(QStringLiteral("Does workspace-a")) == QStringLiteral("Meta+1"); },
        10000));
}

TEST_F(PortalShortcutMonitorTest, ACancelledDialogOrAFailedSessionRefusesAllAndKeepsThem)
{
    portal->bindResponse = 1; // the user closed the desktop's dialog
    ASSERT_TRUE(portal->appear());
    startMonitor();
    ASSERT_TRUE(add(QStringLiteral("1"), Command, QStringLiteral("workspace-a")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return refused(QStringLiteral("Does workspace-a")); }, 10000));

    portal->bindResponse = 0;
    // With the bind answer back to 0, a refusal from here on comes from the session.
    portal->refuseSessions = true;
    ASSERT_TRUE(add(QStringLiteral("2"), Command, QStringLiteral("workspace-b")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return refused(QStringLiteral("Does workspace-b")); }, 10000));
    EXPECT_TRUE(refused(QStringLiteral("Does workspace-a")));
    // Without a session no bind is sent, so only the cancelled one is counted.
    EXPECT_EQ(portal->binds().size(), 1u);

    // The next change tries again, with everything kept.
    portal->refuseSessions = false;
    ASSERT_TRUE(add(QStringLiteral("3"), Command, QStringLiteral("workspace-c")));
    // The cancelled bind and this one make 2.
    ASSERT_TRUE(waitForBind(2));
    EXPECT_EQ(portal->boundIdentifiers(),
              (QStringList{QStringLiteral("workspace-a"), QStringLiteral("workspace-b"),
                           QStringLiteral("workspace-c")}));
    EXPECT_EQ(accepted(QStringLiteral("Does workspace-a")), QStringLiteral("CTRL+1"));
}

TEST_F(PortalShortcutMonitorTest, ARemovedOrRenamedShortcutIsBoundAgainInAFreshSession)
{
    ASSERT_TRUE(portal->appear());
    startMonitor();
    const auto a = add(QStringLiteral("1"), Command, QStringLiteral("workspace-a"));
    const auto b = add(QStringLiteral("2"), Command, QStringLiteral("workspace-b"));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(waitForBind(1));
    const QString firstSession = portal->binds().front().session;

    monitor->remove(*a);
    // The registration keeps its id and key under the new identifier, so the trigger is still
    // CTRL+2 below.
    monitor->describe(*b, QStringLiteral("workspace-c"), QStringLiteral("Does workspace-c"));
    ASSERT_TRUE(waitForBind(2));
    // The old session's closing is a message of its own and may arrive after the new bind, so it
    // gets its own wait.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return portal->closedSessions().contains(firstSession); }, 10000));
    EXPECT_EQ(portal->boundIdentifiers(), QStringList{QStringLiteral("workspace-c")});
    EXPECT_EQ(portal->openSessions(), QStringList{portal->binds().back().session});
    EXPECT_EQ(accepted(QStringLiteral("Does workspace-c")), QStringLiteral("CTRL+2"));

    // The last one removed: the session goes and nothing is bound.
    monitor->remove(*b);
    // An empty set causes no bind to wait for; the closed session is the only sign.
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal->openSessions().isEmpty(); }, 10000));
    EXPECT_TRUE(monitor->status().entries.empty());
}

TEST_F(PortalShortcutMonitorTest, APortalThatVanishesTurnsThemOffAndOneThatComesBackBindsAgain)
{
    ASSERT_TRUE(portal->appear());
    startMonitor();
    int presses = 0;
    ASSERT_TRUE(add(QStringLiteral("1"), Command, QStringLiteral("workspace-a"), &presses));
    ASSERT_TRUE(waitForBind(1));

    portal->vanish();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return monitor->status().road == GlobalShortcutStatus::Road::None; }, 10000));
    // Turned off is neither accepted nor refused. The entry counts as unanswered again, so the
    // next waitForBind() really waits for the returned portal's reply.
    EXPECT_FALSE(accepted(QStringLiteral("Does workspace-a")));
    EXPECT_FALSE(refused(QStringLiteral("Does workspace-a")));

    ASSERT_TRUE(portal->appear());
    // Nothing was added again: the monitor binds from the registrations it kept, and the 2
    // includes the bind before the portal vanished.
    ASSERT_TRUE(waitForBind(2));
    EXPECT_EQ(monitor->status().road, GlobalShortcutStatus::Road::Portal);
    EXPECT_EQ(accepted(QStringLiteral("Does workspace-a")), QStringLiteral("CTRL+1"));
    // The counter given to the first add still counts, so the callback was kept along with the
    // shortcut.
    portal->press(QStringLiteral("workspace-a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 10000));
}

TEST_F(PortalShortcutMonitorTest, WithoutAPortalShortcutsAreKeptAndTheStatusSaysNone)
{
    startMonitor();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return monitor->status().road == GlobalShortcutStatus::Road::None; }, 10000));
    // The road alone would not show that the observer was told.
    EXPECT_GT(statusChanges, 0);
    EXPECT_TRUE(add(QStringLiteral("1"), Command, QStringLiteral("workspace-a")).has_value());
    // A shortcut without a key is turned down at once and leaves no entry, hence the single entry
    // below.
    EXPECT_FALSE(add(QString(), Command, QStringLiteral("no-key")).has_value());
    ASSERT_EQ(monitor->status().entries.size(), 1u);
    // Refused is kept for a desktop that said no; with no portal there was nobody to ask.
    EXPECT_FALSE(monitor->status().entries.front().refused);
}

} // namespace
