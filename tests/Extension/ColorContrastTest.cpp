#include "Extension/ColorContrast.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorContrastTest, RatiosRunFromOneToTwentyOne)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x2B2B2D), QColor(0x2B2B2D)), 1.0);
    // The guidelines' own example: grey 767676 on white is just above 4.5.
    EXPECT_NEAR(contrastRatio(QColor(0x767676), Qt::white), 4.54, 0.01);
}

// An ink too faint is moved away from its background, just enough; one that reads is kept.
TEST(ColorContrastTest, LegibleInkStandsTheRatioApart)
{
    struct Case {
        QColor ink;
        QColor background;
        double ratio;
    };
    for (const Case& c : {Case{QColor(0x4B4B4C), QColor(0x2B2B2D), 3.0},
                          Case{QColor(0x6E6E70), QColor(0x1E1E1E), 4.5},
                          Case{QColor(0xA0A0A0), QColor(0xFFFFFF), 4.5},
                          Case{QColor(0x0A64D2), QColor(0x2B2B2D), 3.0}}) {
        SCOPED_TRACE(c.ink.name().toStdString() + " on " + c.background.name().toStdString());
        const QColor legible = legibleOn(c.ink, c.background, c.ratio);
        EXPECT_GE(contrastRatio(legible, c.background), c.ratio);
        EXPECT_LT(contrastRatio(legible, c.background), c.ratio + 0.3);
        EXPECT_EQ(legibleOn(legible, c.background, c.ratio), legible);
    }
    EXPECT_EQ(legibleOn(QColor(0xE6E6E6), QColor(0x1E1E1E), 4.5), QColor(0xE6E6E6));
}

} // namespace
