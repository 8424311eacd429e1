/*
 * Follows requests to open or show paths from their sources to the window code. Launch arguments
 * are turned into absolute paths, a batch gathers requests and hands them over after a delay, the
 * D-Bus service feeds reveals into that batch, and a second launch passes its paths to the running
 * instance. The batch runs on a fake clock, so tests move time by hand, while the bus and the
 * instance channel are real and need the event loop to turn. The activation token travels through
 * the process environment, which tests therefore clear around its use.
 */
#include "App/VKLFileManagerService.h"
#include "App/VKLLaunchArguments.h"
#include "App/VKLOpenRequestBatch.h"
#include "Core/VKLConf.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/MainThread.h"
#include "Support/EventDrain.h"
#include "Support/LogCapture.h"
#include "Support/TarnixTest.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>

namespace {

// Runs scheduled work when the test moves its clock past the work's time.
struct FakeScheduler {
    struct Entry {
        int due;
        std::function<void()> work;
    };
    int now = 0;
    std::vector<Entry> entries;

    VKLOpenRequestBatch::Scheduler scheduler()
    {
        // The closure keeps a pointer to this object, so the scheduler must stay in place and
        // outlive whoever holds the closure.
        return [this](int delay, std::function<void()> work) {
            entries.push_back({now + delay, std::move(work)});
        };
    }
    void advanceTo(int time)
    {
        // Loops by index and rereads the size because work may schedule more work, which can
        // reallocate the vector. Due entries run in the order they were added, not by due time.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].due <= time && entries[i].work) {
                // The clock stands at the entry's own time while it runs. Work due at 100 that
                // asks for a delay of 50 is thus due at 150, and still runs in this pass when
                // advancing to 1000.
                now = entries[i].due;
                // The function is moved out before the call, so it runs once and does not sit in
                // the vector if that grows meanwhile.
                std::exchange(entries[i].work, nullptr)();
            }
        }
        now = time;
    }
};

// One call of the batch's callback, recorded as it came.
struct HandOver {
    QStringList paths;
    bool foldersAsRoots;
};

class VKLOpenRequestsTest : public tarnix::test::TarnixTest {
protected:
    // Declared before the batch, which uses both the clock and the list: members are built in this
    // order and destroyed in reverse.
    FakeScheduler clock;
    std::vector<HandOver> handed;
    VKLOpenRequestBatch batch{clock.scheduler(), [this](const QStringList& paths, bool roots) {
                                  handed.push_back({paths, roots});
                              }};
};

TEST_F(VKLOpenRequestsTest, LaunchArgumentsBecomeAbsolutePaths)
{
    const struct {
        QByteArray argument;
        QString expected; // empty: left out
    } cases[] = {
        {"Docs/a.txt", QStringLiteral("/work/here/Docs/a.txt")},
        {"../up", QStringLiteral("/work/up")},
        {"/abs//x/", QStringLiteral("/abs/x")},
        {"file:///home/u/My%20Files", QStringLiteral("/home/u/My Files")},
        {"file://localhost/etc", QStringLiteral("/etc")},
        {"notes:1", QStringLiteral("/work/here/notes:1")},
        {"sftp://host/x", QString()},
        {"file://otherhost/x", QString()},
        {"--verbose", QString()},
    };
    for (const auto& c : cases) {
        tarnix::test::LogCapture log;
        // Relative names are joined to the given folder and tidied, so "../up" becomes /work/up. A
        // colon alone makes no URL, hence "notes:1" is a file name. File URLs count without a host
        // or with localhost; other hosts, other schemes and options are left out.
        const QStringList paths = launchPaths({c.argument}, QStringLiteral("/work/here"));
        if (c.expected.isEmpty())
            EXPECT_TRUE(paths.isEmpty()) << c.argument.constData();
        else
            EXPECT_EQ(paths, QStringList{c.expected}) << c.argument.constData();
    }
    // Percent-escaped bytes that are not UTF-8 name the same file, byte for byte.
    const QStringList odd = launchPaths({"file:///tmp/caf%E9"}, QStringLiteral("/"));
    ASSERT_EQ(odd.size(), 1);
    EXPECT_EQ(platform::encodeFileName(odd.first()), QByteArray("/tmp/caf\xe9"));
    // After "--" a leading dash is a name.
    EXPECT_EQ(launchPaths({"--", "-x"}, QStringLiteral("/w")),
              QStringList{QStringLiteral("/w/-x")});
}

