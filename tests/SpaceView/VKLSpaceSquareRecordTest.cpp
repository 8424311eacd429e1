/*
 * Checks how a saved view record is turned back into view type, history position, root path and
 * sort options, and how paths become navigation entries. The cases on saved fields start from a
 * default VKLSpaceData, fill in what matters and compare the result of one restoring function. The
 * view type and sort cases also write VKLConf defaults first, because those settings decide
 * whatever the record leaves open.
 */
#include "SpaceView/VKLSpaceSquareRecord.h"

#include "Core/VKLConf.h"
#include "Model/VKLTagEntry.h"
#include "Support/TarnixTest.h"

namespace {

using namespace VKLSpaceSquareRecord;
using Type = VKLSpaceViewType;

class VKLSpaceSquareRecordTest : public tarnix::test::TarnixTest {};

TEST_F(VKLSpaceSquareRecordTest, ViewTypeNoneNeverBecomesCurrent)
{
    struct Case {
        qint64 record;
        qint64 setting;
        Type expected;
    };
    // A usable record value wins: 3 over setting 1 gives columns. The values 7, 0 and -1 are not
    // usable, so the setting decides, and if that fails too (9 or 0) the list view remains.
    for (const Case& c :
         {Case{1, 3, Type::icons}, Case{3, 1, Type::columns}, Case{7, 1, Type::icons},
          Case{0, 3, Type::columns}, Case{-1, 3, Type::columns}, Case{7, 9, Type::list},
          Case{0, 0, Type::list}}) {
        VKLConf::defaultView().set(c.setting);
        VKLSpaceData record;
        record.viewType = c.record;
        EXPECT_EQ(restoredViewType(record), c.expected) << c.record << " " << c.setting;
    }
}

TEST_F(VKLSpaceSquareRecordTest, HistoryIndexFallsIntoTheHistory)
{
    struct Case {
        qint64 index;
        qsizetype count;
        qsizetype expected;
    };
    // Index 9 in a history of 3 is cut to the last position, 2, and -2 is raised to 0. An empty
    // history gives 0, not -1.
    for (const Case& c : {Case{1, 3, 1}, Case{9, 3, 2}, Case{-2, 3, 0}, Case{4, 0, 0}}) {
        VKLSpaceData record;
        record.historyIndex = c.index;
        EXPECT_EQ(restoredHistoryIndex(record, c.count), c.expected) << c.index;
    }
}

TEST_F(VKLSpaceSquareRecordTest, StartPathWinsOverTheSavedRoot)
{
    VKLSpaceData record;
    record.root = "/saved";
    EXPECT_EQ(restoredRootPath(record), "/saved");
    record.startPath = "/start";
    EXPECT_EQ(restoredRootPath(record), "/start");
}

TEST_F(VKLSpaceSquareRecordTest, SortOnlyWithAKnownColumnAndMissingFlagsFromTheSettings)
{
    VKLConf::defaultSortAscend().set(true);
    VKLConf::defaultSortFoldersOntop().set(false);
    VKLSpaceData record;
    // Set against the setting, so the false expected below can only come from the record.
    record.sortAscend = false;
    EXPECT_EQ(restoredSort(record), std::nullopt);
    record.sortColumn = "Sizes";
    EXPECT_EQ(restoredSort(record), std::nullopt);
    record.sortColumn = "Size";
    EXPECT_EQ(restoredSort(record), (VKLSortOptions{VKLSpaceViewColumnId::size, false, false}));
    // Now the roles are swapped: ascending comes from the setting, folders on top from the record.
    record.sortAscend.reset();
    record.sortFoldersOnTop = true;
    EXPECT_EQ(restoredSort(record), (VKLSortOptions{VKLSpaceViewColumnId::size, true, true}));
}

TEST_F(VKLSpaceSquareRecordTest, TagPathsBecomeTagEntriesAndItemsHaveAFolder)
{
    EXPECT_NE(std::dynamic_pointer_cast<VKLTagEntry>(navigationEntry("tag:Red", false, false)),
              nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<VKLTagEntry>(navigationEntry(home(), false, false)),
              nullptr);
    for (const auto& [path, folder] : std::vector<std::pair<QString, QString>>{
             {"/", "/"}, {"/usr", "/"}, {"/usr/bin/ls", "/usr/bin"}, {"relative", "/"}})
        EXPECT_EQ(enclosingFolder(path), folder) << path.toStdString();
}

} // namespace
