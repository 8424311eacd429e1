/*
 * Checks what committing an in-place edit does to the file, the alerts and the undo records. The
 * commit is told both the text first shown and the text entered, and it compares these two rather
 * than the entered text with the file's name. A refusal leaves the file and the undo records
 * alone; a rename changes the file, adds one undo group and puts the entry at its sorted place.
 */
#include "SpaceView/VKLInPlaceRename.h"

#include "Operations/VKLFileOperationRecorder.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"

#include <QFile>

namespace {

using Outcome = VKLInPlaceRename::Outcome;

class VKLInPlaceRenameTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        writeFile(path("dir/b.txt"), "b");
        writeFile(path("dir/taken.txt"), "t");
        // A line break is legal in a file name here, but the editor shows another character for
        // it, so the shown text and the real name differ.
        writeFile(path("dir/line\nbreak.txt"), "l");
        folder = VKLFileEntry::make(path("dir"), nullptr, true, false, true);
        // Sorts by name, so that a renamed entry has a place to move to.
        folder->sortChildren(VKLSpaceViewColumnId::name, true, false);
    }

    VKLFileEntryPtr child(const QString& name) { return folder->childNamed(name); }
    size_t undoGroups() const { return VKLFileOperationRecorder::shared().records.size(); }

    tarnix::test::RecordingAlertPresenter* alerts = nullptr;
    VKLFileEntryPtr folder;
};

TEST_F(VKLInPlaceRenameTest, UntouchedTextRenamesNothingEvenWithALineBreak)
{
    const VKLFileEntryPtr broken = child("line\nbreak.txt");
    ASSERT_TRUE(broken);
    // The editor shows "line?break.txt"; confirming it as it stands is no rename.
    EXPECT_EQ(VKLInPlaceRename::commit(broken, broken->localName(), broken->localName()),
              Outcome::unchanged);
    EXPECT_TRUE(QFile::exists(path("dir/line\nbreak.txt")));
    EXPECT_EQ(undoGroups(), 0u);
    EXPECT_TRUE(alerts->messages.empty());
}

TEST_F(VKLInPlaceRenameTest, RefusedNamesAlertAndLeaveTheFile)
{
    const VKLFileEntryPtr b = child("b.txt");
    for (const QString& name : {QString(".."), QString("a/b"), QString("taken.txt")}) {
        // Cleared for each name, so that the count below is that of this refusal alone.
        alerts->messages.clear();
        EXPECT_EQ(VKLInPlaceRename::commit(b, "b.txt", name), Outcome::refused)
            << name.toStdString();
        EXPECT_EQ(alerts->messages.size(), 1u) << name.toStdString();
    }
    EXPECT_EQ(VKLInPlaceRename::commit(b, "b.txt", ""), Outcome::refused);
    EXPECT_TRUE(QFile::exists(path("dir/b.txt")));
    EXPECT_EQ(QFile(path("dir/taken.txt")).size(), 1);
    EXPECT_EQ(undoGroups(), 0u);
}

TEST_F(VKLInPlaceRenameTest, ARenameIsRecordedForUndoAndSortedIn)
{
    const VKLFileEntryPtr b = child("b.txt");
    EXPECT_EQ(VKLInPlaceRename::commit(b, "b.txt", "zz.txt"), Outcome::renamed);
    EXPECT_TRUE(QFile::exists(path("dir/zz.txt")));
    // The same entry object moved to the end: "zz.txt" sorts after the other two names.
    EXPECT_EQ(folder->children().back(), b);
    ASSERT_EQ(undoGroups(), 1u);
    const auto& group = *VKLFileOperationRecorder::shared().records.back();
    EXPECT_EQ(group.action, VKLFileOperation::rename);
    ASSERT_EQ(group.records.size(), 1u);
    EXPECT_EQ(group.records[0].source, path("dir/b.txt"));
    EXPECT_EQ(group.records[0].target, path("dir/zz.txt"));
}

} // namespace
