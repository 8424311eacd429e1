/*
 * Tests the way a file change takes into the shown tree: operations are queued, taken a tick at a
 * time, merged into one outcome per path, read from disk and applied to the entries. The two queue
 * tests work on plain values. The fixture's tests run a folder on disk through a view that records
 * what it is told as strings in calls. Applying ends in a later turn of the event loop, so those
 * tests wait for a recorded call, a count or a selection before they compare.
 */
#include "Model/VKLFileAttributeReader.h"
#include "SlotRecordingContent.h"
#include "SpaceView/VKLNodeBatchTurns.h"
#include "SpaceView/VKLNodeOperationQueue.h"
#include "SpaceView/VKLNodeTreeApplier.h"
#include "SpaceView/VKLNodeTreeReader.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Support/TarnixTest.h"

#include <QTest>

using tarnix::test::SlotRecordingContent;
using tarnix::test::SlotRecordingPane;

namespace {

VKLNodeOperation ensure(const QString& path)
{
    return {VKLNodeOperationType::ensure, path};
}

VKLNodeOperation remove(const QString& path)
{
    return {VKLNodeOperationType::remove, path};
}

VKLNodeOperation check(const QString& path)
{
    return {VKLNodeOperationType::check, path};
}

TEST(VKLNodeOperationQueueTest, TakesFiftyATickAndLetsTheLastOperationOfAPathWin)
{
    VKLNodeOperationQueue queue;
    // Three folders get 40 items each, below the 50 of one tick, so no folder is taken whole and
    // the 120 operations leave as 50, 50 and 20.
    for (int i = 0; i < 120; ++i)
        queue.append({ensure(QStringLiteral("/f%1/item%2").arg(i % 3).arg(i))});
    std::vector<size_t> sizes;
    while (!queue.isEmpty()) {
        const VKLNodeOperationQueue::Take taken = queue.take();
        EXPECT_FALSE(taken.folder);
        sizes.push_back(taken.operations.size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{50, 50, 20}));

    // Order decides, path by path: /a/x is ensured and then removed, so it is a removal; /a/y is
    // removed and then ensured twice, so it is an ensure, held once because the results are sets.
    const VKLNodeOperationBatch batch = VKLNodeOperationBatch::merge(
        {ensure("/a/x"), remove("/a/x"), remove("/a/y"), ensure("/a/y"), ensure("/a/y")});
    EXPECT_EQ(batch.removals, QSet<QString>{"/a/x"});
    EXPECT_EQ(batch.ensures, QSet<QString>{"/a/y"});
    // Checks follow the same rule with a set of their own: the removal after the check of /a/x
    // wins, and the check after the ensure of /a/y wins, which leaves ensures empty.
    const VKLNodeOperationBatch checked = VKLNodeOperationBatch::merge(
        {check("/a/x"), remove("/a/x"), ensure("/a/y"), check("/a/y"), check("/a/z")});
    EXPECT_EQ(checked.removals, QSet<QString>{"/a/x"});
    EXPECT_TRUE(checked.ensures.isEmpty());
    EXPECT_EQ(checked.checks, (QSet<QString>{"/a/y", "/a/z"}));
}

TEST(VKLNodeOperationQueueTest, AFolderWithMoreThanATickTakesIsTakenWhole)
{
    VKLNodeOperationQueue queue;
    queue.append({ensure("/b/first")});
    for (int i = 0; i < 60; ++i)
        queue.append({ensure(QStringLiteral("/busy/%1").arg(i))});
    queue.append({remove("/b/last")});
    // The 60 operations of /busy are more than a tick's 50, so they leave together, ahead of
    // /b/first although that was queued earlier.
    const VKLNodeOperationQueue::Take crowded = queue.take();
    EXPECT_EQ(crowded.folder, "/busy");
    EXPECT_EQ(crowded.operations.size(), 60u);
    // The others keep their queued order, though the crowded folder was taken out from between
    // them.
    const VKLNodeOperationQueue::Take rest = queue.take();
    EXPECT_FALSE(rest.folder);
    ASSERT_EQ(rest.operations.size(), 2u);
    EXPECT_EQ(rest.operations[0].path, "/b/first");
    EXPECT_EQ(rest.operations[1].path, "/b/last");
}

// Shows folder r with the file a and the folder d, which holds x. Sorted by name, a is row 0 and d
// is row 1; the recorded row numbers in the tests rest on that.
class VKLNodeOperationsTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        makeDir(path("r/d"));
        writeFile(path("r/a"));
        writeFile(path("r/d/x"));
        // The pane is attached before the root is set, because the wait below ends with the status
        // the pane is told.
        view.setDelegate(&pane);
        root = VKLFileEntry::make(path("r"), nullptr, false, false, true);
        root->sortChildren(VKLSpaceViewColumnId::name, true, false);
        view.setRoot(root, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.statuses.empty(); }, 5000));
        // Loading d here makes x a known entry, so operations inside d meet a loaded folder.
        ASSERT_TRUE(root->childNamed("d")->loadChildren(false));
        view.calls.clear();
    }

    // Applies a batch and waits until the view was told its end (the touched folders).
    void apply(const QSet<QString>& removals, const QSet<QString>& ensures, bool select = false)
    {
        view.applyNodeOperations(removals, ensures, select);
        // Good for one batch per test: a "folder" call left from an earlier batch would end the
        // wait at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.callsOf("folder").isEmpty(); }, 5000));
    }

    // Declared before view and so destroyed after it, since view is given its address as delegate.
    SlotRecordingPane pane;
    SlotRecordingContent view;
    VKLFileEntryPtr root;
};

