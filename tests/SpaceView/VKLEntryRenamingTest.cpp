/*
 * Checks the three outcomes of finishing a rename: unchanged, renamed and refused. Each test calls
 * finish on a real file and then compares the disk, the entry, the alerts and the recorded undo
 * groups. Only a rename that took place may leave an undo group.
 */
#include "SpaceView/VKLEntryRenaming.h"

#include "Operations/VKLFileOperationRecorder.h"
#include "Support/InstallFake.h"
#include "Support/QStringPrinter.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"

namespace {

using Outcome = VKLEntryRenaming::Outcome;

class VKLEntryRenamingTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // Replaces the alert presenter before any rename runs, so that messages are collected here
        // and can be counted.
        alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        writeFile(path("folder/name.txt"));
        writeFile(path("folder/taken.txt"));
        folder = VKLFileEntry::make(path("folder"), nullptr, true, false, true);
        entry = folder->childNamed("name.txt");
        ASSERT_TRUE(entry);
    }
    std::size_t recorded() const { return VKLFileOperationRecorder::shared().records.size(); }

    tarnix::test::RecordingAlertPresenter* alerts = nullptr;
    VKLFileEntryPtr folder;
    VKLFileEntryPtr entry;
};

TEST_F(VKLEntryRenamingTest, TheSameNameChangesAndRecordsNothing)
{
    EXPECT_EQ(VKLEntryRenaming::finish(entry, "name.txt"), Outcome::unchanged);
    EXPECT_EQ(recorded(), 0u);
}

TEST_F(VKLEntryRenamingTest, ACaseOnlyChangeRenamesAndRecordsOneUndoGroup)
{
    EXPECT_EQ(VKLEntryRenaming::finish(entry, "Name.txt"), Outcome::renamed);
    EXPECT_TRUE(QFileInfo::exists(path("folder/Name.txt")));
    // The entry object itself takes the new name; it is not replaced by another one.
    EXPECT_EQ(entry->name, "Name.txt");
    ASSERT_EQ(recorded(), 1u);
    const auto& group = VKLFileOperationRecorder::shared().records.back();
    EXPECT_EQ(group->action, VKLFileOperation::rename);
    // One rename makes one group with a single record, whose source and target are full paths.
    ASSERT_EQ(group->records.size(), 1u);
    EXPECT_EQ(group->records[0].source, path("folder/name.txt"));
    EXPECT_EQ(group->records[0].target, path("folder/Name.txt"));
}

TEST_F(VKLEntryRenamingTest, ARefusedNameKeepsTheFileAndTellsWhy)
{
    // taken.txt exists in the same folder, so the rename is refused with one message.
    EXPECT_EQ(VKLEntryRenaming::finish(entry, "taken.txt"), Outcome::refused);
    EXPECT_EQ(entry->name, "name.txt");
    EXPECT_TRUE(QFileInfo::exists(path("folder/name.txt")));
    EXPECT_EQ(alerts->messages.size(), 1u);
    EXPECT_EQ(recorded(), 0u);

    // An empty name is refused without a message.
    EXPECT_EQ(VKLEntryRenaming::finish(entry, ""), Outcome::refused);
    // Still the one message from taken.txt.
    EXPECT_EQ(alerts->messages.size(), 1u);
}

} // namespace
