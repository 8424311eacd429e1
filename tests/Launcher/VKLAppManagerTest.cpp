#include "Launcher/VKLAppManager.h"

#include "Core/VKLConf.h"
#include "Launcher/VKLDesktopEntryMemoFile.h"
#include "Launcher/VKLLauncherChanges.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Desktop/MimeAssociations.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/XdgFoldersTest.h"
#include "Support/WorkerGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using tarnix::test::WorkerGate;
using tarnix::test::XdgFoldersTest;

class VKLAppManagerTest : public XdgFoldersTest {
protected:
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        QObject::connect(&VKLLauncherChanges::shared(), &VKLLauncherChanges::appIndexUpdated,
                         &m_context, [this] { ++m_scans; });
    }

    QString apps() const { return vendorShare() + "/applications"; }
    VKLAppManager& manager() { return VKLAppManager::shared(); }

    // A scan hands its result over first and writes the cache file after: both are done.
    bool waitForScans(int count)
    {
        if (!QTest::qWaitFor([&] { return m_scans >= count; }, 10000))
            return false;
        manager().waitForCacheFile();
        return true;
    }
    QStringList names()
    {
        QStringList result;
        for (const auto& app : manager().appIndexesCache()->apps)
            result.append(app->name);
        return result;
    }

    // A write replaces the cache file by a new one.
    ino_t cacheInode()
    {
        struct stat facts {};
        ::stat(QFile::encodeName(manager().appIndexesCachePath()).constData(), &facts);
        return facts.st_ino;
    }

    int m_scans = 0;
    QObject m_context;
};

TEST_F(VKLAppManagerTest, LoadScansWritesTheCacheAndAnswersMenus)
{
    writeFile(apps() + "/viewer.desktop",
              application("Viewer", "MimeType=image/png;\nActions=edit;\n[Desktop Action edit]\n"
                                    "Name=Edit Picture\nExec=viewer --edit %f\n"));
    writeFile(apps() + "/painter.desktop", application("Painter", "MimeType=image/*;\n"));
    writeFile(apps() + "/quiet.desktop",
              application("Quiet", "MimeType=image/png;\nNoDisplay=true\n"));
    writeFile(userConfig() + "/mimeapps.list",
              "[Default Applications]\nimage/png=painter.desktop\n");

    manager().load();
    EXPECT_TRUE(manager().isScanning());
    EXPECT_TRUE(
        manager().appIndexesCache()->apps.empty()); // no cache yet: nothing until the scan ends
    ASSERT_TRUE(waitForScans(1));
    EXPECT_TRUE(QFileInfo::exists(manager().appIndexesCachePath()));

    QStringList open;
    for (const auto& app : manager().applicationsForTypes({"image/png"}))
        open.append(app->identifier);
    EXPECT_EQ(open, QStringList({"painter.desktop", "viewer.desktop"}));
    const auto services = manager().servicesForTypes({"image/png"});
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0]->title(), "Edit Picture");
    EXPECT_EQ(manager().service("viewer.desktop/edit"), services[0]);
    EXPECT_EQ(manager().displayName("viewer"), "Viewer");
    EXPECT_TRUE(manager().application("quiet.desktop")); // looked up, never listed
    // The desktop layer's openers now take the index's entries.
    EXPECT_EQ(platform::DesktopEntryIndex::current(), manager().desktopEntries());
    EXPECT_EQ(platform::MimeAssociations().defaultApplication("image/png")->id, "painter.desktop");
}

