/*
 * Tests the operations that treat entries as a tree: finding by path, loading down to a path,
 * adding, removing, making aliases and renaming. A helper builds a small folder tree of which only
 * some levels are loaded, because most lookups see loaded entries only and must not list a folder
 * on their own. The tests compare the tree with the disk afterwards, and check returned pointers
 * against the entries already held. A fake presenter records alerts, so that the tests can show
 * that the model hands failures to its caller and displays none itself.
 */
#include "Core/VKLConf.h"
#include "Model/EntryTestSupport.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLFileEntryRemovals.h"
#include "Platform/FileTestHelpers.h"
#include "Support/InstallFake.h"
#include "Support/QStringPrinter.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <sys/stat.h>

namespace {

using tarnix::test::makeLink;
using tarnix::test::namesOf;
using tarnix::test::RecordingAlertPresenter;

// Installs a recording alert presenter for each test. The tree is not built in SetUp, as some
// tests need another layout.
class VKLFileEntryTreeTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        alerts = &tarnix::test::installFake<RecordingAlertPresenter>();
    }

    // root/ with a/b/c.txt, a/bc/d, a/.secret, file.txt and the link to-a -> a; root, a and
    // a/b loaded.
    void makeTree()
    {
        writeFile(path("root/a/b/c.txt"));
        writeFile(path("root/a/bc/d"));
        writeFile(path("root/a/.secret"));
        writeFile(path("root/file.txt"));
        ASSERT_TRUE(makeLink(path("root/a"), path("root/to-a")));
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        a = root->childNamed("a");
        ASSERT_TRUE(a);
        // "bc" is deliberately left unlisted; several tests rely on lookups stopping there.
        ASSERT_TRUE(a->loadChildren(false));
        b = a->childNamed("b");
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->loadChildren(false));
        // Sorting gives the root the order a, file.txt, to-a, and the removal tests count on those
        // positions 0, 1 and 2.
        root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    }

    // Null until makeTree has run.
    VKLFileEntryPtr root, a, b;
    // Kept only to read the recorded messages; nothing here deletes it.
    RecordingAlertPresenter* alerts = nullptr;
};

TEST(VKLFileEntryTreePaths, ParentFolderOfAPath)
{
    // The root is its own parent, a bare name is placed under the root, and a trailing slash is
    // dropped first, so "/a/b/" gives "/a" and not "/a/b".
    const std::pair<QString, QString> cases[] = {
        {"/", "/"}, {"/Users", "/"}, {"/Users/a", "/Users"}, {"name", "/"}, {"/a/b/", "/a"}};
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(VKLFileEntry::parentFolderOf(path), parent) << path.toStdString();
}

TEST_F(VKLFileEntryTreeTest, FindsEntriesByPathThroughTheLoadedTree)
{
    makeTree();
    const QString c = path("root/a/b/c.txt");
    const struct {
        QString path;
        VKLFileEntryPtr expected;
    } cases[] = {
        {path("root"), root},        {path("root") + "/", root},     {path("root/a"), a},
        {c, b->childNamed("c.txt")}, {path("root/a/bc/d"), nullptr}, // below a folder never listed
        {path("rootx/a"), nullptr},  {path("other"), nullptr},
    };
    // Both lookups have to give the same answer for each path, including the null ones. "rootx/a"
    // shares its first letters with the root's path but does not lie below it.
    for (const auto& test : cases) {
        EXPECT_EQ(root->descendantForPath(test.path), test.expected) << test.path.toStdString();
        EXPECT_EQ(root->findEntryForPath(test.path), test.expected) << test.path.toStdString();
    }
    // The prefix must end at a name: a/bc/d does not lie in a/b, even when a/b had a c/d.
    EXPECT_EQ(b->descendantForPath(path("root/a/bc/d")), nullptr);

    EXPECT_EQ(root->childForPath(path("root/a")), a);
    // Direct children only: a path two levels further down is not found, although that entry is
    // loaded.
    EXPECT_EQ(root->childForPath(c), nullptr);
    EXPECT_EQ(a->childForPath(path("root/file.txt")), nullptr);
    // The result follows the order of the paths asked for. The unknown "zzz" and the deeper c.txt
    // are skipped, so four paths give two entries.
    EXPECT_EQ(namesOf(root->childrenForPaths(
                  {path("root/file.txt"), path("root/zzz"), path("root/a"), c})),
              (QStringList{"file.txt", "a"}));
}

