#include "SpaceView/VKLSpaceFileOperations.h"

#include "SpaceCommandTestSupport.h"

#include <cerrno>

using namespace tarnix::test;
using platform::FileSystem;

namespace {

class SpaceFileOperationsTest : public SpaceCommandTest {
protected:
    std::shared_ptr<VKLSpaceFileOperations> operations = VKLSpaceFileOperations::of(content);
};

} // namespace

TEST_F(SpaceFileOperationsTest, TheContentAnswersItsTasksThroughOneObject)
{
    EXPECT_EQ(content.operationDelegate, operations);
    EXPECT_EQ(VKLSpaceFileOperations::of(content), operations);
}

TEST_F(SpaceFileOperationsTest, NestedSourcesGoWithTheirFolderAndNothingGoesIntoItself)
{
    writeFile(path("r/dest/sub/inner.txt"));
    makeDir(path("r/other"));
    showRoot();
    ASSERT_TRUE(operations->performFileOperation(
        entry("r/other"), {path("r/dest/old.txt"), path("r/dest"), path("r/a.txt")}, true));
    const auto task = lastTask();
    ASSERT_EQ(task->items.size(), 2u);
    EXPECT_EQ(task->items[0]->from, path("r/a.txt"));
    EXPECT_EQ(task->items[1]->from, path("r/dest"));
    ASSERT_TRUE(waitForTasks());

    EXPECT_FALSE(operations->performFileOperation(entry("r/dest/sub"), {path("r/dest")}, true));
    EXPECT_FALSE(operations->performFileOperation(entry("r/dest"), {path("r/dest")}, false));
    content.controller.reset();
    EXPECT_FALSE(operations->performFileOperation(entry("r/dest"), {path("r/a.txt")}, true));
}

// The tree shows a move as soon as it starts; the disk decides what it shows once it ends.
TEST_F(SpaceFileOperationsTest, AMirroredMoveWhoseItemFailsShowsWhatIsOnDiskAtTheEnd)
{
    // The move cannot rename (another file system, says the system), so it copies; the copy
    // fails after the tree already shows the file in its new place.
    std::atomic<int> targetWrites{0};
    gate.hold(FileSystem::Step::write, "dest/a.txt", 2,
              [&](FileSystem::Step step, const QString& itemPath) {
                  if (step == FileSystem::Step::move && itemPath.endsWith("r/a.txt"))
                      return EXDEV;
                  if (step == FileSystem::Step::write && itemPath.endsWith("dest/a.txt") &&
                      ++targetWrites >= 2)
                      return ENOSPC;
                  return 0;
              });
    ASSERT_TRUE(operations->performFileOperation(entry("r/dest"), {path("r/a.txt")}, false));
    ASSERT_TRUE(gate.waitUntilReached());
    const bool mirrored = QTest::qWaitFor([&] { return !entry("r/a.txt"); }, 1000);
    if (!mirrored)
        gate.open();
    ASSERT_TRUE(mirrored) << "the tree does not show the move while it runs";
    EXPECT_TRUE(entry("r/dest/a.txt"));
    gate.open();
    ASSERT_TRUE(waitForTasks());

    ASSERT_TRUE(QFile::exists(path("r/a.txt")));
    ASSERT_FALSE(QFile::exists(path("r/dest/a.txt")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return entry("r/a.txt") && !entry("r/dest/a.txt"); }));
}

TEST_F(SpaceFileOperationsTest, ATaskEndSelectsWhatWasAskedAndRenamesItAMomentLater)
{
    content.selectionAfterOperation = std::vector{entry("r/b.txt")};
    content.editingAfterOperation = true;
    ASSERT_TRUE(operations->performFileOperation(entry("r/dest"), {path("r/a.txt")}, true));
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(content.selectedItems(), std::vector{entry("r/b.txt")});
    EXPECT_GE(content.focused, 1);
    EXPECT_FALSE(content.selectionAfterOperation);
    EXPECT_FALSE(content.editingAfterOperation);
    EXPECT_TRUE(content.renamed.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !content.renamed.empty(); }));
    EXPECT_EQ(content.renamed, std::vector{entry("r/b.txt")});

    // Renaming with nothing selected renames nothing, and still clears the request. The task
    // after it renames its file a moment later; a rename the first had asked for would have come
    // before.
    content.renamed.clear();
    content.selectionAfterOperation = std::vector<VKLFileEntryPtr>{};
    content.editingAfterOperation = true;
    ASSERT_TRUE(operations->performFileOperation(entry("r/dest"), {path("r/b.txt")}, true));
    ASSERT_TRUE(waitForTasks());
    EXPECT_FALSE(content.editingAfterOperation);
    EXPECT_TRUE(content.renamed.empty());
    writeFile(path("r/c.txt"));
    content.selectionAfterOperation = std::vector{entry("r/dest")};
    content.editingAfterOperation = true;
    ASSERT_TRUE(operations->performFileOperation(entry("r/dest"), {path("r/c.txt")}, true));
    ASSERT_TRUE(waitForTasks());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !content.renamed.empty(); }));
    EXPECT_EQ(content.renamed, std::vector{entry("r/dest")});
}

TEST_F(SpaceFileOperationsTest, AFinishedArchiveIsSelectedAndRenamedAndOneOutsideIsIgnored)
{
    writeFile(path("r/Archive.zip"), "PK");
    operations->archiveDidFinish(path("r/Archive.zip"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !content.renamed.empty(); }));
    const VKLFileEntryPtr archive = entry("r/Archive.zip");
    ASSERT_TRUE(archive);
    EXPECT_EQ(content.selectedItems(), std::vector{archive});
    EXPECT_EQ(content.renamed, std::vector{archive});

    // Outside the view, unnamed, or gone before it was read: nothing is selected.
    // The archives are read in the order they finished, so the last one's rename comes after
    // anything the others would have done.
    writeFile(path("elsewhere.zip"));
    writeFile(path("r/Last.zip"), "PK");
    content.setSelectedItems({});
    content.renamed.clear();
    operations->archiveDidFinish(path("elsewhere.zip"), true);
    operations->archiveDidFinish(std::nullopt, true);
    operations->archiveDidFinish(path("r/Gone.zip"), true);
    operations->archiveDidFinish(path("r/Last.zip"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !content.renamed.empty(); }));
    EXPECT_EQ(content.renamed, std::vector{entry("r/Last.zip")});
    EXPECT_EQ(content.selectedItems(), std::vector{entry("r/Last.zip")});
    EXPECT_FALSE(entry("r/Gone.zip"));
}
