#include "Platform/Runtime/Collation.h"

#include <gtest/gtest.h>

TEST(CollationTest, NamesSortAsAFileBrowserShowsThem)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"file2", "file10", -1}, {"File2", "file10", -1}, {"abc", "ABC", 0},
        {"a", "b", -1},          {"b10", "b9", 1},        {"x", "x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int result = platform::localizedStandardCompare(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        const int keyed = platform::localizedStandardSortKey(c.a).compare(
            platform::localizedStandardSortKey(c.b));
        EXPECT_EQ((keyed > 0) - (keyed < 0), c.sign);
    }
}