// gio lists an entry whose Name it cannot read (as "Unnamed"); the menus list it too, under its
// file's name, and never show an application or an action without one.
TEST_F(VKLAppManagerTest, AnApplicationWhoseNameCannotBeReadIsListedUnderItsFileName)
{
    writeFile(apps() + "/org.example.Garbled.desktop",
              "[Desktop Entry]\nType=Application\nName=\xff\xfe\nExec=garbled %F\n"
              "MimeType=image/png;\nActions=edit;\n[Desktop Action edit]\nName=\xe9\n"
              "Exec=garbled --edit %F\n");
    writeFile(apps() + "/nameless.desktop",
              "[Desktop Entry]\nType=Application\nExec=nameless %F\nMimeType=image/png;\n");
    manager().load();
    ASSERT_TRUE(waitForScans(1));
    QStringList shown;
    for (const auto& app : manager().applicationsForTypes({"image/png"}))
        shown.append(app->identifier + " " + app->displayName());
    shown.sort();
    EXPECT_EQ(shown, QStringList({"nameless.desktop nameless",
                                  "org.example.Garbled.desktop org.example.Garbled"}));
    const auto services = manager().servicesForTypes({"image/png"});
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0]->title(), "edit");
}

TEST_F(VKLAppManagerTest, DefaultApplicationsComeFromWhatTheLastScanRead)
{
    // A menu asks once per selected file: no answer may read the mimeapps.list files again.
    writeFile(apps() + "/viewer.desktop", application("Viewer", "MimeType=image/png;\n"));
    writeFile(apps() + "/painter.desktop", application("Painter", "MimeType=image/png;\n"));
    const QString list = userConfig() + "/mimeapps.list";
    writeFile(list, "[Default Applications]\nimage/png=painter.desktop\n");
    manager().load();
    ASSERT_TRUE(waitForScans(1));
    EXPECT_EQ(manager().defaultApplication("image/png"), QStringLiteral("painter.desktop"));

    writeFile(list, "[Default Applications]\nimage/png=viewer.desktop\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager().defaultApplication("image/png"), QStringLiteral("painter.desktop"));
    // The next scan, started by the next menu, reads the change.
    manager().scanIfNeeded();
    ASSERT_TRUE(waitForScans(2));
    EXPECT_EQ(manager().defaultApplication("image/png"), QStringLiteral("viewer.desktop"));
}

TEST_F(VKLAppManagerTest, NoSecondScanWhileOneRunsAndReadersSeeWholeLists)
{
    writeFile(apps() + "/a.desktop", application("A"));
    manager().load();
    ASSERT_TRUE(waitForScans(1));

    writeFile(apps() + "/b.desktop", application("B"));
    QFile::remove(apps() + "/a.desktop");
    WorkerGate gate;
    manager().setScanHook([&gate] { gate.block(); });
    manager().scanIfNeeded();
    ASSERT_TRUE(gate.waitUntilReached());
    manager().scanIfNeeded(); // runs nothing more
    manager().apps({});
    EXPECT_EQ(names(), QStringList({"A"})); // the list from before the scan, whole
    gate.open();
    ASSERT_TRUE(waitForScans(2));
    EXPECT_EQ(names(), QStringList({"B"}));
    // Scans run one after another: a scan the second request had started ends before a later one.
    writeFile(apps() + "/c.desktop", application("C"));
    manager().scanIfNeeded();
    ASSERT_TRUE(waitForScans(3));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_scans, 3);
    EXPECT_EQ(names(), QStringList({"B", "C"}));
}