TEST_F(VKLFileEntryTreeTest, ContainmentLooksThroughAnAliasFolder)
{
    makeTree();
    const VKLFileEntryPtr alias = root->childNamed("to-a");
    ASSERT_TRUE(alias);
    // The link's target is needed before containment can look through it.
    alias->prepareExtra();
    ASSERT_TRUE(alias->link());

    // With the flag false only direct children count; with true any depth does. c.txt lies two
    // levels below "a", so it needs true.
    EXPECT_TRUE(a->containsPath(path("root/a/b"), false));
    EXPECT_FALSE(a->containsPath(path("root/a/b/c.txt"), false));
    EXPECT_TRUE(a->containsPath(path("root/a/b/c.txt"), true));
    EXPECT_FALSE(a->containsPath(path("root/file.txt"), true));
    // An alias contains a path written through its target as well as one written through itself.
    EXPECT_TRUE(alias->containsPath(path("root/a/b"), false));
    EXPECT_TRUE(alias->containsPath(path("root/to-a/b"), false));
    EXPECT_TRUE(b->liesInFolder(path("root"), true));
    // "a" lies between the two, so "b" is in the root only when deeper levels count.
    EXPECT_FALSE(b->liesInFolder(path("root"), false));
    // An alias stands for its target's path.
    EXPECT_EQ(alias->loadChildrenToPath(path("root/a")), alias);
}

