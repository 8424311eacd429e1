
/*
 * Checks the helpers that pick unused file names, reduce a selection of paths to its outermost
 * ones, find a common parent and run a helper program for its output. Most tests are tables: a row
 * gives the input and the exact answer, and the failure message prints the row's input. The naming
 * tests work on real files in the test's own folder, the path tests on strings alone, and the last
 * test starts real system programs.
 */
#include "Core/FreeNames.h"
#include "Core/HelperProcess.h"
#include "Core/PathSelection.h"
#include "Platform/FileTestHelpers.h"
#include "Support/TarnixTest.h"

#include <QSet>
#include <memory>

namespace {

class VKLUtilsTest : public tarnix::test::TarnixTest {};

TEST_F(VKLUtilsTest, UniqueNameNumbersTheNameBesideWhatExists)
{
    // Items ending in "/" are made as folders; "@" names a dangling link.
    const struct {
        QStringList existing;
        QString asked;
        // A number at the end is either a counter or part of the name. "Chapter 5.txt" alone
        // becomes "Chapter 5 2.txt", but with "Chapter 2.txt" beside it the answer is "Chapter
        // 3.txt", the first free number from 2 up. "0" and "01" are not taken as counters. The
        // number goes before the last extension, and a folder such as "things.zzqx" keeps its
        // whole name in front of it.
        QString expected;
    } cases[] = {
        {{}, "report.txt", "report.txt"},
        {{"report.txt"}, "report.txt", "report 2.txt"},
        {{"report.txt", "report 2.txt"}, "report.txt", "report 3.txt"},
        {{"report 2.txt", "report 3.txt"}, "report 2.txt", "report 4.txt"},
        {{"Chapter 5.txt"}, "Chapter 5.txt", "Chapter 5 2.txt"},
        {{"Chapter 5.txt", "Chapter 2.txt"}, "Chapter 5.txt", "Chapter 3.txt"},
        {{"a 0.txt"}, "a 0.txt", "a 0 2.txt"},
        {{"a 01.txt"}, "a 01.txt", "a 01 2.txt"},
        {{"archive.tar.gz"}, "archive.tar.gz", "archive.tar 2.gz"},
        {{"untitled folder/"}, "untitled folder", "untitled folder 2"},
        {{"untitled folder/"}, "untitled folder/", "untitled folder 2"},
        {{"Backup.zip/"}, "Backup.zip", "Backup 2.zip"},
        {{"things.zzqx/"}, "things.zzqx", "things.zzqx 2"},
        {{"old.files/notes"}, "old.files/notes", "old.files/notes 2"},
        {{".profile"}, ".profile", " 2.profile"},
        {{"@gone.txt"}, "gone.txt", "gone 2.txt"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new folder per row, since a file left by an earlier row would take a name and shift
        // the expected number.
        const QString folder = path(QStringLiteral("d%1").arg(++n));
        makeDir(folder);
        for (const QString& item : c.existing) {
            if (item.endsWith('/'))
                makeDir(folder + "/" + item);
            else if (item.startsWith('@'))
                ASSERT_TRUE(tarnix::test::makeLink("nowhere", folder + "/" + item.mid(1)));
            else
                writeFile(folder + "/" + item);
        }
        EXPECT_EQ(uniqueName(folder + "/" + c.asked), folder + "/" + c.expected)
            << qPrintable(c.asked) << " with " << qPrintable(c.existing.join(", "));
    }
}

TEST_F(VKLUtilsTest, UniquePathCountsFromTheNumberGiven)
{
    writeFile(path("x 5.txt"));
    writeFile(path("x 6.txt"));
    // Counting starts at 5 itself: 5 and 6 are taken with ".txt", so 7 is the answer. Without an
    // extension "x 5" is free, because "x 5.txt" is another name.
    EXPECT_EQ(uniquePath(path("x"), QString(".txt"), 5), path("x 7.txt"));
    EXPECT_EQ(uniquePath(path("x"), std::nullopt, 5), path("x 5"));
}

TEST_F(VKLUtilsTest, TopLevelPathsDropWhatLiesInsideAnotherSelectedPath)
{
    const struct {
        QStringList paths;
        // The answer comes sorted, not in the order given: "/b", "/a" gives "/a", "/b". Being
        // inside goes by whole path components, so "/ab" stays beside "/a", and a trailing slash
        // is kept as it was written.
        QStringList expected;
    } cases[] = {
        {{"/a/b", "/a"}, {"/a"}},
        {{"/a", "/ab"}, {"/a", "/ab"}},
        {{"/z/y"}, {"/z/y"}},
        {{"/b", "/a"}, {"/a", "/b"}},
        {{"/a/", "/a/b"}, {"/a/"}},
        {{"/", "/a"}, {"/"}},
        // "/a b" sorts between "/a" and "/a/c", which still lies inside "/a".
        {{"/a/c", "/a b", "/a"}, {"/a", "/a b"}},
        {{"/a/c/d", "/a/c", "/a.txt", "/a"}, {"/a", "/a.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(topLevelPaths(c.paths), c.expected) << qPrintable(c.paths.join(" | "));

    struct Entry {
        QString path;
    };
    using EntryPtr = std::shared_ptr<Entry>;
    const QList<EntryPtr> entries{std::make_shared<Entry>(Entry{"/a/c"}),
                                  std::make_shared<Entry>(Entry{"/b"}),
                                  std::make_shared<Entry>(Entry{"/a"})};
    const auto kept = topLevelEntries(entries, [](const EntryPtr& entry) { return entry->path; });
    // Shared pointers compare by address, so this asks for the same objects back, not equal
    // copies: "/a/c" falls away under "/a", and the rest is ordered by path.
    EXPECT_EQ(kept, (QList<EntryPtr>{entries[2], entries[1]}));
}

TEST_F(VKLUtilsTest, CommonParentPathEndsWithTheLastSharedSlash)
{
    const struct {
        QStringList paths;
        // The shared text is cut after its last slash: "/a/bc" and "/a/bd" share "/a/b", which
        // gives "/a/". A single name without a slash comes back whole.
        QString expected;
    } cases[] = {
        {{"/a/b/c", "/a/b/d"}, "/a/b/"},
        {{"/a/bc", "/a/bd"}, "/a/"},
        {{"/a/b", "/a/b/c"}, "/a/"},
        {{"/x", "y"}, ""},
        {{"/a/b"}, "/a/"},
        {{"name"}, "name"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commonParentPath(c.paths), c.expected) << qPrintable(c.paths.join(" | "));
}

TEST_F(VKLUtilsTest, TemporaryNamesAreFreshAndWithoutDashes)
{
    QSet<QString> names;
    for (int i = 0; i < 100; ++i) {
        const QString name = temporaryName();
        EXPECT_FALSE(name.contains('-'));
        EXPECT_FALSE(name.isEmpty());
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 100);
}

TEST_F(VKLUtilsTest, RunTaskAnswersTheOutputOnlyWhenItIsTextAndInTime)
{
    // The "$HOME; x" argument must come back untouched, which shows that no shell reads the
    // arguments.
    EXPECT_EQ(runTask("/bin/echo", QStringList{"héllo", "$HOME; x"}), QString("héllo $HOME; x\n"));
    // Success without output is an empty string, which differs from the missing answer the next
    // three calls expect.
    EXPECT_EQ(runTask("/bin/true"), QString());
    EXPECT_FALSE(runTask(path("no-such-program")));
    // printf turns \377 into the byte 0xFF, which cannot occur in UTF-8, so the output is not
    // text.
    EXPECT_FALSE(runTask("/usr/bin/printf", QStringList{"\\377"}));
    EXPECT_FALSE(runTask("/bin/sleep", QStringList{"30"}, 50));
}

} // namespace
