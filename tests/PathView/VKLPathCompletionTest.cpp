/*
 * Follows the completion of a typed path from text to rows. The parser splits the text into a
 * folder and the start of a name, or into a tag query; the filters narrow the candidates by it,
 * and the step and completion functions choose a row and turn it into new text. These work on
 * strings alone, while the subfolder listing reads real folders, in one of several forms and
 * either at once or in the background.
 */
#include "PathView/VKLPathCompletion.h"

#include "Model/VKLParallelSlices.h"
#include "PathView/VKLSubfolderListing.h"
#include "Platform/Runtime/Collation.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A text ending in "/" asks for everything in that folder and has no name; otherwise the part
// after the last "/" is the name, so "/usr/lo" gives "/usr" and "lo". Blanks around the text are
// dropped, "~" stands for home, and a text without a leading "/" is looked up in home. The tag
// prefix counts only in lower case, which makes "Tag:red" a folder name, while the query after it
// is put in lower case.
TEST(VKLPathCompletionTest, ParsesWhatTheTextAsksFor)
{
    struct Case {
        const char* text;
        bool isTags;
        QString folderOrQuery;
        std::optional<QString> name;
    };
    const QString home = "/home/u";
    const std::vector<Case> cases = {
        {"", false, "/home/u/", std::nullopt},
        {"/", false, "/", std::nullopt},
        {"/Us", false, "/", "Us"},
        {"/usr/", false, "/usr/", std::nullopt},
        {"/usr/lo", false, "/usr", "lo"},
        {"  /usr/lo \n", false, "/usr", "lo"},
        {"Documents", false, "/home/u", "Documents"},
        {"~", false, "/home/u/", std::nullopt},
        {"~/Doc", false, "/home/u", "Doc"},
        {"~/Documents/", false, "/home/u/Documents/", std::nullopt},
        {"tag:", true, "", std::nullopt},
        {"tag:ReD", true, "red", std::nullopt},
        {"Tag:red", false, "/home/u", "Tag:red"},
    };
    for (const auto& c : cases) {
        const auto query = VKLPathCompletion::parse(c.text, home);
        EXPECT_EQ(query.isTags, c.isTags) << c.text;
        EXPECT_EQ(c.isTags ? query.tagQuery : query.folder, c.folderOrQuery) << c.text;
        EXPECT_EQ(query.name, c.name) << c.text;
    }
}

// Tags match anywhere in the candidate whatever its case, so "re" also finds "Green". Folders
// match only at the start of their last part, so "DOC" finds "documents" but not "xdoc".
TEST(VKLPathCompletionTest, FiltersTagsAndFolders)
{
    const QStringList tags = {"tag:Red", "tag:Green", "tag:Blue"};
    EXPECT_EQ(VKLPathCompletion::filterTags(tags, ""), tags);
    EXPECT_EQ(VKLPathCompletion::filterTags(tags, "re"), (QStringList{"tag:Red", "tag:Green"}));
    // Every candidate begins with "tag:", so "a" finds them all.
    EXPECT_EQ(VKLPathCompletion::filterTags(tags, "a"), tags);
    EXPECT_TRUE(VKLPathCompletion::filterTags(tags, "x").isEmpty());

    const QStringList folders = {"/a/Docs", "/a/documents", "/a/Music", "/a/xdoc"};
    EXPECT_EQ(VKLPathCompletion::filterFolders(folders, std::nullopt), folders);
    EXPECT_EQ(VKLPathCompletion::filterFolders(folders, QString("DOC")),
              (QStringList{"/a/Docs", "/a/documents"}));
    EXPECT_TRUE(VKLPathCompletion::filterFolders(folders, QString("z")).isEmpty());
}

