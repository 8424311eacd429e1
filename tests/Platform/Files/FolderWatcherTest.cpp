#include "Platform/Files/FolderWatcher.h"

#include "Support/TarnixTest.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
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

    static int queueLimit()
    {
        QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
        if (!limitFile.open(QIODevice::ReadOnly))
            return -1;
        return limitFile.readAll().trimmed().toInt();
    }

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

// A copy takes its name by exchange with its placeholder: both names stay, each now another
// file. A view told of two moves would follow each name to the other and back; it is told of
// two changes. Folders that trade places are still told as moves, their contents going along.
TEST_F(FolderWatcherTest, FilesThatTradeNamesAreChangesFoldersStayMoves)
{
    ASSERT_TRUE(watcher.watch(path("a")));
    writeFile(path("a/copy"), "new");
    writeFile(path("a/placeholder"));
    makeDir(path("a/one"));
    makeDir(path("a/two"));
    ASSERT_TRUE(waitFor("changed a/two"));
    events.clear();

    const auto exchange = [this](const QString& first, const QString& second) {
        return ::renameat2(AT_FDCWD, QFile::encodeName(path(first)).constData(), AT_FDCWD,
                           QFile::encodeName(path(second)).constData(), RENAME_EXCHANGE) == 0;
    };
    ASSERT_TRUE(exchange("a/copy", "a/placeholder"));
    ASSERT_TRUE(exchange("a/one", "a/two"));
    EXPECT_TRUE(waitFor("moved a/two > a/one"));
    EXPECT_TRUE(events.contains("moved a/one > a/two"));
    EXPECT_TRUE(events.contains("changed a/copy"));
    EXPECT_TRUE(events.contains("changed a/placeholder"));
    for (const QString& event : events)
        EXPECT_FALSE(event.startsWith("moved a/copy") || event.startsWith("moved a/placeholder"))
            << event.toStdString();
}

// A burst of renames, most of them out of the watched folder, the rest within it, read in
// reads that each take many of them: every rename within is still paired with its other half,
// every move out told as a change once its partner is overdue.
TEST_F(FolderWatcherTest, ABurstOfMovesIsPairedWhereTheOtherHalfCame)
{
    constexpr int count = 600;
    for (int i = 0; i < count; ++i)
        writeFile(path("a/f") + QString::number(i));
    ASSERT_TRUE(watcher.watch(path("a")));
    const auto staysInside = [](int i) { return i % 3 == 0; };
    for (int i = 0; i < count; ++i) {
        const QString name = "f" + QString::number(i);
        ASSERT_TRUE(
            rename("a/" + name, (staysInside(i) ? "a/g" + QString::number(i) : "outside/" + name)));
    }
    QStringList expected;
    for (int i = 0; i < count; ++i)
        expected << (staysInside(i) ? QString("moved a/f%1 > a/g%1").arg(i)
                                    : QString("changed a/f%1").arg(i));
    const auto allTold = [&] {
        return std::all_of(expected.cbegin(), expected.cend(),
                           [&](const QString& event) { return events.contains(event); });
    };
    EXPECT_TRUE(QTest::qWaitFor(allTold, 10000));
    for (int i = 0; i < count; i += 3) {
        EXPECT_FALSE(events.contains(QString("changed a/f%1").arg(i))) << i;
        EXPECT_FALSE(events.contains(QString("changed a/g%1").arg(i))) << i;
    }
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

// The kernel's queue holds `max_queued_events`; more than that arrive while the main thread never
// turns, and still each name made or removed is reported after its last change, with no
// overflow.
TEST_F(FolderWatcherTest, ChangesFasterThanTheLoopTurnsAreAllReported)
{
    const int limit = queueLimit();
    if (limit <= 0 || limit > 200000)
        GTEST_SKIP() << "queue limit " << limit;
    QSignalSpy reload(&watcher, &FolderWatcher::reloadNeeded);
    ASSERT_TRUE(watcher.watch(path("a")));
    // Each file queues a creation and a finished write, every third a removal besides.
    const int count = limit / 2 + 100;
    for (int i = 0; i < count; ++i) {
        QFile file(path("a/f") + QString::number(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (int i = 0; i < count; i += 3)
        ASSERT_TRUE(QFile::remove(path("a/f") + QString::number(i)));
    QSet<QString> reported;
    const auto everyNameReported = [&] {
        for (; !events.isEmpty(); events.removeLast())
            reported.insert(events.last());
        return reported.size() >= count;
    };
    EXPECT_TRUE(QTest::qWaitFor(everyNameReported, 20000)) << reported.size() << " names";
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(reported.contains("changed a/f" + QString::number(i))) << i;
    EXPECT_EQ(reload.count(), 0);
}

// Held up long enough, the watcher leaves events in the kernel's queue rather than holding them
// all; once that queue overflows it asks for everything to be read again.
TEST_F(FolderWatcherTest, AnOverflowAsksForAReload)
{
    const int limit = queueLimit();
    if (limit <= 0 || limit > 200000)
        GTEST_SKIP() << "queue limit " << limit;
    FolderWatcher held(nullptr, 64);
    QSignalSpy reload(&held, &FolderWatcher::reloadNeeded);
    ASSERT_TRUE(held.watch(path("a")));
    // The loop never lets the watcher take its reports: two events a file, twice the queue.
    for (int i = 0; i < limit; ++i) {
        QFile file(path("a/f") + QString::number(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(reload.wait(10000));
}

} // namespace