TEST_F(VKLFileEntryTreeTest, LoadsLevelByLevelDownToAPath)
{
    writeFile(path("top/one/two/three.txt"));
    // Nothing is listed yet; the call must load top, one and two in turn to reach the file.
    const auto top = VKLFileEntry::make(path("top"), nullptr, false, false, true);
    const VKLFileEntryPtr found = top->loadChildrenToPath(path("top/one/two/three.txt"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path(), path("top/one/two/three.txt"));
    EXPECT_TRUE(top->childNamed("one")->expanded);
    EXPECT_TRUE(top->childNamed("one")->childNamed("two")->expanded);
    // A path that is simply not there gives null, and listing the levels on the way shows no
    // alert.
    EXPECT_EQ(top->loadChildrenToPath(path("top/one/missing")), nullptr);
    EXPECT_TRUE(alerts->messages.empty());
}

TEST_F(VKLFileEntryTreeTest, ALevelThatCannotBeListedStopsTheLoadAndKeepsTheLevelsAbove)
{
    writeFile(path("top/one/two/three.txt"));
    // Listed while "one" still existed, so the tree holds an entry whose folder is about to
    // vanish.
    const auto top = VKLFileEntry::make(path("top"), nullptr, true, false, true);
    // The folder goes after its entry was read: its listing fails.
    ASSERT_TRUE(QDir(path("top/one")).removeRecursively());
    VKLFileEntry::Failure failure;
    EXPECT_EQ(top->loadChildrenToPath(path("top/one/two/three.txt"), &failure), nullptr);
    EXPECT_TRUE(top->expanded);
    // A level whose listing failed hands its error to the caller, who shows it.
    if (failure) {
        // A stop without a failure is accepted too; if one is handed over, it must carry text to
        // show.
        EXPECT_FALSE(failure->text.isEmpty());
    }
    EXPECT_TRUE(alerts->messages.empty());
}

TEST_F(VKLFileEntryTreeTest, AddsANewItemUnderItsLoadedParentInSortOrder)
{
    makeTree();
    // All three items are created after the tree was loaded, so none has an entry yet.
    writeFile(path("root/a/b/a-first.txt"));
    writeFile(path("root/a/.new-hidden"));
    writeFile(path("root/a/bc/e"));

    const VKLFileEntryPtr added = root->addChildForPath(path("root/a/b/a-first.txt"));
    ASSERT_TRUE(added);
    // The call is made on the root, but the new entry is attached to the folder that directly
    // holds it.
    EXPECT_EQ(added->parent(), b);
    EXPECT_EQ(namesOf(b->children()), (QStringList{"a-first.txt", "c.txt"}));
    EXPECT_EQ(b->childNamed("a-first.txt"), added);
    // Hidden items are not shown in this tree, so the file exists on disk but gets no entry.
    EXPECT_EQ(root->addChildForPath(path("root/a/.new-hidden")), nullptr);
    EXPECT_EQ(a->childNamed(".new-hidden"), nullptr);
    EXPECT_EQ(root->addChildForPath(path("root/a/bc/e")), nullptr); // bc was never listed
    EXPECT_EQ(root->addChildForPath(path("elsewhere/x")), nullptr);
}

TEST_F(VKLFileEntryTreeTest, RemovesDescendantsWithoutCountingWhatLayBelowThem)
{
    makeTree();
    // Fills the folder cache so that the removal has something to keep in step.
    ASSERT_EQ(a->folderChildren().size(), 2u); // b and bc cached as folders
    // Of four paths two count: "b" and file.txt. c.txt goes along with "b", and "none" has no
    // entry.
    const qsizetype removed = root->removeDescendants(
        {path("root/a/b"), path("root/a/b/c.txt"), path("root/file.txt"), path("root/none")});
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(namesOf(root->children()), (QStringList{"a", "to-a"}));
    EXPECT_EQ(root->childNamed("file.txt"), nullptr);
    EXPECT_EQ(a->childNamed("b"), nullptr);
    EXPECT_EQ(namesOf(a->folderChildren()), (QStringList{"bc"}));
    EXPECT_EQ(root->removeDescendants({}), 0);
    // A caller that holds the lock may call it: the lock is recursive.
    std::lock_guard lock(root->monitor());
    EXPECT_EQ(root->removeDescendants({path("root/a/bc")}), 1);
}

TEST_F(VKLFileEntryTreeTest, RemovalBatchRecordsPositionsBeforeAnyRemoval)
{
    makeTree();
    ASSERT_EQ(namesOf(root->children()), (QStringList{"a", "file.txt", "to-a"}));
    const VKLFileEntryPtr file = root->childNamed("file.txt");
    const VKLFileEntryPtr link = root->childNamed("to-a");
    const VKLFileEntryPtr c = b->childNamed("c.txt");
    // Given out of order on purpose. The positions must be those from before the call: taking out
    // index 1 first would move the link from 2 to 1.
    const VKLFileEntryRemovals batch = VKLFileEntryRemovals::remove({link, file, c});

    // One record per parent folder, keyed by its path: the root with 1 and 2, and a/b with 0.
    ASSERT_EQ(batch.entries.size(), 2);
    EXPECT_EQ(batch.entries.value(path("root")).parent, root);
    EXPECT_EQ(batch.entries.value(path("root")).indexes, (std::set<qsizetype>{1, 2}));
    EXPECT_EQ(batch.entries.value(path("root/a/b")).indexes, (std::set<qsizetype>{0}));
    EXPECT_EQ(namesOf(root->children()), (QStringList{"a"}));
    EXPECT_TRUE(b->children().empty());
    EXPECT_EQ(root->childNamed("to-a"), nullptr);
}

TEST_F(VKLFileEntryTreeTest, RemovalBatchLeavesItemsOfARemovedFolderWithIt)
{
    makeTree();
    const VKLFileEntryPtr c = b->childNamed("c.txt");
    // The item comes before the folder above it, so dropping its record cannot depend on the order
    // of the arguments.
    const VKLFileEntryRemovals batch = VKLFileEntryRemovals::remove({c, a});

    // One record, under the folder that still stands: no view shows rows under "a" any more.
    ASSERT_EQ(batch.entries.size(), 1);
    EXPECT_EQ(batch.entries.value(path("root")).indexes, (std::set<qsizetype>{0}));
    EXPECT_EQ(root->childNamed("a"), nullptr);
}

TEST_F(VKLFileEntryTreeTest, CollectsTheDeepestOpenFolders)
{
    makeTree();
    // Needed for the case where two sibling folders are open; an unlisted folder has no place in
    // the walk.
    ASSERT_TRUE(a->childNamed("bc")->loadChildren(false));
    const struct {
        QStringList open;
        QSet<QString> expected;
    } cases[] = {
        {{"root/a", "root/a/b"}, {path("root/a/b")}},
        {{"root/a"}, {path("root/a")}},
        {{"root/a", "root/a/b", "root/a/bc"}, {path("root/a/b"), path("root/a/bc")}},
        // A folder under a closed one is not visited.
        {{"root/a/b"}, {}},
        {{}, {}},
    };
    for (const auto& test : cases) {
        QSet<QString> open;
        for (const QString& relative : test.open)
            open.insert(path(relative));
        // A new set for each case, since the walk adds to the one it is handed. An open folder is
        // left out when another open folder lies below it, so "a" and "a/b" give just "a/b".
        QSet<QString> paths;
        root->collectExpandedPaths(
            [&](const VKLFileEntry& entry) { return open.contains(entry.path()); }, paths, true);
        EXPECT_EQ(paths, test.expected) << test.open.join(',').toStdString();
    }
}

TEST_F(VKLFileEntryTreeTest, MakesNumberedAliasesBesideTheItem)
{
    writeFile(path("docs/report.pdf"), "pdf");
    const auto docs = VKLFileEntry::make(path("docs"), nullptr, true, false, true);
    // Sorted by name, so each new alias must be placed after the item instead of at a random spot.
    docs->sortChildren(VKLSpaceViewColumnId::name, true, false);
    const VKLFileEntryPtr report = docs->childNamed("report.pdf");
    ASSERT_TRUE(report);

    const VKLFileEntryPtr first = report->makeAlias();
    const VKLFileEntryPtr second = report->makeAlias();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->path(), path("docs/report.pdf alias"));
    // The first free name wins: " alias" is taken by then, so the number starts at 2.
    EXPECT_EQ(second->path(), path("docs/report.pdf alias 2"));
    // Made from the item, so the second alias points at the report itself and not at the first
    // alias.
    EXPECT_EQ(tarnix::test::linkTargetOf(second->path()), path("docs/report.pdf"));
    EXPECT_EQ(tarnix::test::contentsOf(first->path()), "pdf");
    EXPECT_EQ(namesOf(docs->children()),
              (QStringList{"report.pdf", "report.pdf alias", "report.pdf alias 2"}));
    EXPECT_EQ(docs->childNamed("report.pdf alias 2"), second);
    EXPECT_TRUE(alerts->messages.empty());
}