// A text that is no row starts at row 0 in both directions. From a row the step goes round the
// ends: forwards from "/c" to 0, backwards from "/a" to 2.
TEST(VKLPathCompletionTest, TabStepsWrapAround)
{
    const QStringList rows = {"/a", "/b", "/c"};
    struct Case {
        QString text;
        bool backwards;
        std::optional<int> expected;
    };
    const std::vector<Case> cases = {
        {"/x", false, 0},
        {"/x", true, 0},
        {"/a", false, 1},
        {"/c", false, 0},
        {"/a", true, 2},
        {"/b", true, 0},
        // A folder Tab completed carries its "/".
        {"/a/", false, 1},
        {"/c/", false, 0},
        {"/a/", true, 2},
        {"/", false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLPathCompletion::step(rows, c.text, c.backwards), c.expected)
            << c.text.toStdString() << (c.backwards ? " backwards" : "");
    // With no rows there is no index to give, not even 0.
    EXPECT_EQ(VKLPathCompletion::step({}, "/a", false), std::nullopt);
}

// The added slash makes the next parse ask for what is inside the folder; one that is already
// there is not doubled.
TEST(VKLPathCompletionTest, ACompletedFolderEndsInASlashATagDoesNot)
{
    EXPECT_EQ(VKLPathCompletion::completedText("/home/u/Docs"), "/home/u/Docs/");
    EXPECT_EQ(VKLPathCompletion::completedText("/home/u/Docs/"), "/home/u/Docs/");
    EXPECT_EQ(VKLPathCompletion::completedText("tag:Red"), "tag:Red");
}

class VKLSubfolderListingTest : public tarnix::test::TarnixTest {};

TEST_F(VKLSubfolderListingTest, ListsSubfoldersInNaturalOrder)
{
    const QString folder = path("list");
    for (const char* name : {"Folder 10", "Folder 2", "alpha", ".secret", "Listed"})
        makeDir(folder + "/" + name);
    writeFile(folder + "/file.txt");
    // A ".hidden" file lists names to leave out, so "Listed" is hidden just as ".secret" is by its
    // dot.
    writeFile(folder + "/.hidden", "Listed\n");
    ASSERT_TRUE(QFile::link(folder + "/alpha", folder + "/link to alpha"));

    const auto shown = VKLSubfolderListing::read(folder, false);
    EXPECT_EQ(shown.error, nullptr);
    // Numbers compare by value, which puts 2 before 10; the file and the link to a folder are left
    // out.
    EXPECT_EQ(shown.names, (QStringList{"alpha", "Folder 2", "Folder 10"}));
    EXPECT_EQ(shown.paths.first(), folder + "/alpha");

    // The folder is given with a trailing slash here, which must not turn up doubled in the paths.
    const auto all = VKLSubfolderListing::read(folder + "/", true);
    // The five folders made above; the files and the link stay out even when hidden entries are
    // shown.
    EXPECT_EQ(all.names.size(), 5);
    EXPECT_TRUE(all.names.contains(".secret") && all.names.contains("Listed"));
    EXPECT_EQ(all.paths.first().count("//"), 0);

    // A null error means the folder was read, so a missing folder can be told from an empty one.
    const auto missing = VKLSubfolderListing::read(path("nothing here"), false);
    ASSERT_NE(missing.error, nullptr);
    EXPECT_TRUE(missing.paths.isEmpty());
}

// Every form gives the same folders in the same order.
TEST_F(VKLSubfolderListingTest, EveryFormListsInOneOrder)
{
    const QString folder = path("forms");
    for (const char* name : {"b 10", "B 9", "a", "c", "b 1"})
        makeDir(folder + "/" + name);
    writeFile(folder + "/file");
    // Case does not count in the order and numbers do by value: 1, 9, 10 across "b" and "B".
    const QStringList expected = {"a", "b 1", "B 9", "b 10", "c"};

    const auto both = VKLSubfolderListing::read(folder, false);
    EXPECT_EQ(both.names, expected);
    const auto paths = VKLSubfolderListing::read(folder, false, VKLSubfolderListing::Form::paths);
    EXPECT_EQ(paths.paths, both.paths);
    // This form fills the paths only, so a caller that needs names has to ask for another one.
    EXPECT_TRUE(paths.names.isEmpty());
    const auto rows = VKLSubfolderListing::read(folder, false, VKLSubfolderListing::Form::rows);
    ASSERT_EQ(rows.rows.size(), size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows.rows[size_t(i)].name, expected[i]);
        EXPECT_EQ(rows.rows[size_t(i)].path, folder + "/" + expected[i]);
    }
}

