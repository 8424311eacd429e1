#include "Platform/Files/MetadataQuery.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/TagIndex.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"
#include "Support/WorkerGate.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/xattr.h>
#include <future>
#include <thread>

namespace {

using platform::MetadataPredicate;
using platform::MetadataQuery;
using platform::MetadataWalker;

bool setTags(const QString& path, const QByteArray& value)
{
    const QByteArray native = platform::encodeFileName(path);
    if (value.isEmpty())
        return ::removexattr(native.constData(), "user.xdg.tags") == 0;
    return ::setxattr(native.constData(), "user.xdg.tags", value.constData(), size_t(value.size()),
                      0) == 0;
}

QSet<QString> setOf(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

class MetadataQueryTest : public tarnix::test::TarnixTest {
protected:
    // docs/a.txt (Red), docs/b.TXT (Blue,Red), docs/plain.txt, .cache/c.txt (Red, in a hidden
    // folder), docs/link -> a.txt.
    void makeFixture()
    {
        writeFile(home() + "/docs/a.txt");
        writeFile(home() + "/docs/b.TXT");
        writeFile(home() + "/docs/plain.txt");
        writeFile(home() + "/.cache/c.txt");
        if (!setTags(home() + "/docs/a.txt", "Red"))
            GTEST_SKIP() << "the test folder's file system keeps no user extended attributes";
        ASSERT_TRUE(setTags(home() + "/docs/b.TXT", "Blue,Red"));
        ASSERT_TRUE(setTags(home() + "/.cache/c.txt", "Red"));
        ASSERT_EQ(::symlink("a.txt", platform::encodeFileName(home() + "/docs/link").constData()),
                  0);
    }

    // Starts the query and waits until it has gathered.
    void gather(MetadataQuery& query, MetadataPredicate predicate)
    {
        QSignalSpy finished(&query, &MetadataQuery::didFinishGathering);
        query.setPredicate(predicate);
        query.setSearchScopes({home()});
        ASSERT_TRUE(query.startQuery());
        EXPECT_TRUE(query.isGathering());
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_FALSE(query.isGathering());
    }
};

TEST_F(MetadataQueryTest, GathersByTagOrNameOutsideHiddenFoldersAndWithoutFollowingLinks)
{
    makeFixture();
    if (IsSkipped())
        return;
    const struct {
        MetadataPredicate predicate;
        QSet<QString> expected;
    } cases[] = {
        {{std::nullopt, "Red"}, {"docs/a.txt", "docs/b.TXT"}},
        {{std::nullopt, "Blue"}, {"docs/b.TXT"}},
        {{"*.txt", std::nullopt}, {"docs/a.txt", "docs/b.TXT", "docs/plain.txt"}},
        {{"*.txt", "Blue"}, {"docs/b.TXT"}},
        {{"a*", "Green"}, {}},
    };
    for (const auto& test : cases) {
        MetadataQuery query;
        gather(query, test.predicate);
        QSet<QString> expected;
        for (const QString& relative : test.expected)
            expected.insert(home() + "/" + relative);
        EXPECT_EQ(setOf(query.results()), expected)
            << test.predicate.namePattern.value_or("-").toStdString() << " "
            << test.predicate.tag.value_or("-").toStdString();
    }
    // The walk recorded what it found for the next query.
    EXPECT_EQ(setOf(platform::TagIndex::shared().paths()),
              (QSet<QString>{home() + "/docs/a.txt", home() + "/docs/b.TXT"}));
}

// A name query started again after a stop begins from the results it had: what went meanwhile
// goes, what came is added.
TEST_F(MetadataQueryTest, ANameQueryStartedAgainDropsWhatWentMeanwhile)
{
    writeFile(home() + "/docs/first.txt");
    writeFile(home() + "/docs/second.txt");
    MetadataQuery query;
    query.setRefreshInterval(0);
    gather(query, {QStringLiteral("*.txt"), std::nullopt});
    EXPECT_EQ(setOf(query.results()),
              (QSet<QString>{home() + "/docs/first.txt", home() + "/docs/second.txt"}));
    query.stopQuery();
    ASSERT_TRUE(QFile::remove(home() + "/docs/first.txt"));
    writeFile(home() + "/docs/third.txt");
    gather(query, {QStringLiteral("*.txt"), std::nullopt});
    EXPECT_EQ(setOf(query.results()),
              (QSet<QString>{home() + "/docs/second.txt", home() + "/docs/third.txt"}));
}

TEST_F(MetadataQueryTest, IndexedPathsAreFoundWhereTheWalkDoesNotGo)
{
    makeFixture();
    if (IsSkipped())
        return;
    platform::TagIndex::shared().update(home() + "/.cache/c.txt", true);
    platform::TagIndex::shared().update(home() + "/gone.txt", true);
    platform::resetSharedInstances(); // read back from the file
    MetadataQuery query;
    gather(query, {std::nullopt, "Red"});
    EXPECT_EQ(setOf(query.results()), (QSet<QString>{home() + "/docs/a.txt", home() + "/docs/b.TXT",
                                                     home() + "/.cache/c.txt"}));
    EXPECT_FALSE(platform::TagIndex::shared().paths().contains(home() + "/gone.txt"));
}

TEST_F(MetadataQueryTest, StaysLiveAfterGathering)
{
    makeFixture();
    if (IsSkipped())
        return;
    MetadataQuery query;
    gather(query, {std::nullopt, "Red"});
    QSignalSpy updated(&query, &MetadataQuery::didUpdate);

    // Changes the program makes are rechecked at once.
    ASSERT_TRUE(setTags(home() + "/docs/plain.txt", "Red"));
    ASSERT_TRUE(setTags(home() + "/docs/a.txt", ""));
    query.recheck({home() + "/docs/plain.txt", home() + "/docs/a.txt"});
    EXPECT_EQ(updated.size(), 1);
    EXPECT_EQ(setOf(query.results()),
              (QSet<QString>{home() + "/docs/b.TXT", home() + "/docs/plain.txt"}));

    // What another program tags is found by the next walk.
    writeFile(home() + "/docs/later.txt");
    ASSERT_TRUE(setTags(home() + "/docs/later.txt", "Red"));
    query.setRefreshInterval(20);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return query.results().contains(home() + "/docs/later.txt"); }, 10000));
    EXPECT_GE(updated.size(), 2);

    query.stopQuery();
    ASSERT_TRUE(setTags(home() + "/docs/b.TXT", ""));
    query.recheck({home() + "/docs/b.TXT"});
    EXPECT_TRUE(query.results().contains(home() + "/docs/b.TXT")); // stopped: no change
}