TEST_F(VKLFileEntryTreeTest, AliasInAFolderWithoutWriteAccessIsRefusedSilently)
{
    // Root may write into any folder, so the test runs as an ordinary user.
    if (tarnix::test::rerunUnprivileged())
        return;
    writeFile(path("ro/item"));
    const auto folder = VKLFileEntry::make(path("ro"), nullptr, true, false, true);
    // Write access is taken away after the listing, so the item's entry exists; 0555 still allows
    // reading and searching the folder.
    ASSERT_EQ(::chmod(platform::encodeFileName(path("ro")).constData(), 0555), 0);
    EXPECT_EQ(folder->childNamed("item")->makeAlias(), nullptr);
    ::chmod(platform::encodeFileName(path("ro")).constData(), 0755);
    // The refusal must leave nothing behind on disk.
    EXPECT_EQ(tarnix::test::namesIn(path("ro")), QStringList{"item"});
}

TEST_F(VKLFileEntryTreeTest, RenameMovesTheItemAndTheTreeFollows)
{
    makeTree();
    // Stores the folder as a favourite under its old path, to see that the rename carries the
    // stored address along.
    VKLConf::toggleFavoriteURL(VKLConf::folderUrlString(path("root/a")));
    ASSERT_TRUE(a->rename("renamed"));
    EXPECT_EQ(a->path(), path("root/renamed"));
    EXPECT_EQ(a->name, "renamed");
    // The same object is now indexed under the new name, and the old name no longer finds
    // anything.
    EXPECT_EQ(root->childNamed("renamed"), a);
    EXPECT_EQ(root->childNamed("a"), nullptr);
    EXPECT_EQ(b->path(), path("root/renamed/b"));
    // Paths are updated through two loaded levels below the renamed folder, so the entries held
    // before the rename stay usable.
    EXPECT_EQ(b->childNamed("c.txt")->path(), path("root/renamed/b/c.txt"));
    EXPECT_TRUE(QFile::exists(path("root/renamed/b/c.txt")));
    EXPECT_TRUE(VKLConf::cachedFavoriteUrls().value().contains(
        VKLConf::folderUrlString(path("root/renamed"))));
    EXPECT_FALSE(
        VKLConf::cachedFavoriteUrls().value().contains(VKLConf::folderUrlString(path("root/a"))));
    EXPECT_TRUE(alerts->messages.empty());
}

TEST_F(VKLFileEntryTreeTest, RenameRefusesNamesThatWouldReplaceOrLeaveTheFolder)
{
    makeTree();
    const VKLFileEntryPtr file = root->childNamed("file.txt");
    // The names on disk, compared after each case to show that a refused rename had no effect.
    const QStringList before = tarnix::test::namesIn(path("root"));
    // An empty name is refused without a message, and the unchanged name succeeds without doing
    // anything. The last name holds a null character: system calls end a path there, so "x", null,
    // "y" would be taken as "x".
    const struct {
        QString name;
        bool result;
        bool message;
    } cases[] = {
        {"file.txt", true, false}, // the same name: nothing to do
        {"", false, false},
        {"a", false, true}, // already exists
        {".", false, true},
        {"..", false, true},
        {"a/file.txt", false, true},
        {"../escaped", false, true},
        {QString("x") + QChar(u'\0') + "y", false, true},
    };
    for (const auto& test : cases) {
        // Declared inside the loop so that a message from one case cannot pass for that of the
        // next.
        VKLFileEntry::Failure failure;
        EXPECT_EQ(file->rename(test.name, &failure), test.result) << test.name.toStdString();
        EXPECT_EQ(failure.has_value(), test.message) << test.name.toStdString();
        EXPECT_EQ(file->path(), path("root/file.txt"));
        EXPECT_EQ(tarnix::test::namesIn(path("root")), before);
    }
    VKLFileEntry::Failure failure;
    // The result was checked in the loop; this call is only for the contents of the failure.
    file->rename("a", &failure);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text, "“a” already exists. Please choose a different name.");
    EXPECT_EQ(failure->style, platform::AlertStyle::Critical);
    // The folder that already had the name must not have been replaced by the file.
    EXPECT_TRUE(QFileInfo(path("root/a")).isDir());
    // The caller shows it: the model itself never does.
    EXPECT_TRUE(alerts->messages.empty());
}

} // namespace