TEST_F(VKLOpenRequestsTest, RequestsCloseTogetherGoOverOnce)
{
    batch.openFiles({QStringLiteral("/x/a"), QStringLiteral("/x/b")});
    // Still inside the wait begun at 0, so the second request joins the first, and /x/b, named in
    // both, is handed over once.
    clock.advanceTo(50);
    batch.openFiles({QStringLiteral("/x/b")});
    clock.advanceTo(1000);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].paths, (QStringList{QStringLiteral("/x/a"), QStringLiteral("/x/b")}));
    // Holds with the folder setting untouched; setting it to 1 in a later test turns the flag off.
    EXPECT_TRUE(handed[0].foldersAsRoots);
}

// "tarnix B A" shows B first: the batch keeps the order the paths came in.
TEST_F(VKLOpenRequestsTest, RequestsKeepTheOrderTheyCameIn)
{
    batch.openFiles(
        {QStringLiteral("/x/zeta"), QStringLiteral("/x/alpha"), QStringLiteral("/x/m")});
    batch.openFiles({QStringLiteral("/x/alpha"), QStringLiteral("/x/beta")});
    clock.advanceTo(1000);
    ASSERT_EQ(handed.size(), 1u);
    // The second request's alpha is already waiting and keeps its earlier place; beta goes to the
    // end.
    EXPECT_EQ(handed[0].paths, (QStringList{QStringLiteral("/x/zeta"), QStringLiteral("/x/alpha"),
                                            QStringLiteral("/x/m"), QStringLiteral("/x/beta")}));
}

TEST_F(VKLOpenRequestsTest, RequestsFarApartGoOverApart)
{
    VKLConf::openFolderDisplayMode().set(1);
    batch.openFiles({QStringLiteral("/x/a")});
    // By 300 the first request has been handed over, so the next one starts a batch of its own.
    // Together with the joining at 50, this bounds the wait from both sides.
    clock.advanceTo(300);
    batch.openFiles({QStringLiteral("/x/b")});
    clock.advanceTo(1000);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].paths, QStringList{QStringLiteral("/x/a")});
    EXPECT_EQ(handed[1].paths, QStringList{QStringLiteral("/x/b")});
    EXPECT_FALSE(handed[1].foldersAsRoots);
}

TEST_F(VKLOpenRequestsTest, RevealsAreNotCoalesced)
{
    // The same path twice in one reveal stays twice, and an equal second reveal makes its own
    // handover. Both are due at exactly 100, hence the checks at 99 and 100.
    batch.reveal({QStringLiteral("/x/a"), QStringLiteral("/x/a")});
    batch.reveal({QStringLiteral("/x/a")});
    clock.advanceTo(99);
    EXPECT_TRUE(handed.empty());
    clock.advanceTo(100);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].paths.size(), 2);
}

// A session bus of the test's own, so nothing reaches the desktop's bus.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // With --nofork the daemon stays this process's child, so the destructor can end it;
        // --print-address makes it write its address to standard output.
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                 QStringLiteral("--print-address")});
        if (!m_process.waitForStarted(3000))
            return;
        // Waits for a whole line, since output may arrive in pieces. The loop also ends when
        // nothing comes for three seconds or the daemon exits. On the failures above the address
        // stays empty, which the fixture takes as "no bus".
        while (!m_process.canReadLine() && m_process.waitForReadyRead(3000)) {
        }
        address = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Connections are registered by name for the whole process, so they are dropped here,
        // before their daemon goes away.
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_process.kill();
        // QProcess warns when it is destroyed with its process still running.
        m_process.waitForFinished(3000);
    }
    QDBusConnection connect(const QString& name)
    {
        // Each name gets a separate connection, so "ours" and "caller" are two clients to the bus
        // although they share a process.
        m_names.append(name);
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    QProcess m_process;
    QStringList m_names;
};

