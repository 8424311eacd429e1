#include "Platform/Files/MetadataQuery.h"

#include "Platform/Files/FileName.h"
#include "Support/QStringPrinter.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Files/TagIndex.h"
#include "Support/TarnixTest.h"

#include <QSignalSpy>
#include <QTest>
#include <sys/xattr.h>

namespace {

using platform::MetadataPredicate;
using platform::MetadataQuery;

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

} // namespace
