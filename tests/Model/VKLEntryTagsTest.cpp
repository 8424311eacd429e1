#include "Model/VKLEntryTags.h"

#include <gtest/gtest.h>

// Tags not read, read and none, and read with names stay apart through copies and moves, and
// a copy owns its own list (the sanitizer build catches a list freed twice).
TEST(VKLEntryTagsTest, CopiesAndMovesKeepWhatWasRead)
{
    const VKLEntryTags unread;
    const VKLEntryTags none = QStringList{};
    VKLEntryTags named = QStringList{"Red", "Work"};
    EXPECT_FALSE(unread);
    EXPECT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(named, (QStringList{"Red", "Work"}));

    VKLEntryTags copy = named;
    named = std::nullopt;
    EXPECT_FALSE(named);
    EXPECT_EQ(copy, (QStringList{"Red", "Work"}));

    VKLEntryTags moved = std::move(copy);
    EXPECT_EQ(moved.value_or({}), (QStringList{"Red", "Work"}));
    moved = none;
    EXPECT_EQ(moved, none);
    EXPECT_FALSE(moved == unread);
    EXPECT_EQ(std::optional<QStringList>(unread), std::nullopt);
    EXPECT_EQ(std::optional<QStringList>(none), QStringList{});
}
