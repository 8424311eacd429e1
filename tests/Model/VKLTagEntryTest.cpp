/*
 * Checks an entry that stands for a tag and whose children are the files carrying it. Loading
 * starts a query that answers later, so the cases wait with qWaitFor(), which keeps the event loop
 * running until the children match. The fixture tags two of three files "Red"; the cases then
 * follow the list as tags change, look entries up by path, and hold the folder walk midway to see
 * partial results.
 */
#include "Model/VKLTagEntry.h"

#include "Core/TagWriting.h"
#include "Model/EntryTestSupport.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/MetadataQuery.h"
#include "Platform/Files/MetadataWalker.h"
#include "Platform/Files/TagIndex.h"
#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"
#include "Support/WorkerGate.h"

#include <QTest>

namespace {

using tarnix::test::namesOf;
using tarnix::test::setTagAttribute;

// Keeps the entries it is told to reload, in order, so a case can see which entry was announced
// last.
class RecordingDelegate : public VKLFileEntryDelegate {
public:
    void reloadIfShowing(const std::shared_ptr<VKLFileEntry>& entry) override
    {
        shown.push_back(entry);
    }
    std::vector<std::shared_ptr<VKLFileEntry>> shown;
};

class VKLTagEntryTest : public tarnix::test::TarnixTest {
protected:
    // A skip in here leaves only this function, so each caller must test IsSkipped() and return by
    // itself.
    void makeFixture()
    {
        writeFile(home() + "/docs/a.txt");
        writeFile(home() + "/music/a.txt.mp3");
        // Left untagged, so that a case can tag it while the query is running.
        writeFile(home() + "/docs/later.txt");
        // The first attribute written doubles as the probe for whether the file system supports
        // them at all.
        if (!setTagAttribute(home() + "/docs/a.txt", "Red"))
            GTEST_SKIP() << "the test folder's file system keeps no user extended attributes";
        ASSERT_TRUE(setTagAttribute(home() + "/music/a.txt.mp3", "Red,Green"));
    }

