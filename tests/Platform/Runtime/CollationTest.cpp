#include "Platform/Runtime/Collation.h"

#include <gtest/gtest.h>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

// Keys must order exactly as the comparison does: sorts use the keys, insertions into a
// sorted folder the comparison.
TEST(CollationTest, NamesSortAsAFileBrowserShowsThem)
{
    const struct {
        const char16_t* a;
        const char16_t* b;
        int sign;
    } cases[] = {
        {u"file2", u"file10", -1}, {u"File2", u"file10", -1},
        {u"abc", u"ABC", 0},       {u"a", u"b", -1},
        {u"b10", u"b9", 1},        {u"x", u"x", 0},
        {u"", u"a", -1},           {u"", u"", 0},
        {u"e", u"é", -1},          {u"a b", u"a_b", -1},
        {u"Zoë", u"zoe", 1},       {u"photo 002", u"photo 1", 1},
    };
    platform::CollationKeys keys;
    for (const auto& c : cases) {
        keys.append(QStringView(c.a));
        keys.append(QStringView(c.b));
    }
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " vs " +
                     QString::fromUtf16(c.b).toStdString());
        EXPECT_EQ(sign(platform::localizedStandardCompare(c.a, c.b)), c.sign);
        EXPECT_EQ(sign(platform::compareCollationKeys(keys[2 * i], keys[2 * i + 1])), c.sign);
        EXPECT_EQ(sign(platform::compareCollationKeys(platform::localizedStandardSortKey(c.a),
                                                      platform::localizedStandardSortKey(c.b))),
                  c.sign);
    }
}

// A name far longer than the first guess of a key's room still gets its whole key.
TEST(CollationTest, LongNamesKeepTheirWholeKey)
{
    const QString stem(300, u'é');
    platform::CollationKeys keys;
    keys.append(stem + QStringLiteral("2"));
    keys.append(stem + QStringLiteral("10"));
    keys.append(QStringLiteral("a"));
    EXPECT_LT(platform::compareCollationKeys(keys[0], keys[1]), 0);
    EXPECT_GT(platform::compareCollationKeys(keys[0], keys[2]), 0);
}