class VKLFileManagerServiceTest : public VKLOpenRequestsTest {
protected:
    void SetUp() override
    {
        VKLOpenRequestsTest::SetUp();
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not available";
    }

    bool call(QDBusConnection& connection, const QString& method, const QStringList& uris,
              const QString& startupId = {})
    {
        // A plain message: an interface object would introspect the service with a blocking
        // call, which this thread (the service's own) could not answer.
        QDBusMessage message = QDBusMessage::createMethodCall(
            VKLFileManagerService::serviceName(), VKLFileManagerService::objectPath(),
            VKLFileManagerService::serviceName(), method);
        // The arguments are the URI list followed by the startup id, which is sent even when
        // empty.
        message << uris << startupId;
        QDBusPendingCallWatcher watcher(connection.asyncCall(message));
        // Turns the event loop while waiting, which is what lets the service on this thread
        // answer. A timeout and an error reply both count as failure.
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 5000))
            return false;
        return !watcher.isError();
    }

    // The connections asked for, and how many of them on the main thread.
    struct Connects {
        // Atomic because the connect function may run on a worker thread.
        std::atomic<int> all{0};
        std::atomic<int> onMainThread{0};
    };
    static std::function<QDBusConnection()> counted(QDBusConnection connection, Connects& count)
    {
        // Copies of a QDBusConnection refer to the same connection, but the counters are held by
        // reference and must outlive the service.
        return [connection, &count] {
            ++count.all;
            count.onMainThread += platform::isMainThread() ? 1 : 0;
            return connection;
        };
    }

    PrivateBus bus;
};

TEST_F(VKLFileManagerServiceTest, ServesTheThreeMethodsWithFileUrisOnly)
{
    QDBusConnection ours = bus.connect(QStringLiteral("ours"));
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));
    // Captured by reference, so changing it later changes the service's answer at its next update.
    bool viewer = true;
    VKLFileManagerService service(ours, batch, [&] { return viewer; });
    ASSERT_TRUE(service.update());

    tarnix::test::LogCapture log;
    // The https address is left out with one log message, while the folder beside it still goes
    // through and the call succeeds.
    ASSERT_TRUE(call(caller, QStringLiteral("ShowFolders"),
                     {QStringLiteral("file:///x/Docs"), QStringLiteral("https://example.org/")}));
    ASSERT_TRUE(call(caller, QStringLiteral("ShowItems"), {QStringLiteral("file:///x/a.txt")}));
    ASSERT_TRUE(
        call(caller, QStringLiteral("ShowItemProperties"), {QStringLiteral("file:///x/b.txt")}));
    EXPECT_EQ(log.texts(QStringLiteral("tarnix.app")).size(), 1);
    clock.advanceTo(1000);
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[0].paths, QStringList{QStringLiteral("/x/Docs")});
    EXPECT_EQ(handed[1].paths, QStringList{QStringLiteral("/x/a.txt")});
    EXPECT_EQ(handed[2].paths, QStringList{QStringLiteral("/x/b.txt")});

    // No longer the folder viewer: the name is given up.
    viewer = false;
    // update asks the viewer question again and returns whether the name is held afterwards.
    EXPECT_FALSE(service.update());
    EXPECT_FALSE(caller.interface()->isServiceRegistered(VKLFileManagerService::serviceName()));
}

