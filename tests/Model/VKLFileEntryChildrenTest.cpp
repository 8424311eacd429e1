/*
 * Exercises how a folder entry lists, reloads, filters and edits its children against real folders
 * on disk. Listing fills an ordered list and an index by name, and a cache of the child folders is
 * built on request; the tests check that these agree after each change. Many tests load a folder
 * first and alter the disk afterwards, since an entry shows its last listing until it is forced or
 * reloaded. Pointers are compared as well as names, because an entry must stay the same object for
 * as long as its name is listed.
 */
#include "Extension/FileFacts.h"
#include "Model/EntryTestSupport.h"
#include "Model/VKLFileEntry.h"
#include "Platform/FileTestHelpers.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

using tarnix::test::makeLink;
using tarnix::test::namesOf;

// For checks where the order of the listing is not fixed. A set also swallows repeated names, so
// tests that care about duplicates compare sizes too.
QSet<QString> nameSet(const std::vector<VKLFileEntryPtr>& entries)
{
    const QStringList names = namesOf(entries);
    return QSet<QString>(names.begin(), names.end());
}

// The path with every link resolved, or a null string on failure. Link targets are compared with
// this, since the test folder may itself be reached through a link.
QString realPath(const QString& path)
{
    // realpath writes up to PATH_MAX bytes into a buffer the caller supplies.
    char resolved[PATH_MAX];
    return ::realpath(platform::encodeFileName(path).constData(), resolved)
               ? platform::decodeFileName(resolved)
               : QString();
}

class VKLFileEntryChildrenTest : public tarnix::test::TarnixTest {
protected:
    // root/ with two files, a folder, hidden items, links to a file and a folder, a dangling
    // link and a name that is not UTF-8.
    void makeFixture()
    {
        writeFile(path("root/a.txt"), "a");
        writeFile(path("root/b.txt"), "bb");
        writeFile(path("root/.hidden"));
        writeFile(path("root/sub/x"));
        writeFile(path("root/sub/.y"));
        makeDir(path("root/.hiddendir"));
        ASSERT_TRUE(makeLink(path("root/a.txt"), path("root/to-file")));
        ASSERT_TRUE(makeLink(path("root/sub"), path("root/to-dir")));
        ASSERT_TRUE(makeLink(path("root/nowhere"), path("root/dangling")));
        // The byte 0xFF occurs in no valid UTF-8 text, so this name tests whether raw bytes
        // survive decoding and encoding.
        rawFile = std::make_unique<tarnix::test::RawNamedFile>(path("root"), "bad\xff.txt");
    }

    void TearDown() override
    {
        // Released ahead of the base teardown, while the folder the file lies in is still set up.
        rawFile.reset();
        TarnixTest::TearDown();
    }

    // An entry whose children are already listed when it is returned, unlike the ones made with
    // the third argument false.
    VKLFileEntryPtr load(const QString& relative, bool hiddenVisible = false)
    {
        return VKLFileEntry::make(path(relative), nullptr, true, hiddenVisible, true);
    }

    std::unique_ptr<tarnix::test::RawNamedFile> rawFile;
};

