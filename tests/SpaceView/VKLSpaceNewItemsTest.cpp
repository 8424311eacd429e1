/*
 * Exercises the making of new folders and files in a pane: the item on disk, its undo record, and
 * the selecting and renaming that follow in the view. Items are made and recorded before the call
 * returns, but their entries are read in later, so the tests check disk and records at once and
 * wait for the view. Fault hooks and a gate on the shared FileSystem bring about name clashes,
 * errors and a running copy at a chosen moment. A new folder with items also waits for the move
 * task that fills it.
 */
#include "SpaceView/VKLSpaceNewItems.h"

#include "Operations/VKLFileOperationRecorder.h"
#include "SpaceCommandTestSupport.h"

#include <QDir>
#include <cerrno>
#include <sys/stat.h>

using namespace tarnix::test;
using platform::FileSystem;

namespace {

class SpaceNewItemsTest : public SpaceCommandTest {
protected:
    std::vector<std::shared_ptr<VKLFileOperationRecordGroup>> groups() const
    {
        // Returned by value, so a result is a snapshot; the tests call this again after each
        // operation.
        return VKLFileOperationRecorder::shared().records;
    }

    QStringList namesIn(const QString& relative) const
    {
        // QDir sorts by name by default, so results can be compared with literal lists. Hidden
        // files are left out.
        return QDir(path(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // The maker stands in for creating a file from a template: it gets a name and a folder and
    // returns the path it made. An empty optional means that nothing was made.
    VKLSpaceNewItems newItems{content, [this](const QString& name, const QString& folder) {
                                  const QString made = folder + "/" + name;
                                  writeFile(made, "template");
                                  return std::optional(made);
                              }};
};

} // namespace

TEST_F(SpaceNewItemsTest, NewFoldersAreNumberedRecordedAndShown)
{
    newItems.newFolder(rootEntry);
    newItems.newFolder(rootEntry);
    EXPECT_TRUE(QFileInfo(path("r/untitled folder")).isDir());
    EXPECT_TRUE(QFileInfo(path("r/untitled folder 2")).isDir());
    // Each call files its own group, so index 1 belongs to the second folder. A created folder has
    // no source, and its record keeps that field empty.
    ASSERT_EQ(groups().size(), 2u);
    EXPECT_EQ(groups()[1]->action, VKLFileOperation::create_folder);
    EXPECT_EQ(groups()[1]->records.front().source, "");
    EXPECT_EQ(groups()[1]->records.front().target, path("r/untitled folder 2"));
    // The new folder's entry is read off the main thread, then selected and opened for renaming.
    EXPECT_TRUE(QTest::qWaitFor([&] { return content.renamed.size() == 2; }));
    EXPECT_EQ(content.renamed.back(), entry("r/untitled folder 2"));
    EXPECT_EQ(content.selectedItems(), std::vector{entry("r/untitled folder 2")});
}

TEST_F(SpaceNewItemsTest, ANewItemInAFolderNotYetReadReadsItFirst)
{
    writeFile(path("r/dest/sub/x.txt"));
    showRoot();
    const VKLFileEntryPtr sub = entry("r/dest/sub");
    // The test means something only if the folder is known but not yet read.
    ASSERT_TRUE(sub && !sub->expanded);
    newItems.newFile("notes.txt", sub);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !content.renamed.empty(); }));
    // The older file has an entry too, so the folder was read as a whole and not just given the
    // new item.
    EXPECT_TRUE(entry("r/dest/sub/x.txt"));
    EXPECT_EQ(content.renamed, std::vector{entry("r/dest/sub/notes.txt")});
    EXPECT_EQ(content.revealed, std::vector{sub});
}

TEST_F(SpaceNewItemsTest, AFolderMadeBetweenNamingAndCreatingStaysItsMakers)
{
    // Another program makes "untitled folder", with a file in it, just before our mkdir.
    FileSystem::shared().setFaultHook([this](FileSystem::Step step, const QString& item) {
        // The suffix does not match "untitled folder 2", and the exists check keeps this to one
        // time. Calling ::mkdir directly goes around FileSystem, so the hook does not call itself.
        if (step == FileSystem::Step::createFolder && item.endsWith("/untitled folder") &&
            !QFileInfo::exists(item)) {
            ::mkdir(QFile::encodeName(item).constData(), 0777);
            writeFile(item + "/theirs.txt", "theirs");
        }
        // 0 lets the real step go on; it then meets the folder just made and must move on to the
        // next number instead of adopting that folder.
        return 0;
    });
    newItems.newFolder(rootEntry);

    EXPECT_TRUE(alerts->messages.empty());
    EXPECT_EQ(namesIn("r/untitled folder"), QStringList{"theirs.txt"});
    EXPECT_TRUE(QFileInfo(path("r/untitled folder 2")).isDir());
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0]->records.front().target, path("r/untitled folder 2"));
}