// On Wayland a window may take the focus only with the token the desktop gave the caller.
TEST_F(VKLFileManagerServiceTest, TheCallersStartupIdBringsTheWindowForward)
{
    QDBusConnection ours = bus.connect(QStringLiteral("ours"));
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));
    VKLFileManagerService service(ours, batch, [] { return true; });
    ASSERT_TRUE(service.update());
    // A token inherited from the desktop could otherwise hide a call that set none.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    const struct {
        const char* method;
        QString startupId;
        QByteArray token; // what the next activation uses
    } cases[] = {
        {"ShowFolders", QStringLiteral("kwin-12_TIME34"), "kwin-12_TIME34"},
        {"ShowItems", QStringLiteral("gnome-shell/tarnix/99"), "gnome-shell/tarnix/99"},
        // Not a token: another process's text never reaches the environment.
        {"ShowItems", QStringLiteral("a b\nc"), "gnome-shell/tarnix/99"},
        {"ShowFolders", QString(1000, u'x'), "gnome-shell/tarnix/99"},
    };
    // The order of the cases matters: the two refused texts, one with a space and a line break and
    // one of 1000 characters, must leave the token of the case before them.
    for (const auto& c : cases) {
        ASSERT_TRUE(call(caller, QString::fromLatin1(c.method), {QStringLiteral("file:///x/a")},
                         c.startupId));
        EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), c.token) << c.startupId.left(20).toStdString();
    }
    // The environment is shared by the whole process, so the token would reach later tests.
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

TEST_F(VKLFileManagerServiceTest, NotTheFolderViewerOwnsNothingAndNeverConnects)
{
    QDBusConnection ours = bus.connect(QStringLiteral("ours"));
    int connects = 0;
    // The connection is passed as a function, so it need not be made until wanted. With the viewer
    // answer false, update must return without calling it.
    VKLFileManagerService service(
        [&] {
            ++connects;
            return ours;
        },
        batch, [] { return false; });
    EXPECT_FALSE(service.update());
    EXPECT_EQ(connects, 0);
    EXPECT_FALSE(ours.interface()->isServiceRegistered(VKLFileManagerService::serviceName()));
}

TEST_F(VKLFileManagerServiceTest, AnAnswerFoundInTheBackgroundTakesTheNameOnTheMainThread)
{
    QDBusConnection ours = bus.connect(QStringLiteral("ours"));
    // Starts as true, so the false expected below proves that the question was asked, and on
    // another thread.
    std::atomic<bool> askedOnMainThread{true};
    Connects connects;
    VKLFileManagerService service(counted(ours, connects), batch, [&] {
        askedOnMainThread = platform::isMainThread();
        return true;
    });
    service.updateInBackground();
    // The main thread has to turn its event loop here for the worker's result to reach it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.ownsName(); }, 5000));
    EXPECT_FALSE(askedOnMainThread);
    // The bus's round trip is the worker's too, and made once.
    EXPECT_EQ(connects.all, 1);
    EXPECT_EQ(connects.onMainThread, 0);
    EXPECT_TRUE(ours.interface()->isServiceRegistered(VKLFileManagerService::serviceName()));
}

TEST_F(VKLFileManagerServiceTest, TakenNameIsLeftAlone)
{
    QDBusConnection other = bus.connect(QStringLiteral("other"));
    ASSERT_TRUE(other.registerService(VKLFileManagerService::serviceName()));
    QDBusConnection ours = bus.connect(QStringLiteral("ours"));
    tarnix::test::LogCapture log;
    VKLFileManagerService service(ours, batch, [] { return true; });
    EXPECT_FALSE(service.update());
    EXPECT_EQ(log.texts(QStringLiteral("tarnix.app")).size(), 1);
    // Compares the owner's unique bus name, which shows that the name was not taken over from the
    // other connection.
    EXPECT_EQ(ours.interface()->serviceOwner(VKLFileManagerService::serviceName()).value(),
              other.baseService());
}

} // namespace

#include "App/VKLPasteboardWatch.h"
#include "App/VKLSingleInstance.h"
#include "Core/VKLDataCenter.h"
#include "Platform/Desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <future>

