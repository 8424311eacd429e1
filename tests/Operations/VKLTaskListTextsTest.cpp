/*
 * Pins down the texts and numbers a task row is drawn from: the title by kind of operation, the
 * byte line, the bar's value and maximum, the list's height and an item's total. They are
 * functions of their arguments, so neither a task nor a widget is needed.
 */
#include "Operations/VKLTaskListTexts.h"

#include "Operations/VKLFileOperationItem.h"
#include "Support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace VKLTaskListTexts;

// The title names the last part of the path only, and the two create kinds get an empty one.
TEST(VKLTaskListTextsTest, EachKindHasItsRowText)
{
    const QString from = QStringLiteral("/home/me/Report.pdf");
    const struct {
        VKLFileOperation action;
        const char* text;
    } cases[] = {
        {VKLFileOperation::rename, "Renaming “Report.pdf”..."},
        {VKLFileOperation::create_folder, ""},
        {VKLFileOperation::create_file, ""},
        {VKLFileOperation::duplicate, "Duplicating “Report.pdf”..."},
        {VKLFileOperation::copy, "Copying “Report.pdf”..."},
        {VKLFileOperation::move, "Moving “Report.pdf”..."},
        {VKLFileOperation::trash, "Trashing “Report.pdf”..."},
        {VKLFileOperation::remove, "Removing “Report.pdf”..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowText(c.action, from), QString::fromUtf8(c.text));
}

TEST(VKLTaskListTextsTest, ByteLinesAndBars)
{
    EXPECT_EQ(byteLine(0, 3'400'000), "Preparing...");
    EXPECT_EQ(byteLine(1'200'000, 3'400'000), "1.2 MB/3.4 MB");
    EXPECT_EQ(progressLine(0, 0), "0 B/0 B");
    EXPECT_EQ(progressMaximum(0), 1u);
    EXPECT_EQ(progressMaximum(7), 7u);
    EXPECT_EQ(barValue(0, 1), 0);
    EXPECT_EQ(barValue(1, 2), barRange / 2);
    // Byte counts past what an int holds, and a current beyond the total.
    EXPECT_EQ(barValue(quint64(1) << 62, quint64(1) << 63), barRange / 2);
    // A current of 9 out of 3 is held at the full bar.
    EXPECT_EQ(barValue(9, 3), barRange);
}

// One row takes 94 and each further one 62, so three rows take 94 + 2 * 62 = 218; an empty list
// keeps the height of one row.
TEST(VKLTaskListTextsTest, TheListGrowsWithItsRowsUpToFive)
{
    EXPECT_EQ(listHeight(0), 94);
    EXPECT_EQ(listHeight(1), 94);
    EXPECT_EQ(listHeight(3), 218);
    EXPECT_EQ(listHeight(5), 342);
    EXPECT_EQ(listHeight(7), 342);
}

// Before its entries are set an item counts as 0; afterwards 0 + 1000 + 24 gives 1024.
TEST(VKLTaskListTextsTest, AnItemsTotalIsTheSumOfItsEntries)
{
    VKLFileOperationItem item(VKLFileOperation::copy, "/a", "/b");
    EXPECT_EQ(itemTotal(item), 0u);
    item.setCopyItems({{"/a", "/b", VKLFileCopyItemType::directory, 0},
                       {"/a/x", "/b/x", VKLFileCopyItemType::regular, 1000},
                       {"/a/y", "/b/y", VKLFileCopyItemType::regular, 24}});
    EXPECT_EQ(itemTotal(item), 1024u);
}

} // namespace