TEST_F(VKLAppManagerTest, ADamagedCacheIsIgnoredAndRewrittenAnUnchangedOneIsNotWritten)
{
    writeFile(apps() + "/a.desktop", application("A"));
    writeFile(manager().appIndexesCachePath(), "{\"v\":4,\"utm\":1,\"apps\":[{\"fnm\":");
    manager().load();
    EXPECT_TRUE(manager().appIndexesCache()->apps.empty());
    ASSERT_TRUE(waitForScans(1));
    QFile file(manager().appIndexesCachePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    EXPECT_TRUE(VKLAppIndexDataCache::decode(written).has_value());

    // Nothing changed: the file is left as it is (a write would replace it by a new file).
    const auto before = cacheInode();
    manager().scanIfNeeded();
    ASSERT_TRUE(waitForScans(2));
    EXPECT_EQ(cacheInode(), before);
    writeFile(apps() + "/b.desktop", application("B"));
    manager().scanIfNeeded();
    ASSERT_TRUE(waitForScans(3));
    EXPECT_NE(cacheInode(), before);
}

// The JSON cache an earlier version left is whole but of another form: the first run after the
// update lists nothing from it, scans, and puts the current form in its place.
TEST_F(VKLAppManagerTest, ACacheOfAnEarlierVersionIsScannedAgainAndReplaced)
{
    const QString entry = apps() + "/a.desktop";
    writeFile(entry, application("A"));
    writeFile(manager().appIndexesCachePath(),
              R"({"v":4,"utm":1,"apps":[{"fnm":"a.desktop","nm":"Old","id":"a.desktop","v":"",)"
              R"("exts":[],"utis":[],"servs":[],"ubiids":[],"path":")" +
                  QFile::encodeName(entry) + R"(","mmtm":5}]})");
    manager().load();
    EXPECT_TRUE(manager().appIndexesCache()->apps.empty());
    ASSERT_TRUE(waitForScans(1));
    EXPECT_EQ(names(), QStringList({"A"}));
    QFile file(manager().appIndexesCachePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto written = VKLAppIndexDataCache::decode(file.readAll());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->version, VKLAppIndexDataCache::formatVersion);
    ASSERT_EQ(written->apps.size(), 1u);
    EXPECT_EQ(written->apps[0]->name, "A");
}

TEST_F(VKLAppManagerTest, TheManagersEndWaitsForTheCacheFile)
{
    writeFile(apps() + "/a.desktop", application("A"));
    manager().load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scans == 1; }, 10000));
    const QString path = manager().appIndexesCachePath();
    platform::resetSharedInstances(); // as the program's end does, right after the result came
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto written = VKLAppIndexDataCache::decode(file.readAll());
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->apps.size(), 1u);
    EXPECT_EQ(written->apps[0]->name, "A");
}

TEST_F(VKLAppManagerTest, TheNextRunLeavesAnUnchangedCacheAsItIs)
{
    writeFile(apps() + "/a.desktop",
              application("A", "Icon=a\nMimeType=image/png;text/plain;\nActions=edit;\n"
                               "[Desktop Action edit]\nName=Edit\nExec=a --edit %f\n"));
    // Not shown, so not in the file: it must not count as a change either.
    writeFile(apps() + "/quiet.desktop", application("Quiet", "NoDisplay=true\n"));
    manager().load();
    ASSERT_TRUE(waitForScans(1));
    const auto before = cacheInode();
    VKLAppManager next;
    next.load();
    const auto loaded = next.appIndexesCache()->apps;
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_TRUE(waitForScans(2));
    next.waitForCacheFile();
    const auto scanned = next.appIndexesCache()->apps;
    ASSERT_EQ(scanned.size(), 2u);
    EXPECT_EQ(scanned[0], loaded[0]); // the record read back is kept, not replaced
    EXPECT_EQ(cacheInode(), before);
}

TEST_F(VKLAppManagerTest, TheCacheAnswersBeforeTheFirstScanEnds)
{
    writeFile(apps() + "/a.desktop", application("A"));
    manager().load();
    ASSERT_TRUE(waitForScans(1));
    platform::resetSharedInstances();

    // Shared with the hook: a later scan may call it after this test has returned, and it must
    // then find the gate open instead of a dead one.
    const auto gate = std::make_shared<WorkerGate>();
    manager().setScanHook([gate] { gate->block(); });
    manager().load();
    ASSERT_TRUE(gate->waitUntilReached());
    EXPECT_EQ(names(), QStringList({"A"}));
    gate->open();
}

