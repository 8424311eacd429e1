/*
 * Checks what happens when the destination of a copy or move already exists. A task first prepares
 * its items and puts a question to the presenter for a conflict; the case waits for it, answers
 * with skip, keep both, replace or stop, and then waits for the task to end. Each case then looks
 * at the files, at the flags of the items and, where it matters, at the undo records and alerts.
 * Contents beginning with "old" and "new" tell whether a target was kept or overwritten.
 */
#include "Model/VKLFileOperationChecks.h"
#include "OperationTestSupport.h"
#include "Operations/VKLFileOperationDelegate.h"
#include "Operations/VKLFileOperationRecorder.h"

#include <QRegularExpression>

namespace tarnix::test {
namespace {

using Action = VKLFileOperationConflictAction;
using platform::FileSystem;

class VKLFileOperationConflictTest : public OperationTest {
protected:
    // Three sources in src/, each with an older namesake in dst/.
    Items conflictingCopies()
    {
        // Sources and targets differ in content, so a wrongly replaced target shows at once. The
        // files are written anew at each call, which lets a case use this in a loop.
        Items items;
        for (const QString name : {"a", "b", "c"}) {
            writeFile(path("src/" + name), "new " + name.toUtf8());
            writeFile(path("dst/" + name), "old " + name.toUtf8());
            items.push_back(
                makeItem(VKLFileOperation::copy, path("src/" + name), path("dst/" + name)));
        }
        return items;
    }

    QStringList dstEntries() const { return namesIn(path("dst")); }
};

TEST_F(VKLFileOperationConflictTest, SkipAsksAgainUnlessItHoldsForAll)
{
    for (const bool applyToAll : {false, true}) {
        SCOPED_TRACE(applyToAll);
        const auto task = start(conflictingCopies());
        ASSERT_TRUE(waitForQuestion());
        const auto question = presenter->requests.back();
        EXPECT_EQ(question->item, task->items[0]);
        EXPECT_EQ(question->target, path("dst/a"));
        EXPECT_TRUE(question->showApplyToAll);
        presenter->answerLast(Action::skip, applyToAll);
        // Without "apply to all" the answer settles only "a", so "b" and "c" must each bring a
        // question of their own.
        if (!applyToAll) {
            for (const QString name : {"b", "c"}) {
                ASSERT_TRUE(waitForQuestion());
                EXPECT_EQ(presenter->requests.back()->target, path("dst/" + name));
                presenter->answerLast(Action::skip);
            }
        }
        ASSERT_TRUE(waitForTasks());
        // An answered question leaves this list, so an empty one means that nothing more was
        // asked.
        EXPECT_TRUE(presenter->requests.empty());
        for (const auto& item : task->items) {
            EXPECT_TRUE(item->failed);
            // A skipped item loses its target, so it no longer points at a file it did not write.
            EXPECT_FALSE(item->target());
        }
        EXPECT_EQ(contentsOf(path("dst/a")), "old a");
        EXPECT_EQ(dstEntries(), QStringList({"a", "b", "c"}));
        // The last item was left out: no undo group.
        EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
    }
}

TEST_F(VKLFileOperationConflictTest, KeepBothForAllGivesEveryItemAFreeName)
{
    start(conflictingCopies());
    ASSERT_TRUE(waitForQuestion());
    presenter->answerLast(Action::keepBoth, true);
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(presenter->requests.size(), 0u);
    EXPECT_EQ(dstEntries(), QStringList({"a", "a 2", "b", "b 2", "c", "c 2"}));
    EXPECT_EQ(contentsOf(path("dst/b 2")), "new b");
    EXPECT_EQ(contentsOf(path("dst/b")), "old b");
    const auto& group = *VKLFileOperationRecorder::shared().records.back();
    // The record holds the name really used, "c 2", not the one asked for; undo would otherwise
    // concern the old "c".
    EXPECT_EQ(group.records[2].target, path("dst/c 2"));
}

TEST_F(VKLFileOperationConflictTest, ReplaceKeepsTheOldItemUntilTheNewOneIsComplete)
{
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull);
        // Each round has its own folders, so the outcome of the first cannot hide a fault in the
        // second.
        const QString base = path(diskFull ? "full" : "room");
        writeFile(base + "/src/item/file", "new");
        writeFile(base + "/dst/item/mine", "old");
        // The hook returns an error number to make a step fail, or 0 to let it go on. Here only
        // writing the new file inside the folder runs out of space.
        FileSystem::shared().setFaultHook([diskFull](FileSystem::Step step, const QString& file) {
            return diskFull && step == FileSystem::Step::write && file.endsWith("/item/file")
                       ? ENOSPC
                       : 0;
        });
        start({makeItem(VKLFileOperation::copy, base + "/src/item", base + "/dst/item")});
        ASSERT_TRUE(waitForQuestion());
        presenter->answerLast(Action::replace);
        ASSERT_TRUE(waitForTasks());

        EXPECT_EQ(namesIn(base + "/dst"), QStringList{"item"}); // nothing left aside
        if (diskFull) {
            // The old folder is back with its own file, and nothing of the incomplete copy remains
            // in it.
            EXPECT_EQ(namesIn(base + "/dst/item"), QStringList{"mine"});
            EXPECT_EQ(sink->alerts.size(), 1u);
        } else {
            // Replacing is not merging: "mine" is gone along with the old folder.
            EXPECT_EQ(namesIn(base + "/dst/item"), QStringList{"file"});
            EXPECT_EQ(contentsOf(base + "/dst/item/file"), "new");
        }
        EXPECT_EQ(contentsOf(base + "/src/item/file"), "new");
    }
}