TEST_F(VKLNodeOperationsTest, AFolderAndAnItemInsideItLeaveAsOneRemoval)
{
    apply({path("r/d"), path("r/d/x")}, {});
    // Only the folder's row: its item left with it.
    EXPECT_EQ(view.callsOf("remove"), QStringList{"remove r:1"});
    EXPECT_FALSE(root->childNamed("d"));
    EXPECT_EQ(view.calls.mid(1, 1), QStringList{"status"});
}

TEST_F(VKLNodeOperationsTest, EnsuresAddNewItemsOfLoadedFoldersAndRefreshKnownOnes)
{
    writeFile(path("r/c"));
    writeFile(path("r/.hidden"));
    makeDir(path("r/unloaded"));
    writeFile(path("r/unloaded/z"));
    writeFile(path("r/a"), "longer");
    // c and unloaded become rows. .hidden gets none, z does not open or load its folder, and
    // elsewhere is neither on disk nor below r. The known a is only refreshed, to the 6 bytes of
    // "longer".
    apply({}, {path("r/c"), path("r/.hidden"), path("r/unloaded"), path("r/unloaded/z"),
               path("r/a"), path("elsewhere")});
    EXPECT_EQ(SlotRecordingContent::names(root->children()), "a,c,d,unloaded");
    EXPECT_EQ(root->childNamed("a")->size, 6u);
    EXPECT_FALSE(root->childNamed("unloaded")->expanded);
    QStringList inserts = view.callsOf("insert");
    // Sorted because the order of the two inserts does not matter here. One names no entries; the
    // other tells c and unloaded together.
    inserts.sort();
    EXPECT_EQ(inserts, (QStringList{"insert ", "insert c,unloaded"}));
    EXPECT_EQ(view.callsOf("refresh"), QStringList{"refresh a"});
    EXPECT_EQ(view.callsOf("status").size(), 1);
}

TEST_F(VKLNodeOperationsTest, AMirroredOperationSelectsWhatItEnsured)
{
    writeFile(path("r/d/new"));
    apply({path("r/a")}, {path("r/d/new")}, true);
    // The selection comes later than the "folder" call that apply waits for, so it needs a wait of
    // its own.
    EXPECT_TRUE(view.selectedItems().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.selectedItems().empty(); }, 2000));
    EXPECT_EQ(view.selectedItems()[0]->path(), path("r/d/new"));
    EXPECT_FALSE(root->childNamed("a"));
}

TEST_F(VKLNodeOperationsTest, TheDrainCycleAppliesAppendedOperations)
{
    writeFile(path("r/b"));
    view.appendNodeOperations({ensure(path("r/b")), remove(path("r/a"))});
    EXPECT_EQ(view.pendingNodeOperationCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view.pendingNodeOperationCount() == 0 && !view.callsOf("insert").isEmpty(); },
        5000));
    EXPECT_EQ(SlotRecordingContent::names(root->children()), "b,d");
}