// Sets a file's modification time back, so that only its content tells it changed.
void setModified(const QString& path, const timespec& modified)
{
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec modifiedOf(const QString& path)
{
    struct stat facts {};
    ::stat(QFile::encodeName(path).constData(), &facts);
    return facts.st_mtim;
}

// Two starts: the second parses only the desktop files whose modification time, size or inode
// changed since the first, so a change the facts do not show (a name of the same length,
// the time set back) stays unseen, while a changed, a new and a removed file are seen, in the
// menus and by the openers alike. A memo file that cannot be used has every file read again.
TEST_F(VKLAppManagerTest, TheNextStartParsesOnlyTheDesktopFilesChangedSince)
{
    using Damage = std::function<QByteArray(const QByteArray& written)>;
    const struct Case {
        const char* name;
        Damage damage; // none: the file as the first run wrote it
    } cases[] = {
        {"as written", nullptr},
        {"empty", [](const QByteArray&) { return QByteArray(); }},
        {"cut short", [](const QByteArray& written) { return written.left(written.size() - 3); }},
        {"another version",
         [](const QByteArray& written) {
             QByteArray other = written;
             other[8] = char(VKLDesktopEntryMemoFile::formatVersion + 1);
             return other;
         }},
        {"a count past the end",
         [](const QByteArray& written) {
             QByteArray other = written;
             other[15] = char(0x7f);
             return other;
         }},
    };
    for (const Case& tested : cases) {
        SCOPED_TRACE(tested.name);
        platform::resetSharedInstances();
        QFile::remove(manager().appIndexesCachePath());
        QFile::remove(manager().appEntriesCachePath());
        QDir(apps()).removeRecursively();
        const QString same = apps() + "/same.desktop";
        writeFile(same, application("Same", "MimeType=text/plain;\n"));
        writeFile(apps() + "/changed.desktop", application("Changed"));
        writeFile(apps() + "/gone.desktop", application("Gone"));
        const int before = m_scans;
        manager().load();
        ASSERT_TRUE(waitForScans(before + 1));
        if (tested.damage) {
            QFile file(manager().appEntriesCachePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray written = file.readAll();
            file.close();
            writeFile(manager().appEntriesCachePath(), tested.damage(written));
        }

        const timespec sameTime = modifiedOf(same);
        writeFile(same, application("Emas", "MimeType=text/plain;\n"));
        setModified(same, sameTime);
        writeFile(apps() + "/changed.desktop", application("Changed Later"));
        QFile::remove(apps() + "/gone.desktop");
        writeFile(apps() + "/new.desktop", application("New"));

        VKLAppManager next;
        next.load();
        ASSERT_TRUE(waitForScans(before + 2));
        next.waitForCacheFile();
        QStringList listed;
        for (const auto& app : next.appIndexesCache()->apps)
            listed.append(app->name);
        listed.sort();
        const QString sameName = tested.damage ? "Emas" : "Same";
        QStringList expected{"Changed Later", "New", sameName};
        expected.sort();
        EXPECT_EQ(listed, expected);
        const auto entries = next.desktopEntries();
        ASSERT_TRUE(entries);
        EXPECT_EQ(entries->application("changed.desktop")->name, "Changed Later");
        EXPECT_EQ(entries->application("same.desktop")->name, sameName);
        EXPECT_FALSE(entries->contains("gone.desktop"));
        EXPECT_EQ(platform::DesktopEntryIndex::current(), entries);
        // What the second start read is what the third one starts from.
        const auto kept = VKLDesktopEntryMemoFile::load(next.appEntriesCachePath());
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->size(), 3);
    }
}

TEST_F(VKLAppManagerTest, RemembersOnlyApplicationsOutsideTheFolders)
{
    manager().rememberSelectedApp(apps() + "/sub/inside.desktop");
    manager().rememberSelectedApp(path("elsewhere/tool.desktop"));
    manager().rememberSelectedApp(path("elsewhere/tool.desktop"));
    EXPECT_EQ(VKLConf::cachedSelectedApps().value(), QStringList({path("elsewhere/tool.desktop")}));

    writeFile(path("elsewhere/tool.desktop"), application("Tool"));
    manager().load();
    ASSERT_TRUE(waitForScans(1));
    EXPECT_EQ(names(), QStringList({"Tool"}));
}