// A big folder is sorted in slices on several threads and merged: the order must be the one
// a single stable sort gives, names that compare equal ("x 7", "X 7") included.
TEST_F(VKLSubfolderListingTest, ABigFolderListsInTheOrderOfOneSort)
{
    const QString folder = path("big");
    // Enough items for two slices; more files than folders, which the lists must not keep
    // room for.
    constexpr int pairs = 2100;
    // Each number gives two folders whose names compare equal, so their order shows whether the
    // merge is as stable as a single sort.
    for (int i = 0; i < pairs; ++i) {
        makeDir(folder + QStringLiteral("/x %1").arg(i));
        makeDir(folder + QStringLiteral("/X %1").arg(i));
        writeFile(folder + QStringLiteral("/f %1").arg(i));
        writeFile(folder + QStringLiteral("/F %1").arg(i));
    }
    using Form = VKLSubfolderListing::Form;
    // The list read on one thread is the yardstick for the reads with up to eight threads below.
    VKLParallelSlices::setThreadLimit(1);
    const auto alone = VKLSubfolderListing::read(folder, false, Form::pathsAndNames);
    VKLParallelSlices::setThreadLimit(8);
    ASSERT_EQ(alone.names.size(), 2 * pairs);
    // Equal neighbours such as "x 7" and "X 7" are expected, so the comparison allows 0.
    for (qsizetype i = 1; i < alone.names.size(); ++i)
        ASSERT_LE(platform::localizedStandardCompare(alone.names[i - 1], alone.names[i]), 0) << i;
    for (const Form form : {Form::pathsAndNames, Form::paths, Form::rows}) {
        const auto shared = VKLSubfolderListing::read(folder, false, form);
        if (form == Form::rows) {
            ASSERT_EQ(shared.rows.size(), size_t(alone.names.size()));
            // Room kept for all 8400 entries would show here, as only 4200 of them are folders.
            EXPECT_EQ(shared.rows.capacity(), shared.rows.size());
            for (size_t i = 0; i < shared.rows.size(); ++i) {
                EXPECT_EQ(shared.rows[i].name, alone.names[qsizetype(i)]);
                EXPECT_EQ(shared.rows[i].path, alone.paths[qsizetype(i)]);
            }
            continue;
        }
        EXPECT_EQ(shared.paths, alone.paths);
        if (form == Form::pathsAndNames) {
            EXPECT_EQ(shared.names, alone.names);
        }
    }
}

TEST_F(VKLSubfolderListingTest, ReadableButUnwritableFolderLists)
{
    const QString folder = path("readonly");
    makeDir(folder + "/inside");
    // Listing needs the read and execute permissions only.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const auto listing = VKLSubfolderListing::read(folder, false);
    // Write permission comes back before anything is checked, because "inside" could not be
    // removed without it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(listing.error, nullptr);
    EXPECT_EQ(listing.names, QStringList{"inside"});
}

TEST_F(VKLSubfolderListingTest, AsyncResultArrivesOnlyWhileItsContextLives)
{
    makeDir(path("async/one"));
    QObject context;
    std::optional<VKLSubfolderListing> received;
    VKLSubfolderListing::readAsync(path("async"), false, &context,
                                   [&](VKLSubfolderListing listing) { received = listing; });
    // The wait runs the event loop, which the answer needs to be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }));
    EXPECT_EQ(received->names, QStringList{"one"});

    bool late = false;
    // The weak pointer tells when the callback is destroyed. The strong one is moved into it,
    // since a copy kept here would hold the object alive and the wait would run out.
    auto held = std::make_shared<int>();
    const std::weak_ptr<int> released = held;
    {
        // The context dies at the end of this block without a turn of the event loop in between,
        // so the answer cannot have been delivered before.
        QObject gone;
        VKLSubfolderListing::readAsync(
            path("async"), false, &gone,
            [&late, held = std::move(held)](VKLSubfolderListing) { late = true; });
    }
    // The callback (and what it holds) is let go only once its answer reached the main thread
    // and was dropped there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return released.expired(); }));
    EXPECT_FALSE(late);
}

} // namespace
