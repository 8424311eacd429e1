/*
 * Checks the line that VKLSpaceStatusText::text() builds from plain counts and byte sizes, with
 * one table row for each wording.
 */
#include "SpaceView/VKLSpaceStatusText.h"

#include <gtest/gtest.h>

namespace {

TEST(VKLSpaceStatusTextTest, CountsSizesAndFreeSpace)
{
    struct Case {
        VKLSpaceStatusText status;
        const char* text;
    };
    // The values are selected and total count, whether sizes are shown, selected and total bytes,
    // and optional free space. Units are decimal and rounded: 1500 bytes read as 2 KB.
    const std::vector<Case> cases = {
        {{0, 0, false, 0, 0, std::nullopt}, "empty"},
        {{0, 1, false, 0, 0, std::nullopt}, "1 item"},
        {{0, 7, false, 0, 0, std::nullopt}, "7 items"},
        {{2, 7, false, 0, 0, std::nullopt}, "2 of 7 selected"},
        {{0, 0, true, 0, 0, std::nullopt}, "empty"},
        {{0, 1, true, 0, 1500, std::nullopt}, "1 item 2 KB"},
        {{0, 3, true, 0, 999, std::nullopt}, "3 items 999 B"},
        {{2, 3, true, 1500000, 2500000, std::nullopt}, "2 (1.5 MB) of 3 (2.5 MB) selected"},
        {{0, 3, false, 0, 0, 12000000000}, "3 items, 12.00 GB available"},
        {{1, 3, true, 10, 20, 5000}, "1 (10 B) of 3 (20 B) selected, 5 KB available"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status.text(), QString::fromUtf8(c.text)) << c.text;
}

} // namespace