TEST_F(VKLNodeOperationsTest, AChangeReportedByTheWatcherIsReadOnTheNodeQueue)
{
    // The watcher's reports say nothing of whether the item is there; the read decides.
    view.detach(); // only these operations, not the watcher's own
    writeFile(path("r/b"));
    ASSERT_TRUE(QFile::remove(path("r/a")));
    // b is on disk and gets a row, a was deleted and loses its row, and gone has neither file nor
    // row and changes nothing.
    view.appendNodeOperations({check(path("r/b")), check(path("r/a")), check(path("r/gone"))});
    view.refreshIfNeeded();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view.pendingNodeOperationCount() == 0 && !view.callsOf("folder").isEmpty(); },
        5000));
    EXPECT_EQ(SlotRecordingContent::names(root->children()), "b,d");
}

TEST_F(VKLNodeOperationsTest, AReadTakenWhileACopyRanMarksNoRowOnceTheCopyHasEnded)
{
    // Read on the node queue while copies wrote to "a" (an existing row), "b" (new) and "c"
    // (new); the copies of "a" and "b" ended before the read was applied, "c"'s still runs.
    writeFile(path("r/b"));
    writeFile(path("r/c"));
    // A flag tells whether its copy has ended: a and b share the one that is true, c has the one
    // that is still false.
    const auto endedFlag = std::make_shared<std::atomic<bool>>(true);
    const auto runningFlag = std::make_shared<std::atomic<bool>>(false);
    std::vector<VKLNodeReadItem> items;
    for (const auto& [name, flag] :
         {std::pair{"a", endedFlag}, {"b", endedFlag}, {"c", runningFlag}}) {
        VKLNodeReadItem item;
        item.path = path(QString("r/") + name);
        item.attributes = VKLFileAttributeReader::read(item.path, std::nullopt, {});
        item.attributes.runningCopy = VKLRunningCopy{path(QString("src/") + name), 1, flag};
        item.created =
            VKLFileEntry::makeRead(item.path, name, false, root->sortOptions(), item.attributes);
        items.push_back(item);
    }
    // Makes sure that b carries its source before it is applied, so that the missing source below
    // is the applier's work and not an entry that never had one.
    ASSERT_TRUE(items[1].created->sourcePath());
    VKLNodeTreeApplier(view).ensure(items);
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(root->childNamed(name)) << name;
    EXPECT_FALSE(root->childNamed("a")->sourcePath());
    EXPECT_FALSE(root->childNamed("b")->sourcePath());
    EXPECT_EQ(root->childNamed("c")->sourcePath(), path("src/c"));
}

TEST_F(VKLNodeOperationsTest, ManyNewFilesInOneFolderComeInOneRead)
{
    view.detach(); // only these operations, not the watcher's own
    std::vector<VKLNodeOperation> operations;
    for (int i = 0; i < 300; ++i) {
        const QString file = path(QStringLiteral("r/n%1").arg(i, 3, 10, QChar('0')));
        writeFile(file);
        operations.push_back(ensure(file));
    }
    ASSERT_TRUE(QFile::remove(path("r/a")));
    operations.push_back(remove(path("r/a")));
    view.appendNodeOperations(operations);
    view.refreshIfNeeded();
    // Waits for the number of rows and not for the first insert, as the rows are told in several.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.inserted == 300; }, 10000));
    // Put into the tree a slice at a time, each slice's rows told at once.
    const qsizetype slices =
        (300 + VKLNodeBatchTurns::sliceSize - 1) / VKLNodeBatchTurns::sliceSize;
    // The division rounds up so that a last slice that is not full counts too: with a slice size
    // of 200, 300 rows would make 2 inserts.
    EXPECT_EQ(view.callsOf("insert").size(), slices);
    EXPECT_EQ(view.callsOf("remove"), QStringList{"remove r:0"});
    // The 300 new files and d; a has left.
    EXPECT_EQ(root->children().size(), 301u);
    EXPECT_EQ(view.pendingNodeOperationCount(), 0);
}

TEST_F(VKLNodeOperationsTest, RemovingOneEntryDeselectsItAndTellsItsRow)
{
    const VKLFileEntryPtr a = root->childNamed("a");
    view.setSelectedItems({a});
    view.calls.clear();
    view.removeEntryForPath(path("r/a"));
    EXPECT_TRUE(view.selectedItems().empty());
    // The whole list is compared: the row is told before the call returns, while the "folder" call
    // comes later and is waited for.
    EXPECT_EQ(view.calls, QStringList{"removeRow r:0"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.calls.contains("folder " + path("r")); }, 2000));
}

} // namespace
