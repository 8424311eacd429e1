/*
 * Pins the model's enums to fixed raw integers and a new item to its starting state. The
 * conversions give an empty result for an integer outside the range, which keeps a bad value apart
 * from the enumerator at 0.
 */
#include "Operations/VKLFileOperation.h"
#include "Operations/VKLFileOperationItem.h"

#include <gtest/gtest.h>

namespace {

TEST(VKLFileOperationModelTest, RawValuesAreExactlyTheDefinedOnes)
{
    EXPECT_EQ(fileOperationFromRawValue(0), VKLFileOperation::rename);
    EXPECT_EQ(fileOperationFromRawValue(2), VKLFileOperation::create_file);
    EXPECT_EQ(fileOperationFromRawValue(7), VKLFileOperation::remove);
    EXPECT_EQ(conflictActionFromRawValue(0), VKLFileOperationConflictAction::notselected);
    EXPECT_EQ(conflictActionFromRawValue(3), VKLFileOperationConflictAction::keepBoth);
    EXPECT_EQ(copyItemTypeFromRawValue(1), VKLFileCopyItemType::regular);
    EXPECT_EQ(copyItemTypeFromRawValue(2), VKLFileCopyItemType::others);
    // Just past both ends of 0 to 7. A result holding rename, raw value 0, still counts as
    // present, so only an empty one passes.
    for (int raw : {-1, 8})
        EXPECT_FALSE(fileOperationFromRawValue(raw)) << raw;
    for (int raw : {-1, 5})
        EXPECT_FALSE(conflictActionFromRawValue(raw)) << raw;
    for (int raw : {-1, 3})
        EXPECT_FALSE(copyItemTypeFromRawValue(raw)) << raw;
}

TEST(VKLFileOperationModelTest, ANewItemHasNothingDoneYet)
{
    const VKLFileOperationItem item(VKLFileOperation::copy, "/a/x", QString("/b/x"));
    EXPECT_EQ(item.action, VKLFileOperation::copy);
    EXPECT_EQ(item.from, "/a/x");
    EXPECT_EQ(item.to, "/b/x");
    EXPECT_FALSE(item.target());
    EXPECT_FALSE(item.finished);
    EXPECT_FALSE(item.failed);
    EXPECT_FALSE(item.delegate.lock());
    // Dereferenced unchecked: even a new item must hand out a list.
    EXPECT_TRUE(item.copyItems()->empty());
    EXPECT_EQ(item.currentSize, 0u);
    EXPECT_TRUE(item.folderAttrsMap.isEmpty());
}

} // namespace