// Holds every walk when it enters a folder whose path ends with `suffix`, until the gate opens.
// The threads of this process; a walk runs on a thread of its own.
qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

class HeldWalks {
public:
    explicit HeldWalks(const QByteArray& suffix)
    {
        auto gate = m_gate;
        MetadataWalker::setFolderHookForTesting(std::make_shared<const MetadataWalker::FolderHook>(
            [gate, suffix](const QByteArray& folder) {
                if (folder.endsWith(suffix))
                    gate->block();
            }));
    }
    ~HeldWalks()
    {
        MetadataWalker::setFolderHookForTesting(nullptr);
        m_gate->open();
    }
    tarnix::test::WorkerGate& gate() { return *m_gate; }

private:
    std::shared_ptr<tarnix::test::WorkerGate> m_gate = std::make_shared<tarnix::test::WorkerGate>();
};

TEST_F(MetadataQueryTest, ResultsArriveWhileTheWalkRunsAndIndexedPathsCountOutsideTheHome)
{
    makeFixture();
    if (IsSkipped())
        return;
    writeFile(home() + "/later/z.txt");
    ASSERT_TRUE(setTags(home() + "/later/z.txt", "Red"));
    writeFile(path("outside/o.txt"));
    ASSERT_TRUE(setTags(path("outside/o.txt"), "Red"));
    platform::TagIndex::shared().update(path("outside/o.txt"), true);

    HeldWalks held("/later");
    MetadataQuery query;
    QSignalSpy progress(&query, &MetadataQuery::gatheringProgress);
    QSignalSpy finished(&query, &MetadataQuery::didFinishGathering);
    query.setPredicate(MetadataPredicate{std::nullopt, "Red"});
    query.setSearchScopes({home()});
    ASSERT_TRUE(query.startQuery());
    ASSERT_TRUE(held.gate().waitUntilReached());
    // The indexed path comes at once; what the walk found before it was held is shown too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return query.results().contains(path("outside/o.txt")); }));
    EXPECT_TRUE(query.isGathering());
    EXPECT_GE(progress.size(), 1);
    held.gate().open();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(setOf(query.results()),
              (QSet<QString>{home() + "/docs/a.txt", home() + "/docs/b.TXT",
                             home() + "/later/z.txt", path("outside/o.txt")}));

    // The program's own change of a file outside the home is followed as well.
    ASSERT_TRUE(setTags(path("outside/o.txt"), "Blue"));
    query.recheck({path("outside/o.txt")});
    EXPECT_FALSE(query.results().contains(path("outside/o.txt")));
    ASSERT_TRUE(setTags(path("outside/o.txt"), "Red"));
    query.recheck({path("outside/o.txt")});
    EXPECT_TRUE(query.results().contains(path("outside/o.txt")));
    // A path outside that the index does not know is not taken.
    writeFile(path("outside/p.txt"));
    ASSERT_TRUE(setTags(path("outside/p.txt"), "Red"));
    query.recheck({path("outside/p.txt")});
    EXPECT_FALSE(query.results().contains(path("outside/p.txt")));
}

