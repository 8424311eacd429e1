#include "Model/VKLSpaceViewColumnId.h"
#include "Support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(VKLSpaceViewColumnTitleTest, EveryColumnHasItsTitleAndTitlesLeadBack)
{
    // Without a translation installed the titles are the stored values.
    EXPECT_EQ(columnTitleTable().size(),
              qsizetype(kAllSpaceViewColumnIds.size() + kTrashOnlyColumnIds.size()));
    for (VKLSpaceViewColumnId column : kAllSpaceViewColumnIds) {
        ASSERT_EQ(columnTitle(column), rawValue(column));
        EXPECT_EQ(spaceViewColumnIdFromTitle(rawValue(column)), column);
    }
    // The Trash's own columns have titles, but no folder offers them by title.
    for (VKLSpaceViewColumnId column : kTrashOnlyColumnIds) {
        ASSERT_EQ(columnTitle(column), rawValue(column));
        EXPECT_EQ(spaceViewColumnIdFromTitle(rawValue(column)), std::nullopt);
    }
    EXPECT_EQ(columnTitle(VKLSpaceViewColumnId::lastOpened), "Date Last Opened");
    EXPECT_EQ(spaceViewColumnIdFromTitle("date modified"), std::nullopt);
    EXPECT_EQ(spaceViewColumnIdFromTitle("Size "), std::nullopt);
    EXPECT_EQ(spaceViewColumnIdFromRawValue("date modified"), std::nullopt);
}

} // namespace