TEST_F(VKLFileOperationConflictTest, ReplaceRefusesTheSourceOrAFolderHoldingIt)
{
    writeFile(path("folder/a.txt"), "a");
    const struct {
        QString from;
        QString to;
    } cases[] = {
        {path("folder/a.txt"), path("folder/a.txt")}, // copied onto itself
        {path("folder/a.txt"), path("folder")},       // onto the folder that holds it
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(qPrintable(item.to));
        // Alerts of the round before would spoil the count of one below.
        sink->alerts.clear();
        start({makeItem(VKLFileOperation::move, item.from, item.to)});
        ASSERT_TRUE(waitForQuestion());
        presenter->answerLast(Action::replace);
        ASSERT_TRUE(waitForTasks());
        ASSERT_EQ(sink->alerts.size(), 1u);
        EXPECT_TRUE(sink->alerts[0].message.contains("can’t be replaced"))
            << qPrintable(sink->alerts[0].message);
        // Replacing would first have to clear the target away, and the source with it, so the file
        // must still be there untouched.
        EXPECT_EQ(contentsOf(path("folder/a.txt")), "a");
        EXPECT_EQ(namesIn(path("folder")), QStringList{"a.txt"});
    }
}

// Counts the two delegate calls, to tell a task that ended during its preparation from one that
// started its work.
class WillRunCounter final : public VKLFileOperationDelegate {
public:
    void fileOperationTaskWillRun(VKLFileOperationTask&) override { ++willRun; }
    void fileOperationTaskDidFinish(VKLFileOperationTask&) override { ++didFinish; }
    int willRun = 0;
    int didFinish = 0;
};

TEST_F(VKLFileOperationConflictTest, StopLeavesOutTheRestAndRunsNothing)
{
    writeFile(path("src/1"), "1");
    writeFile(path("src/2"), "2");
    Items items = {makeItem(VKLFileOperation::copy, path("src/1"), path("dst/1")),
                   makeItem(VKLFileOperation::copy, path("src/2"), path("dst/2"))};
    // Items 0 and 1 have free destinations and 2 to 4 are the conflicting ones, so the first
    // question concerns items[2].
    for (Items more = conflictingCopies(); const auto& item : more)
        items.push_back(item);
    auto counter = std::make_shared<WillRunCounter>();
    const auto task = VKLFileOperationManager::shared().addTask(items, VKLSoundEffect::file_added,
                                                                true, presenter, counter);
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(presenter->requests.back()->item, items[2]);
    presenter->answerLast(Action::stop);
    ASSERT_TRUE(waitForTasks());

    // Stop came while the items were still being prepared, so the work never began; the end is
    // reported all the same, exactly once.
    EXPECT_EQ(counter->willRun, 0);
    EXPECT_EQ(counter->didFinish, 1);
    for (size_t index = 2; index < items.size(); ++index)
        EXPECT_TRUE(items[index]->failed && items[index]->finished);
    // Only the item asked about and those after it are marked as failed, although the first two
    // were not copied either.
    EXPECT_FALSE(items[0]->failed);
    // The empty files prepared for the first two items are not left behind.
    EXPECT_EQ(dstEntries(), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
}

TEST_F(VKLFileOperationConflictTest, AQuestionWithNobodyToAnswerItIsAnsweredWithStop)
{
    for (const bool windowClosedFirst : {true, false}) {
        SCOPED_TRACE(windowClosedFirst);
        // In the first round the task is given no presenter at all. In the second the fixture's
        // member keeps it alive after window.reset(), so the question arrives and clearing the
        // requests leaves it unanswered.
        presenter = std::make_shared<RecordingConflictPresenter>();
        auto window = presenter;
        if (windowClosedFirst)
            window.reset(); // the task keeps its window weakly
        const auto items = conflictingCopies();
        VKLFileOperationManager::shared().addTask(items, VKLSoundEffect::silence, true, window);
        window.reset();
        if (!windowClosedFirst) {
            ASSERT_TRUE(waitForQuestion());
            presenter->requests.clear(); // the dialog went away unanswered
        }
        ASSERT_TRUE(waitForTasks());
        EXPECT_TRUE(items[0]->failed && items[2]->finished);
        // No message means that the source is not busy any more: the ended task has released its
        // items.
        EXPECT_FALSE(checkPathsAvailable({path("src/a")}));
        EXPECT_EQ(contentsOf(path("dst/a")), "old a");
    }
}

TEST_F(VKLFileOperationConflictTest, ADestinationThatIsALinkConflictsWhateverItPointsTo)
{
    writeFile(path("src/a"), "a");
    makeDir(path("dst"));
    // The link points to nothing, so a test that followed it would find the destination free. It
    // must count as taken, and keeping both must leave it as it is.
    ASSERT_TRUE(QFile::link(path("dst/missing"), path("dst/a")));
    start({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a"))});
    ASSERT_TRUE(waitForQuestion());
    presenter->answerLast(Action::keepBoth);
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(contentsOf(path("dst/a 2")), "a");
    EXPECT_EQ(QFile::symLinkTarget(path("dst/a")), path("dst/missing"));
}

} // namespace
} // namespace tarnix::test
