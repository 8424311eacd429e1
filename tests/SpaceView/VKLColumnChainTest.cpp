/*
 * Checks the rules that turn a selection into a row of folder columns, and the way back from user
 * actions to a new selection. The functions under test are static and take the root, selection or
 * columns as arguments, so no view is built. Most tests compare paths relative to the fixture's
 * root, where an empty string stands for the root itself. The last group is pure width arithmetic
 * and needs no files.
 */
#include "SpaceView/VKLColumnChain.h"

#include "SpaceView/ColumnFixture.h"
#include "Support/QStringPrinter.h"

namespace {

using tarnix::test::ColumnFixture;
using Chain = VKLColumnChain;

class VKLColumnChainTest : public ColumnFixture {};

TEST_F(VKLColumnChainTest, ColumnsAndTheirSelectedRowsFollowTheSelection)
{
    struct Case {
        QStringList selection;
        QStringList folders;
        QString preview;
        QList<QStringList> selectedPerColumn;
    };
    // A selected folder opens one more column with nothing selected in it. For deep.txt, each
    // column but the last selects the folder shown by the next one, and the last selects the file.
    // Selecting the root gives the same layout as selecting nothing.
    const QList<Case> cases = {
        {{}, {""}, "<none>", {{}}},
        {{"f.txt"}, {""}, "f.txt", {{"f.txt"}}},
        {{"D"}, {"", "D"}, "<none>", {{"D"}, {}}},
        {{"D/a.txt", "D/b.txt"}, {"", "D"}, "<none>", {{"D"}, {"D/a.txt", "D/b.txt"}}},
        {{"D/E/F/deep.txt"},
         {"", "D", "D/E", "D/E/F"},
         "D/E/F/deep.txt",
         {{"D"}, {"D/E"}, {"D/E/F"}, {"D/E/F/deep.txt"}}},
        {{""}, {""}, "<none>", {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.join(',').toStdString());
        const auto selection = Chain::commonParent(entries(c.selection));
        const Chain::Layout layout = Chain::layout(root, selection);
        EXPECT_EQ(names(layout.folders), c.folders);
        EXPECT_EQ(names({layout.preview}), QStringList{c.preview});
        // Stops the test on a mismatch, because the loop indexes the expected list by column.
        ASSERT_EQ(qsizetype(layout.folders.size()), c.selectedPerColumn.size());
        for (std::size_t i = 0; i < layout.folders.size(); ++i)
            EXPECT_EQ(names(Chain::columnSelection(layout, selection, i)),
                      c.selectedPerColumn[qsizetype(i)]);
    }
}

TEST_F(VKLColumnChainTest, EntriesOfTwoFoldersLeaveTheSelectionEmpty)
{
    EXPECT_TRUE(Chain::commonParent(entries({"D/a.txt", "f.txt"})).empty());
    EXPECT_EQ(Chain::commonParent(entries({"f.txt", "g.txt"})).size(), 2u);
    // Without a root there are no columns, even when entries are selected.
    EXPECT_EQ(Chain::layout(nullptr, entries({"f.txt"})).folders.size(), 0u);
}

TEST_F(VKLColumnChainTest, EscapeClimbsOneFolderPerPressUntilTheRootsLevel)
{
    std::vector<VKLFileEntryPtr> selection = entries({"D/E/F/deep.txt"});
    QStringList steps;
    // Ends when climbing yields an empty selection. That last step is recorded as "" because
    // joining no names gives an empty string; four presses lead from deep.txt to there.
    while (!selection.empty()) {
        selection = Chain::climb(root, selection);
        steps << names(selection).join(',');
    }
    EXPECT_EQ(steps, (QStringList{"D/E/F", "D/E", "D", ""}));
}

TEST_F(VKLColumnChainTest, ClearingAColumnMovesTheSelectionToItsFolder)
{
    EXPECT_EQ(names(Chain::afterColumnCleared(root, entry("D"))), QStringList{"D"});
    // The root is not a row in any column, so there is nothing to select above it.
    EXPECT_TRUE(Chain::afterColumnCleared(root, root).empty());
    EXPECT_TRUE(Chain::afterColumnCleared(root, nullptr).empty());
}

TEST_F(VKLColumnChainTest, FoldersForPathBarNewItemsAndSaving)
{
    // No selection gives the root, a file its parent, a folder itself, and several entries the
    // folder they share.
    EXPECT_EQ(names({Chain::currentFolder(root, {})}), QStringList{""});
    EXPECT_EQ(names({Chain::currentFolder(root, entries({"D/a.txt"}))}), QStringList{"D"});
    EXPECT_EQ(names({Chain::currentFolder(root, entries({"D/E"}))}), QStringList{"D/E"});
    EXPECT_EQ(names({Chain::currentFolder(root, entries({"D/a.txt", "D/b.txt"}))}),
              QStringList{"D"});

    using Column = Chain::Column;
    EXPECT_EQ(Chain::displayedFolder(root, {}), root);
    EXPECT_EQ(Chain::displayedFolder(root, {Column{root, {}}}), root);
    EXPECT_EQ(Chain::displayedFolder(root, {Column{root, entries({"D"})}, Column{entry("D"), {}}}),
              entry("D"));
    EXPECT_EQ(Chain::displayedFolder(root, {Column{root, entries({"D"})},
                                            Column{entry("D"), entries({"D/a.txt", "D/b.txt"})}}),
              entry("D"));

    // Nothing selected gives no value at all rather than an empty list. Several entries are
    // reduced to their folder's path.
    EXPECT_FALSE(Chain::restorablePaths({}));
    EXPECT_EQ(*Chain::restorablePaths(entries({"D/a.txt"})), QStringList{path("root/D/a.txt")});
    EXPECT_EQ(*Chain::restorablePaths(entries({"D/a.txt", "D/b.txt"})),
              QStringList{path("root/D")});
}

TEST_F(VKLColumnChainTest, DeselectingASingleEntryMovesToItsFolder)
{
    EXPECT_EQ(names(Chain::deselect(entries({"D/a.txt"}), path("root/D/a.txt"))), QStringList{"D"});
    EXPECT_EQ(names(Chain::deselect(entries({"D/a.txt", "D/b.txt"}), path("root/D/a.txt"))),
              QStringList{"D/b.txt"});
    // A path outside the selection changes nothing.
    EXPECT_EQ(names(Chain::deselect(entries({"D/a.txt"}), path("root/g.txt"))),
              QStringList{"D/a.txt"});
}

TEST_F(VKLColumnChainTest, TrashSelectsTheRowBelowOrElseTheFolder)
{
    // D lists a.txt, b.txt, E, empty in the fixture's sort; the middle row gives the next one.
    const VKLFileEntryPtr d = entry("D");
    // Guards the fixed child indexes used below.
    ASSERT_EQ(d->children().size(), 4u);
    // Removing row 1 selects row 2. With rows 0 and 3 removed, the next row would be 4, past D's
    // last row, so D itself is selected.
    EXPECT_EQ(*Chain::trashReselection(d, {1}), std::vector<VKLFileEntryPtr>{d->children()[2]});
    EXPECT_EQ(*Chain::trashReselection(d, {0, 3}), std::vector<VKLFileEntryPtr>{d});
    EXPECT_EQ(*Chain::trashReselection(d, {}), std::vector<VKLFileEntryPtr>{d->children()[1]});
    EXPECT_FALSE(Chain::trashReselection(nullptr, {0}));
}

TEST(VKLColumnChainWidths, PreviewFillsTheRestButNeverGoesBelowItsMinimum)
{
    // 800 less two columns of 220 leaves 360.
    EXPECT_EQ(Chain::previewWidth(800, {220, 220}), 360);
    EXPECT_EQ(Chain::stripWidth(800, {220, 220}), 800);
    // Four columns take 880, and the preview keeps its least width of 360, so the strip grows to
    // 1240, wider than the 800 available.
    EXPECT_EQ(Chain::stripWidth(800, {220, 220, 220, 220}), 1240);
    EXPECT_EQ(Chain::stripWidth(800, {}), 800);
    EXPECT_EQ(Chain::previewWidth(1000, {220}), 780);
    // The widest item decides, but not below 166: 120 is raised to 166, while 300 stays as it is.
    EXPECT_EQ(Chain::fittedColumnWidth({80, 120}), 166);
    EXPECT_EQ(Chain::fittedColumnWidth({300, 120}), 300);
    EXPECT_EQ(Chain::fittedColumnWidth({}), 166);
}

} // namespace
