#include "Platform/Files/FolderWatcher.h"

#include "Support/TarnixTest.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>

using platform::FolderWatcher;

namespace {

class FolderWatcherTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        makeDir(path("a"));
        makeDir(path("b"));
        makeDir(path("outside"));
        QObject::connect(&watcher, &FolderWatcher::changed, &watcher,
                         [this](const QString& p) { events << "changed " + relative(p); });
        QObject::connect(&watcher, &FolderWatcher::moved, &watcher,
                         [this](const QString& from, const QString& to) {
                             events << "moved " + relative(from) + " > " + relative(to);
                         });
    }

    QString relative(const QString& p) const { return p.mid(root().size() + 1); }

    bool rename(const QString& from, const QString& to)
    {
        return QFile::rename(path(from), path(to));
    }

    // Waits until `event` has been reported; true when it was.
    bool waitFor(const QString& event)
    {
        return QTest::qWaitFor([&] { return events.contains(event); }, 5000);
    }

    FolderWatcher watcher;
    QStringList events;
};

TEST_F(FolderWatcherTest, ReportsCreationAttributesWritesAndRemoval)
{
    ASSERT_TRUE(watcher.watch(path("a")));
    writeFile(path("a/new.txt"), "x");
    EXPECT_TRUE(waitFor("changed a/new.txt"));
    events.clear();
    ASSERT_EQ(::chmod(QFile::encodeName(path("a/new.txt")).constData(), 0600), 0);
    EXPECT_TRUE(waitFor("changed a/new.txt"));
    events.clear();
    ASSERT_TRUE(QFile::remove(path("a/new.txt")));
    EXPECT_TRUE(waitFor("changed a/new.txt"));
}

TEST_F(FolderWatcherTest, PairsRenamesAndMovesBetweenWatchedFolders)
{
    ASSERT_TRUE(watcher.watch(path("a")));
    ASSERT_TRUE(watcher.watch(path("b")));
    writeFile(path("a/one"));
    ASSERT_TRUE(waitFor("changed a/one"));

    ASSERT_TRUE(rename("a/one", "a/two"));
    EXPECT_TRUE(waitFor("moved a/one > a/two"));
    ASSERT_TRUE(rename("a/two", "b/three"));
    EXPECT_TRUE(waitFor("moved a/two > b/three"));
    EXPECT_FALSE(events.contains("changed a/two"));
    EXPECT_FALSE(events.contains("changed b/three"));
}

TEST_F(FolderWatcherTest, HalvesOfMovesAcrossTheWatchedBorderAreChanges)
{
    ASSERT_TRUE(watcher.watch(path("a")));
    writeFile(path("outside/in"));
    writeFile(path("a/out"));
    ASSERT_TRUE(waitFor("changed a/out"));
    events.clear();

    ASSERT_TRUE(rename("outside/in", "a/in"));
    EXPECT_TRUE(waitFor("changed a/in"));
    ASSERT_TRUE(rename("a/out", "outside/out"));
    EXPECT_TRUE(waitFor("changed a/out"));
    for (const QString& event : events)
        EXPECT_FALSE(event.startsWith("moved")) << event.toStdString();
}

TEST_F(FolderWatcherTest, WatchesAreCountedPerFolder)
{
    ASSERT_TRUE(watcher.watch(path("a")));
    ASSERT_TRUE(watcher.watch(path("a")));
    ASSERT_TRUE(watcher.watch(path("b")));
    watcher.unwatch(path("a"));
    EXPECT_TRUE(watcher.isWatching(path("a")));
    writeFile(path("a/still"));
    EXPECT_TRUE(waitFor("changed a/still"));

    watcher.unwatch(path("a"));
    EXPECT_FALSE(watcher.isWatching(path("a")));
    writeFile(path("a/unseen"));
    writeFile(path("b/sentinel"));
    EXPECT_TRUE(waitFor("changed b/sentinel"));
    EXPECT_FALSE(events.contains("changed a/unseen"));
}

TEST_F(FolderWatcherTest, RefusesMissingFoldersAndForgetsRemovedOnes)
{
    EXPECT_FALSE(watcher.watch(path("missing")));
    writeFile(path("file"));
    EXPECT_FALSE(watcher.watch(path("file")));

    ASSERT_TRUE(watcher.watch(path("b")));
    ASSERT_TRUE(QDir(path("b")).removeRecursively());
    EXPECT_TRUE(waitFor("changed b"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.isWatching(path("b")); }, 5000));
    makeDir(path("b"));
    EXPECT_TRUE(watcher.watch(path("b")));
    writeFile(path("b/again"));
    EXPECT_TRUE(waitFor("changed b/again"));
}

TEST_F(FolderWatcherTest, AnOverflowAsksForAReload)
{
    QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
    ASSERT_TRUE(limitFile.open(QIODevice::ReadOnly));
    const int limit = limitFile.readAll().trimmed().toInt();
    if (limit <= 0 || limit > 200000)
        GTEST_SKIP() << "queue limit " << limit;
    QSignalSpy reload(&watcher, &FolderWatcher::reloadNeeded);
    ASSERT_TRUE(watcher.watch(path("a")));
    // Each new file queues a creation and a finished write; the loop gives the watcher no
    // chance to read, so the queue overflows.
    for (int i = 0; i < limit / 2 + 100; ++i) {
        QFile file(path("a/f") + QString::number(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(reload.wait(10000));
}

} // namespace