    // Waits until the children are exactly these names (in sort order).
    static bool waitForNames(const std::shared_ptr<VKLTagEntry>& entry, const QStringList& names)
    {
        // Compares the whole list, so an extra child or a wrong order keeps it waiting until the
        // ten seconds run out.
        return QTest::qWaitFor([&] { return namesOf(entry->children()) == names; }, 10000);
    }
};

TEST(VKLTagEntryBasics, StandsForATagAndIsLockedAndFlat)
{
    const auto entry = VKLTagEntry::make("tag:Work Items", false, false);
    EXPECT_EQ(entry->name, "Work Items");
    EXPECT_EQ(entry->localName(), "Work Items");
    EXPECT_EQ(entry->urlString(), "tag:Work Items");
    EXPECT_FALSE(entry->isNotRoot());
    EXPECT_FALSE(entry->isExpandable());
    EXPECT_EQ(entry->operationError(),
              "The operation can’t be completed because “Work Items” is locked.");
    // Making the entry does not start its query; that is left to a load.
    EXPECT_FALSE(entry->metaQuery().isStarted());
    // Without the "tag:" prefix there is no tag to name, so the name is empty rather than the
    // path.
    EXPECT_EQ(VKLTagEntry::make("/not/a/tag", false, false)->name, "");
}

TEST_F(VKLTagEntryTest, ChildrenComeFromTheQueryAndFollowTagChanges)
{
    makeFixture();
    if (IsSkipped())
        return;
    const auto entry = VKLTagEntry::make("tag:Red", true, false);
    const auto delegate = std::make_shared<RecordingDelegate>();
    entry->setDelegate(delegate);
    // Set before the load, so that children are in name order whichever file the query finds
    // first.
    entry->sortChildren(VKLSpaceViewColumnId::name, true, false);
    // A load asks the query, which answers later.
    EXPECT_TRUE(entry->loadChildren(false));
    ASSERT_TRUE(waitForNames(entry, {"a.txt", "a.txt.mp3"}));
    EXPECT_FALSE(delegate->shown.empty());
    // The reload is announced for the tag entry itself, not for the files that arrived.
    EXPECT_EQ(delegate->shown.back(), entry);
    const VKLFileEntryPtr a = entry->childNamed("a.txt");
    EXPECT_EQ(a->parent(), entry);
    EXPECT_FALSE(a->isExpandable());
    // Found by its last name alone, whatever the folder.
    EXPECT_EQ(entry->findEntryForPath("/elsewhere/a.txt"), a);
    EXPECT_EQ(entry->childForPath(home() + "/x/a.txt.mp3"), entry->childNamed("a.txt.mp3"));
    // Unlike the two lookups above, this one does not match by last name: even a tagged file's
    // real path gives null, and only the entry's own string finds it.
    EXPECT_EQ(entry->descendantForPath(home() + "/docs/a.txt"), nullptr);
    EXPECT_EQ(entry->descendantForPath("tag:Red"), entry);
    // With children, a load without force starts nothing new.
    EXPECT_TRUE(entry->loadChildren(false));

    // A file tagged after the query started shows up, sorted in; the others stay the same
    // entries.
    ASSERT_TRUE(
        writeFileTags(platform::fileUrlFromPath(home() + "/docs/later.txt"), QStringList{"Red"}));
    ASSERT_TRUE(waitForNames(entry, {"a.txt", "a.txt.mp3", "later.txt"}));
    // The same object as before the change, so whoever holds a child keeps a valid one when the
    // list is updated.
    EXPECT_EQ(entry->childNamed("a.txt"), a);
    // A file that loses the tag goes.
    ASSERT_TRUE(writeFileTags(platform::fileUrlFromPath(home() + "/music/a.txt.mp3"),
                              QStringList{"Green"}));
    // The file still carries "Green": losing "Red" alone is enough to leave this list.
    ASSERT_TRUE(waitForNames(entry, {"a.txt", "later.txt"}));
    EXPECT_EQ(entry->childNamed("a.txt.mp3"), nullptr);
}

TEST_F(VKLTagEntryTest, LoadingDownToAPathStartsTheQueryAndFindsThePathOnceAnswered)
{
    makeFixture();
    if (IsSkipped())
        return;
    const auto entry = VKLTagEntry::make("tag:Red", false, false);
    const QString path = home() + "/docs/a.txt";
    // Null here means not answered yet, not absent: the call starts the query, and the same call
    // finds the file once both children are in.
    EXPECT_EQ(entry->loadChildrenToPath(path), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->children().size() == 2; }, 10000));
    const VKLFileEntryPtr found = entry->loadChildrenToPath(path);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path(), path);
}

// What the walk has found shows before the whole home folder was walked.
TEST_F(VKLTagEntryTest, ChildrenShowWhileTheQueryIsStillGathering)
{
    makeFixture();
    if (IsSkipped())
        return;
    // Untagged, so it never joins the list; its folder only gives the walk a place to be held.
    writeFile(home() + "/zz-last/held.txt");
    auto gate = std::make_shared<tarnix::test::WorkerGate>();
    platform::MetadataWalker::setFolderHookForTesting(
        std::make_shared<const platform::MetadataWalker::FolderHook>(
            [gate](const QByteArray& folder) {
                if (folder.endsWith("/zz-last"))
                    gate->block();
            }));
    // Tells the index about one tagged file beforehand, so it can be found without the walk
    // reaching it.
    platform::TagIndex::shared().update(home() + "/docs/a.txt", true);
    const auto entry = VKLTagEntry::make("tag:Red", true, false);
    entry->sortChildren(VKLSpaceViewColumnId::name, true, false);
    EXPECT_TRUE(entry->loadChildren(false));
    ASSERT_TRUE(gate->waitUntilReached());
    // The tag index's path is checked before the walk starts.
    EXPECT_TRUE(waitForNames(entry, {"a.txt"}) ||
                namesOf(entry->children()) == QStringList({"a.txt", "a.txt.mp3"}));
    // Proves that the children above came from a query still under way, since its worker is held.
    EXPECT_TRUE(entry->metaQuery().isGathering());
    // Removed before the gate opens, so that walks from here on do not run the hook.
    platform::MetadataWalker::setFolderHookForTesting(nullptr);
    gate->open();
    ASSERT_TRUE(waitForNames(entry, {"a.txt", "a.txt.mp3"}));
}

} // namespace