TEST_F(SpaceNewItemsTest, AFolderThatCannotBeMadeIsReportedAndNotRecorded)
{
    FileSystem::shared().setFaultHook([](FileSystem::Step step, const QString&) {
        // Unlike a name already taken, this error is not answered by trying another number: it
        // ends in a single critical alert.
        return step == FileSystem::Step::createFolder ? EACCES : 0;
    });
    newItems.newFolder(rootEntry);
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_EQ(alerts->messages[0].style, platform::AlertStyle::Critical);
    EXPECT_TRUE(groups().empty());
}

TEST_F(SpaceNewItemsTest, NewFileUsesTheMakerAndRecordsTheTemplate)
{
    newItems.newFile("notes.txt", entry("r/dest"));
    EXPECT_TRUE(QFileInfo(path("r/dest/notes.txt")).isFile());
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0]->action, VKLFileOperation::create_file);
    // For a new file the source holds the template's name, not a path.
    EXPECT_EQ(groups()[0]->records.front().source, "notes.txt");
    EXPECT_TRUE(groups()[0]->records.front().stamp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(entry("r/dest/notes.txt")); }));

    VKLSpaceNewItems failing(
        content, [](const QString&, const QString&) { return std::optional<QString>(); });
    failing.newFile("notes.txt", rootEntry);
    // The maker gave no path, so nothing is recorded; the one group left is from the first file.
    EXPECT_EQ(groups().size(), 1u);
}

TEST_F(SpaceNewItemsTest, NewFolderWithItemsMovesThemInThenSelectsAndRenamesTheFolder)
{
    newItems.newFolderWithItems({entry("r/a.txt"), entry("r/b.txt")});
    // The move starts once the new folder's entry has been read in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return namesIn("r/New Folder With Items").size() == 2; }));
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn("r/New Folder With Items"), (QStringList{"a.txt", "b.txt"}));
    const VKLFileEntryPtr folder = entry("r/New Folder With Items");
    ASSERT_TRUE(folder);
    EXPECT_EQ(content.selectedItems(), std::vector{folder});
    EXPECT_TRUE(QTest::qWaitFor([&] { return content.renamed == std::vector{folder}; }));
    // Only the move is undone later; the folder itself files no step.
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0]->action, VKLFileOperation::move);
}

TEST_F(SpaceNewItemsTest, NewFolderWithItemsGoesIntoTheDeepestCommonFolder)
{
    writeFile(path("r/dest/sub/x.txt"));
    showRoot();
    // x.txt gets an entry only once its folder is read, and the call below needs that entry.
    entry("r/dest/sub")->loadChildren(false);
    // One item lies in r/dest and the other in r/dest/sub, so the deepest folder holding both is
    // r/dest, and the new folder is made there.
    newItems.newFolderWithItems({entry("r/dest/old.txt"), entry("r/dest/sub/x.txt")});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return namesIn("r/dest/New Folder With Items").size() == 2; }));
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(namesIn("r/dest/New Folder With Items"), (QStringList{"old.txt", "x.txt"}));
    EXPECT_EQ(content.revealed, std::vector{entry("r/dest")});
}

TEST_F(SpaceNewItemsTest, NewFolderWithItemsIsRefusedForTheShownFolderAndBusyItems)
{
    // The shown folder cannot be moved into a folder made inside itself, so nothing may be created
    // at all.
    newItems.newFolderWithItems({rootEntry});
    EXPECT_FALSE(QFileInfo::exists(path("r/New Folder With Items")));
    EXPECT_FALSE(QFileInfo::exists(path("r/New Folder With Items/r")));

    // Holds the copy at its write to dest/a.txt, which keeps its source r/a.txt busy for as long
    // as the gate is shut.
    gate.hold(FileSystem::Step::write, "dest/a.txt");
    VKLFileOperationManager::shared().addTask(
        {makeItem(VKLFileOperation::copy, path("r/a.txt"), path("r/dest/a.txt"))},
        VKLSoundEffect::silence, false, presenter);
    // Without this wait the request below could come before the copy has started, and the item
    // would not be busy yet.
    ASSERT_TRUE(gate.waitUntilReached());
    newItems.newFolderWithItems({entry("r/a.txt")});
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_TRUE(alerts->messages[0].text.contains("busy"));
    // The refusal has to come before the folder is made, or an empty one would be left behind.
    EXPECT_FALSE(QFileInfo::exists(path("r/New Folder With Items")));
    // Lets the held copy finish, so that it does not stay blocked after the test.
    gate.open();
}
