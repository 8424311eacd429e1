/*
 * Checks deleting for good and duplicating against real files in the fixture's folder r. Both
 * commands go through content and start file tasks. Deleting first puts a question to the fake
 * alerts and starts its task only once the test answers it. Duplicating starts its task at once,
 * so the test inspects the task, waits with waitForTasks and only then counts files on disk.
 */
#include "Operations/VKLFileOperationRecorder.h"
#include "SpaceCommandTestSupport.h"
#include "SpaceView/VKLSpaceDeleteImmediately.h"
#include "SpaceView/VKLSpaceDuplicate.h"

using namespace tarnix::test;

namespace {

class SpaceDeleteDuplicateTest : public SpaceCommandTest {
protected:
    VKLSpaceDeleteImmediately deleter{content};
    VKLSpaceDuplicate duplicator{content};
};

} // namespace

TEST_F(SpaceDeleteDuplicateTest, DeleteAsksWithCancelAsTheDefaultAndDeletesOnlyOnDelete)
{
    deleter.deleteImmediately({entry("r/a.txt")});
    ASSERT_EQ(alerts->questions.size(), 1u);
    const platform::AlertQuestion& question = alerts->questions[0];
    EXPECT_EQ(question.style, platform::AlertStyle::Warning);
    EXPECT_EQ(question.text, "Are you sure you want to delete “a.txt”?");
    EXPECT_EQ(question.informativeText,
              "This item will be deleted immediately. You can’t undo this action.");
    EXPECT_EQ(question.acceptTitle, "Delete");
    EXPECT_EQ(question.rejectTitle, "Cancel");
    EXPECT_TRUE(question.rejectIsDefault);

    ASSERT_TRUE(alerts->answer(false));
    // Refusing must leave no task behind, not merely a file that happens to exist still.
    EXPECT_FALSE(lastTask());
    EXPECT_TRUE(QFile::exists(path("r/a.txt")));

    deleter.deleteImmediately({entry("r/a.txt")});
    ASSERT_TRUE(alerts->answer(true));
    ASSERT_TRUE(waitForTasks());
    EXPECT_FALSE(QFile::exists(path("r/a.txt")));
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty()); // no undo for this
}

TEST_F(SpaceDeleteDuplicateTest,
       DeleteCountsTheChosenItemsRemovesTopLevelOnesAndSparesTheShownFolder)
{
    // old.txt lies inside dest, so the question counts both chosen items while the task holds one:
    // deleting dest takes old.txt along.
    deleter.deleteImmediately({entry("r/dest"), entry("r/dest/old.txt")});
    ASSERT_EQ(alerts->questions.size(), 1u);
    EXPECT_EQ(alerts->questions[0].text, "Are you sure you want to delete the 2 selected items?");
    EXPECT_EQ(alerts->questions[0].informativeText,
              "2 items will be deleted immediately. You can’t undo this action.");
    ASSERT_TRUE(alerts->answer(true));
    ASSERT_TRUE(lastTask());
    EXPECT_EQ(lastTask()->items.size(), 1u);
    ASSERT_TRUE(waitForTasks());
    EXPECT_FALSE(QFileInfo::exists(path("r/dest")));

    // The shown folder among the chosen items stops the whole request: the count stays at the one
    // earlier question, and a.txt, chosen along with it, survives.
    deleter.deleteImmediately({entry("r/a.txt"), rootEntry});
    EXPECT_EQ(alerts->questions.size(), 1u);
    EXPECT_TRUE(QFile::exists(path("r/a.txt")));
}

TEST_F(SpaceDeleteDuplicateTest, DuplicateMakesOneTaskForEveryFolderAndLeavesOutTheRoot)
{
    // The two files lie in different folders, yet one task carries both items.
    ASSERT_TRUE(duplicator.duplicate({entry("r/dest/old.txt"), entry("r/a.txt")}));
    const auto task = lastTask();
    ASSERT_TRUE(task);
    ASSERT_EQ(task->items.size(), 2u);
    for (const auto& item : task->items) {
        EXPECT_EQ(item->action, VKLFileOperation::duplicate);
        // A duplicate carries no target path; each copy lands beside its source, as the counts
        // below show.
        EXPECT_FALSE(item->to);
    }
    ASSERT_TRUE(waitForTasks());
    // old.txt and its copy make 2 here; in r the copy of a.txt brings the files to 3, folders not
    // counted.
    EXPECT_EQ(QDir(path("r/dest")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(path("r")).entryList(QDir::Files).size(), 3);

    EXPECT_FALSE(duplicator.duplicate({rootEntry}));
    EXPECT_FALSE(duplicator.duplicate({}));
}