TEST_F(VKLFileEntryChildrenTest, LoadsAFolderWithTheHiddenRuleLinksAndRawNames)
{
    makeFixture();
    const auto root = load("root");
    ASSERT_TRUE(root->expanded);
    const QString raw = platform::decodeFileName(QByteArray("bad\xff.txt"));
    // Seven names: the two hidden items stay out, while the dangling link is listed because the
    // link itself exists.
    EXPECT_EQ(nameSet(root->children()),
              (QSet<QString>{"a.txt", "b.txt", "sub", "to-file", "to-dir", "dangling", raw}));
    for (const VKLFileEntryPtr& child : root->children()) {
        EXPECT_EQ(child->parent(), root);
        EXPECT_EQ(root->childNamed(child->name), child);
        EXPECT_TRUE(child->isExists) << child->name.toStdString();
        EXPECT_EQ(child->sortOptions(), root->sortOptions());
        // Extra attributes are read for every child here, ahead of the checks on link targets
        // below.
        child->prepareExtra();
    }
    // A name that is not UTF-8 keeps its bytes on the way back to the system.
    const auto bad = root->childNamed(raw);
    EXPECT_EQ(bad->path(), rawFile->path());
    EXPECT_EQ(platform::encodeFileName(bad->path()), rawFile->nativePath());
    EXPECT_TRUE(bad->prepare());
    EXPECT_EQ(bad->size, 0u);

    const auto toDir = root->childNamed("to-dir");
    EXPECT_TRUE(toDir->isLink());
    EXPECT_FALSE(toDir->isFolder());
    ASSERT_NE(toDir->link(), nullptr);
    // The target's entry carries the resolved path and no parent, so it does not belong to the
    // tree that holds the link.
    EXPECT_EQ(toDir->link()->path(), realPath(path("root/sub")));
    EXPECT_EQ(toDir->link()->parent(), nullptr);
    EXPECT_TRUE(toDir->isBrowsableFolder());
    EXPECT_TRUE(toDir->loadChildren(false));
    EXPECT_EQ(namesOf(toDir->children()), QStringList{"x"});
    // Children listed through a link get paths below the real folder, not below the link.
    EXPECT_EQ(toDir->children().front()->path(), realPath(path("root/sub")) + "/x");

    const auto toFile = root->childNamed("to-file");
    EXPECT_TRUE(toFile->isLink());
    ASSERT_NE(toFile->link(), nullptr);
    EXPECT_FALSE(toFile->isBrowsableFolder());

    const auto dangling = root->childNamed("dangling");
    EXPECT_TRUE(dangling->isLink());
    // A link without a target stays a link but has no target entry, so callers must check link()
    // for null.
    EXPECT_EQ(dangling->link(), nullptr);
    EXPECT_FALSE(dangling->isEffectiveFolder());

    const auto all = load("root", true);
    // With a set as its argument, contains asks for a subset: both hidden names have to be listed.
    EXPECT_TRUE(nameSet(all->children()).contains({".hidden", ".hiddendir"}));
    EXPECT_TRUE(all->childNamed(".hidden")->isHidden);
    EXPECT_FALSE(all->childNamed("a.txt")->isHidden);
    EXPECT_TRUE(all->childNamed(".hiddendir")->hiddenVisible());
}

TEST_F(VKLFileEntryChildrenTest, ListsAFolderOnceUnlessForced)
{
    writeFile(path("root/one"));
    const auto file = load("root/one");
    // A plain file has nothing to list. That counts as success, but the entry is not marked
    // expanded.
    EXPECT_TRUE(file->loadChildren(false));
    EXPECT_FALSE(file->expanded);

    const auto root = load("root");
    EXPECT_EQ(namesOf(root->children()), QStringList{"one"});
    writeFile(path("root/two"));
    // The call succeeds without touching the disk: the folder was listed before, so "two" stays
    // unseen until the forced call.
    EXPECT_TRUE(root->loadChildren(false));
    EXPECT_EQ(root->children().size(), 1u);
    EXPECT_TRUE(root->loadChildren(true));
    EXPECT_EQ(nameSet(root->children()), (QSet<QString>{"one", "two"}));
    // The index must grow with the list and hold no leftovers from the first listing.
    EXPECT_EQ(root->childMap().size(), 2);
}

TEST_F(VKLFileEntryChildrenTest, AFailedListingIsKeptAsPrepareError)
{
    makeDir(path("root/gone"));
    // Made while the folder still exists, so the entry goes on taking itself for a folder after
    // the disk has changed.
    const auto gone = VKLFileEntry::make(path("root/gone"), nullptr, false, false, true);
    QDir(path("root/gone")).removeRecursively();
    // Nothing there to read: nothing is tried.
    EXPECT_FALSE(gone->canLoadChildren());
    EXPECT_FALSE(gone->loadChildren(false));
    EXPECT_FALSE(gone->expanded);

    // A readable file in the folder's place lets the listing be tried, and fail.
    writeFile(path("root/gone"), "x");
    // The path can be read again, so the listing is attempted, but a regular file cannot be opened
    // as a folder and the system answers ENOTDIR.
    EXPECT_FALSE(gone->loadChildren(false));
    // A failed attempt still marks the folder as listed. That is why the next unforced call
    // returns true with no children instead of failing once more.
    EXPECT_TRUE(gone->expanded);
    ASSERT_TRUE(gone->prepareError());
    EXPECT_EQ(gone->prepareError()->errnoValue(), ENOTDIR);
    EXPECT_TRUE(gone->loadChildren(false));
    EXPECT_TRUE(gone->children().empty());
    EXPECT_FALSE(gone->loadChildren(true)); // tried again: only lacking permission stops that
}