namespace {

// A second launch hands over its paths and its activation token; the running instance puts the
// token in place before it opens or brings forward a window, where Qt's Wayland platform
// reads it.
TEST_F(VKLOpenRequestsTest, ASecondLaunchHandsItsPathsAndTokenToTheFirst)
{
    const QString socket = path(QStringLiteral("run/instance"));
    VKLSingleInstance first(socket);
    QList<QStringList> opened;
    QList<QByteArray> tokens;
    // The token is read inside the callback, not after it, to prove that it is already in place
    // when paths are opened.
    first.onOpenPaths = [&](const QStringList& paths) {
        opened.append(paths);
        tokens.append(qgetenv("XDG_ACTIVATION_TOKEN"));
    };
    // Called in place of onOpenPaths when a launch brings no paths.
    first.onReopen = [&] { tokens.append(qgetenv("XDG_ACTIVATION_TOKEN")); };
    qunsetenv("XDG_ACTIVATION_TOKEN");
    ASSERT_EQ(first.start({}), VKLSingleInstance::Role::First);

    const auto launch = [&](const QStringList& paths, const QString& token) {
        // The second instance runs on its own thread because start waits for the first, which
        // answers from this thread's event loop.
        auto role = std::async(std::launch::async, [&] {
            VKLSingleInstance second(socket);
            return second.start(paths, token);
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return role.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            5000));
        return role.get();
    };
    EXPECT_EQ(launch({QStringLiteral("/x/Docs")}, QStringLiteral("kwin-3_TIME9")),
              VKLSingleInstance::Role::HandedOver);
    // HandedOver tells that the launch was passed on, not that the callback has run, so the test
    // waits for its effect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 1; }, 2000));
    qunsetenv("XDG_ACTIVATION_TOKEN"); // the window's activation spends it
    EXPECT_EQ(launch({}, QStringLiteral("gnome-shell/tarnix/5")),
              VKLSingleInstance::Role::HandedOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 2; }, 2000));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    // A launch without a token, and one whose token is no token, leave the environment alone.
    EXPECT_EQ(launch({QStringLiteral("/x/b")}, {}), VKLSingleInstance::Role::HandedOver);
    EXPECT_EQ(launch({QStringLiteral("/x/c")}, QStringLiteral("a b")),
              VKLSingleInstance::Role::HandedOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 4; }, 2000));
    // Four launches but three lists: the one without paths went to onReopen and left just a token.
    // The last two tokens are empty because the variable was unset and stayed so.
    EXPECT_EQ(opened, (QList<QStringList>{{"/x/Docs"}, {"/x/b"}, {"/x/c"}}));
    EXPECT_EQ(tokens, (QList<QByteArray>{"kwin-3_TIME9", "gnome-shell/tarnix/5", "", ""}));
}

TEST_F(VKLOpenRequestsTest, AnOpenRuntimeFolderGivesNoChannel)
{
    makeDir(path(QStringLiteral("shared")));
    // Mode 0705: others may list and enter the folder but not write to it, and that is already
    // enough for start to refuse the channel and log one message.
    QFile::setPermissions(path(QStringLiteral("shared")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    tarnix::test::LogCapture log;
    VKLSingleInstance instance(path(QStringLiteral("shared/instance")));
    EXPECT_EQ(instance.start({}), VKLSingleInstance::Role::NoChannel);
    EXPECT_EQ(log.texts(QStringLiteral("tarnix.app")).size(), 1);
}

// Files cut before the watch starts are known from its start; another program's copy ends the
// cut.
TEST_F(VKLOpenRequestsTest, ClipboardChangesReachTheCutFiles)
{
    const QString cut = path(QStringLiteral("cut.txt"));
    // The cut is placed on the clipboard before the watch exists, so no change signal will
    // announce it. The file itself is not created: its path is all that is compared.
    platform::Clipboard::general().writeFileUrls({QUrl::fromLocalFile(cut)}, true);
    const auto cutFiles = [] { return VKLDataCenter::shared().cuttingFiles(); };
    VKLPasteboardWatch watch;
    EXPECT_TRUE(QTest::qWaitFor([&] { return cutFiles() == QSet<QString>{cut}; }, 2000));
    // Writing text through Qt's clipboard replaces the file list as another program's copy would,
    // and the cut set must then become empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cutFiles().isEmpty(); }, 2000));
}

} // namespace
