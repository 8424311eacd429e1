/*
 * Checks the in-place rename at two edges: a name that differs only in case, and an empty one.
 * Each commit gets the entry, the text the editor started with and the text it ended with. The
 * tests then compare the outcome with the disk, the alerts and the undo groups.
 */
#include "Operations/VKLFileOperationRecorder.h"
#include "SpaceView/VKLInPlaceRename.h"
#include "Support/InstallFake.h"
#include "Support/QStringPrinter.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"

namespace {

using Outcome = VKLInPlaceRename::Outcome;

class VKLInPlaceRenameCaseTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        writeFile(path("folder/name.txt"));
        folder = VKLFileEntry::make(path("folder"), nullptr, true, false, true);
        entry = folder->childNamed("name.txt");
        ASSERT_TRUE(entry);
    }
    std::size_t recorded() const { return VKLFileOperationRecorder::shared().records.size(); }

    tarnix::test::RecordingAlertPresenter* alerts = nullptr;
    VKLFileEntryPtr folder;
    VKLFileEntryPtr entry;
};

// The names differ as texts, so a change of case alone goes through the file model.
TEST_F(VKLInPlaceRenameCaseTest, ACaseOnlyChangeRenamesAndRecordsOneUndoGroup)
{
    // "name.txt" and "Name.txt" are unequal as texts, so this is not taken as unchanged, and the
    // entry, the file and the undo record all get the new case.
    EXPECT_EQ(VKLInPlaceRename::commit(entry, entry->name, "Name.txt"), Outcome::renamed);
    EXPECT_TRUE(QFileInfo::exists(path("folder/Name.txt")));
    EXPECT_EQ(entry->name, "Name.txt");
    ASSERT_EQ(recorded(), 1u);
    const auto& group = VKLFileOperationRecorder::shared().records.back();
    EXPECT_EQ(group->action, VKLFileOperation::rename);
    ASSERT_EQ(group->records.size(), 1u);
    EXPECT_EQ(group->records[0].source, path("folder/name.txt"));
    EXPECT_EQ(group->records[0].target, path("folder/Name.txt"));
}

TEST_F(VKLInPlaceRenameCaseTest, AnEmptyNameIsRefusedWithoutAMessage)
{
    EXPECT_EQ(VKLInPlaceRename::commit(entry, entry->name, ""), Outcome::refused);
    // Refused, but silently: nothing is shown and nothing can be undone.
    EXPECT_TRUE(alerts->messages.empty());
    EXPECT_EQ(recorded(), 0u);
}

} // namespace