TEST_F(VKLFileEntryChildrenTest, AnUnreadableFolderIsNotListedAgain)
{
    // Root reads every folder, so the test runs as an ordinary user.
    if (tarnix::test::rerunUnprivileged())
        return;
    writeFile(path("root/locked/inside"));
    const auto locked = VKLFileEntry::make(path("root/locked"), nullptr, false, false, true);
    // Read permission is withdrawn after the entry was made, so the refusal depends on a check at
    // loading time.
    ASSERT_TRUE(QFile::setPermissions(path("root/locked"), QFileDevice::WriteOwner));
    EXPECT_FALSE(locked->loadChildren(false));
    EXPECT_FALSE(locked->expanded);
    EXPECT_FALSE(locked->canLoadChildren());
    // Force overrides an earlier listing, not missing permission: nothing is tried, and expanded
    // stays false.
    EXPECT_FALSE(locked->loadChildren(true));
    EXPECT_FALSE(locked->expanded);
    // Whatever stored the folder's path before, only the permissions count.
    EXPECT_FALSE(hasAccess(path("root/locked"), false));
    // Only the owner's write bit is set, so the same folder refuses the first question, about
    // reading, and grants this one, about writing.
    EXPECT_TRUE(hasAccess(path("root/locked"), true));
}

TEST_F(VKLFileEntryChildrenTest, AReadOnlyFolderIsListedWithoutAGrant)
{
    writeFile(path("root/kept/inside"));
    // Reading allows the names to be listed and execute permission allows the items to be reached;
    // write permission is not needed for either.
    ASSERT_TRUE(
        QFile::setPermissions(path("root/kept"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(namesOf(load("root/kept")->children()), QStringList{"inside"});
}

TEST_F(VKLFileEntryChildrenTest, ReloadKeepsTheEntriesOfNamesStillListed)
{
    writeFile(path("root/a"), "a");
    writeFile(path("root/b"), "b");
    writeFile(path("root/sub/x"));
    const auto root = load("root");
    // Fixes an order that the reload has to restore: the new "0" must land before "a", and "c"
    // between "a" and "sub".
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    const auto a = root->childNamed("a");
    const auto b = root->childNamed("b");
    const auto sub = root->childNamed("sub");
    // Loaded so that the reload has a second level to refresh.
    ASSERT_TRUE(sub->loadChildren(false));
    const auto x = sub->childNamed("x");

    QFile::remove(path("root/b"));
    writeFile(path("root/c"), "c");
    writeFile(path("root/0"), "0");
    writeFile(path("root/a"), "longer");
    // A time far from the present makes sure the modification time differs, since attributes are
    // read again only when it has changed.
    ASSERT_TRUE(tarnix::test::setTimes(path("root/a"), 2'000'000'000));
    writeFile(path("root/sub/y"));
    root->reload();

    EXPECT_EQ(namesOf(root->children()), (QStringList{"0", "a", "c", "sub"}));
    // The same object with fresh attributes: "longer" has six bytes. Anything that holds the entry
    // stays connected to the tree.
    EXPECT_EQ(root->childNamed("a"), a);
    EXPECT_EQ(a->size, 6u);
    EXPECT_EQ(root->childNamed("sub"), sub);
    EXPECT_EQ(root->childNamed("b"), nullptr);
    EXPECT_EQ(root->childMap().size(), 4);
    EXPECT_EQ(root->childNamed("c")->parent(), root);
    EXPECT_EQ(namesOf(sub->children()), (QStringList{"x", "y"}));
    EXPECT_EQ(sub->childNamed("x"), x);

    // A folder that is gone keeps its children.
    QDir(path("root")).removeRecursively();
    root->reload();
    // Only the existence flag changes; the four children of the last good listing remain.
    EXPECT_FALSE(root->isExists);
    EXPECT_EQ(root->children().size(), 4u);
}

TEST_F(VKLFileEntryChildrenTest, ShowingAndHidingHiddenItemsChangesEveryLoadedLevel)
{
    writeFile(path("root/a"));
    writeFile(path("root/.z"));
    writeFile(path("root/sub/x"));
    writeFile(path("root/sub/.y"));
    makeDir(path("root/.hiddendir"));

    const auto unloaded = VKLFileEntry::make(path("root"), nullptr, false, false, true);
    // On a folder that was never listed this only changes the setting, which a later listing will
    // use.
    unloaded->showHiddenChildren();
    EXPECT_TRUE(unloaded->hiddenVisible());
    EXPECT_TRUE(unloaded->children().empty());

    const auto root = load("root");
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    ASSERT_TRUE(root->childNamed("sub")->loadChildren(false));
    const auto a = root->childNamed("a");
    root->showHiddenChildren();
    // The second call must change nothing; hidden items may not be added twice.
    root->showHiddenChildren();
    EXPECT_EQ(namesOf(root->children()), (QStringList{".hiddendir", ".z", "a", "sub"}));
    EXPECT_EQ(root->childNamed("a"), a);
    // The change reaches "sub" because it was loaded; its hidden ".y" appears as well.
    EXPECT_EQ(namesOf(root->childNamed("sub")->children()), (QStringList{".y", "x"}));
    EXPECT_TRUE(root->childNamed(".z")->hiddenVisible());
    // The hidden folder joins the folder cache: ".hiddendir" and "sub" make two.
    EXPECT_EQ(root->folderChildren().size(), 2u);

    root->hideHiddenChildren();
    EXPECT_EQ(namesOf(root->children()), (QStringList{"a", "sub"}));
    EXPECT_EQ(root->childNamed(".z"), nullptr);
    EXPECT_EQ(namesOf(root->childNamed("sub")->children()), QStringList{"x"});
    EXPECT_EQ(namesOf(root->folderChildren()), QStringList{"sub"});
    // Hiding passes the setting down too, so a later listing of "sub" leaves hidden names out.
    EXPECT_FALSE(root->childNamed("sub")->hiddenVisible());
}

TEST_F(VKLFileEntryChildrenTest, InsertAndRemoveKeepTheIndexAndTheFolderCache)
{
    writeFile(path("root/b"));
    makeDir(path("root/d"));
    makeDir(path("root/f"));
    const auto root = load("root");
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    // Asking for the folders builds the cache whose fate the rest of the test follows.
    EXPECT_EQ(namesOf(root->folderChildren()), (QStringList{"d", "f"}));

    // Three children have the indexes 0 to 2, so -1 and 3 lie just outside and must be ignored.
    for (const qsizetype index : {qsizetype(-1), qsizetype(3)}) {
        root->removeChildAt(index);
        EXPECT_EQ(root->children().size(), 3u);
    }
    const auto d = root->childNamed("d");
    // Sorted by name the children are b, d, f, so index 1 is the folder "d".
    root->removeChildAt(1);
    EXPECT_EQ(namesOf(root->children()), (QStringList{"b", "f"}));
    EXPECT_EQ(root->childNamed("d"), nullptr);
    // A removal takes the folder out of the cache and keeps the rest; an insertion, further down,
    // discards the whole cache.
    EXPECT_TRUE(root->preparedFolderChildren());
    EXPECT_EQ(namesOf(root->folderChildren()), QStringList{"f"});
    EXPECT_EQ(d->parent(), root); // a removed child still knows its former folder

    writeFile(path("root/a"));
    const auto added = VKLFileEntry::make(path("root/a"), root, false, false, true);
    root->insertChildren({added});
    EXPECT_EQ(namesOf(root->children()), (QStringList{"a", "b", "f"}));
    EXPECT_EQ(root->childNamed("a"), added);
    EXPECT_FALSE(root->preparedFolderChildren());

    // Builds the cache again so that the next insertion has one to discard.
    root->folderChildren();
    root->sortColumn = VKLSpaceViewColumnId::name;
    root->sortAscend = false;
    // Even an empty insertion sorts by the column and direction now set, turning a, b, f into f,
    // b, a, and drops the cache whose order would be stale.
    root->insertChildren({});
    EXPECT_EQ(namesOf(root->children()), (QStringList{"f", "b", "a"}));
    EXPECT_FALSE(root->preparedFolderChildren());
}

TEST_F(VKLFileEntryChildrenTest, ChildPathsFollowTheFolder)
{
    writeFile(path("a/old/b/c"));
    makeDir(path("target/inner"));
    ASSERT_TRUE(makeLink(path("target"), path("a/alias")));
    const auto folder = load("a/old");
    ASSERT_TRUE(folder->childNamed("b")->loadChildren(false));
    // setPath changes the entry's own path only, and nothing moves on disk. updateChildPaths then
    // carries the new prefix down through each loaded level.
    folder->setPath(path("a/new"));
    folder->updateChildPaths();
    EXPECT_EQ(folder->childNamed("b")->path(), path("a/new/b"));
    EXPECT_EQ(folder->childNamed("b")->childNamed("c")->path(), path("a/new/b/c"));

    const auto alias = load("a/alias");
    alias->prepareExtra();
    ASSERT_TRUE(alias->loadChildren(false));
    const QString before = alias->childNamed("inner")->path();
    alias->setPath(path("a/renamed"));
    alias->updateChildPaths();
    // Children of a link have paths below its target, so renaming the link must leave them as they
    // are.
    EXPECT_EQ(alias->childNamed("inner")->path(), before);
}

} // namespace