// A name query's first walk appends its batches as they come; a path the program rechecks
// while the walk runs, and which the walk then finds as well, is a result once.
TEST_F(MetadataQueryTest, APathRecheckedWhileTheFirstWalkRunsIsAResultOnce)
{
    writeFile(home() + "/early/n1.txt");
    writeFile(home() + "/later/n2.txt");
    HeldWalks held("/later");
    MetadataQuery query;
    QSignalSpy finished(&query, &MetadataQuery::didFinishGathering);
    query.setPredicate(MetadataPredicate{"n*.txt", std::nullopt});
    query.setSearchScopes({home()});
    ASSERT_TRUE(query.startQuery());
    ASSERT_TRUE(held.gate().waitUntilReached());
    query.recheck({home() + "/later/n2.txt"});
    EXPECT_EQ(query.results().count(home() + "/later/n2.txt"), 1);
    held.gate().open();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(query.results().size(), 2);
    EXPECT_EQ(setOf(query.results()),
              (QSet<QString>{home() + "/early/n1.txt", home() + "/later/n2.txt"}));
}

// A walk stuck in a hung file system must never hold up the main thread.
TEST_F(MetadataQueryTest, StoppingOrDroppingAQueryNeverWaitsForItsWalk)
{
    writeFile(home() + "/stuck/a.txt");
    writeFile(home() + "/b.txt");
    HeldWalks held("/stuck");
    const qsizetype threadsBefore = threadCount();
    std::promise<void> stopped;
    std::atomic_bool freedByTimer{false};
    // Should stopping wait for the walk, this frees it after a while so the test can fail.
    std::thread watchdog([&, done = stopped.get_future()] {
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            freedByTimer = true;
            held.gate().open();
        }
    });
    {
        auto query = std::make_unique<MetadataQuery>();
        query->setPredicate(MetadataPredicate{"*.txt", std::nullopt});
        query->setSearchScopes({home()});
        ASSERT_TRUE(query->startQuery());
        ASSERT_TRUE(held.gate().waitUntilReached());
        query->stopQuery();
        EXPECT_FALSE(query->isGathering());
        // A new walk does not wait for the old one either.
        ASSERT_TRUE(query->startQuery());
        query.reset();
    }
    stopped.set_value();
    watchdog.join();
    EXPECT_FALSE(freedByTimer);
    held.gate().open();
    // The abandoned walks end on their own; their late results reach nobody.
    EXPECT_TRUE(QTest::qWaitFor([&] { return threadCount() <= threadsBefore; }, 10000));
}

TEST_F(MetadataQueryTest, TagsLongerThanAPageAreRead)
{
    QTemporaryDir memory(QStringLiteral("/dev/shm/tarnix-tags-XXXXXX"));
    ASSERT_TRUE(memory.isValid());
    const QString file = memory.filePath("many-tags");
    writeFile(file);
    QStringList names;
    QByteArray value;
    for (int i = 0; i < 500; ++i) {
        names << QStringLiteral("Tag %1").arg(i, 4, 10, QLatin1Char('0'));
        value += names.last().toUtf8() + ',';
    }
    ASSERT_GT(value.size(), 4096);
    if (!setTags(file, value))
        GTEST_SKIP() << "no file system here keeps an attribute this long";
    EXPECT_EQ(MetadataQuery::tagsOf(file), names);
}

// Network and FUSE mounts below a scope are never entered (not even looked at), and the walk
// keeps no record of the untagged items it passes.
TEST_F(MetadataQueryTest, TheWalkStaysOutOfRemoteMountsAndRemembersOnlyTaggedItems)
{
    for (const char* folder : {"share", "nfs", "local"})
        writeFile(home() + "/" + folder + "/x.txt");
    writeFile(home() + "/top.txt");
    const QByteArray native = platform::encodeFileName(home());
    const QByteArray mountTable = "27 1 254:0 / / rw - ext4 /dev/vda rw\n"
                                  "40 27 0:50 / " +
                                  native +
                                  "/share rw - fuse.sshfs u@h:/ rw\n"
                                  "41 27 0:51 / " +
                                  native +
                                  "/nfs rw - nfs4 server:/x rw\n"
                                  "42 27 0:52 / " +
                                  native + "/local rw - ext4 /dev/vdb rw\n";
    const std::atomic_bool cancel{false};
    QStringList delivered;
    MetadataWalker walker(
        {"*.txt", std::nullopt}, cancel,
        [&](const platform::MetadataHits& batch) { delivered += batch.paths; }, mountTable);
    walker.walkScope(home());
    walker.flush();
    EXPECT_EQ(setOf(delivered), (QSet<QString>{home() + "/top.txt", home() + "/local/x.txt"}));
    EXPECT_EQ(walker.found, setOf(delivered));

    MetadataWalker tags(
        {std::nullopt, "Red"}, cancel, [](const platform::MetadataHits&) {}, mountTable);
    tags.checkKnown({home() + "/gone.txt"});
    tags.walkScope(home());
    EXPECT_TRUE(tags.tagged.isEmpty());
    EXPECT_EQ(tags.untaggedKnown, QSet<QString>{home() + "/gone.txt"});
}

} // namespace
