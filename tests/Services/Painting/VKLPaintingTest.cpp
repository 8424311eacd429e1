/*
 * Checks the geometry and drawing behind file labels: token shapes and colours, tag dots, date
 * texts that shorten with the width, and file names laid out on one or two lines. Most tests
 * compare computed sizes, paths or texts; a few paint into a small white image and read single
 * pixels. The layout tests tie the size hint to the layout made from it, since a label given its
 * own hint must hold the name as planned. The dots' reserved width turns up again in those hints.
 */
#include "Services/Painting/VKLDateText.h"
#include "Services/Painting/VKLFilenameLayout.h"
#include "Services/Painting/VKLTagDotsPainter.h"
#include "Services/Painting/VKLTokenGeometry.h"
#include "Support/QStringPrinter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace VKLTokenGeometry;

TEST(VKLTokenGeometryTest, CellSizeAddsTheRoundEndsAndTakesWholePoints)
{
    struct Case {
        QSizeF title;
        QSizeF cell;
    };
    // The width is the title's width plus its height, rounded up, and the height is one point more
    // than the title's, rounded up. A title of 12.5 by 13.6 gives 26.1 and 14.6, so a cell of 27
    // by 15.
    for (const Case& test : QList<Case>{{{40, 14}, {54, 15}},
                                        {{40.2, 14}, {55, 15}},
                                        {{0, 10}, {10, 11}},
                                        {{12.5, 13.6}, {27, 15}}}) {
        EXPECT_EQ(cellSize(test.title), test.cell) << test.title.width();
    }
    // The title keeps clear of the half circles; a token is never narrower than its height.
    EXPECT_EQ(titleRect(QRectF(0, 0, 54, 14)), QRectF(7, 0, 40, 14));
    // Two half circles of radius 7 need 14 points, more than the 4 given, so the title's width
    // stops at 0 instead of turning negative.
    EXPECT_EQ(titleRect(QRectF(0, 0, 4, 14)), QRectF(7, 0, 0, 14));
    // The path is widened from 4 to its height of 14, and it starts one point inside the left
    // edge.
    EXPECT_EQ(tokenPath(QRectF(0, 0, 4, 14), 0).boundingRect(), QRectF(1, 0, 14, 14));
}

TEST(VKLTokenGeometryTest, JoinBitsAndModesFollowTheSelection)
{
    struct Case {
        int index, start, end;
        bool join;
        int bits;
    };
    // The selected range excludes its end: index 2 is the last of 0 to 3 and joins only to the
    // left, while index 3 lies outside and gets no bits. A range of one token has no neighbour to
    // join.
    for (const Case& test : QList<Case>{{0, 0, 3, true, joinRight},
                                        {1, 0, 3, true, joinLeft | joinRight},
                                        {2, 0, 3, true, joinLeft},
                                        {1, 0, 3, false, 0},
                                        {3, 0, 3, true, 0},
                                        {0, 0, 1, true, 0}}) {
        EXPECT_EQ(joinStyle(test.index, test.start, test.end, test.join), test.bits)
            << test.index << " in " << test.start << "-" << test.end;
    }
    EXPECT_EQ(drawingMode(false, true, true), DrawingMode::selected);
    EXPECT_EQ(drawingMode(true, false, true), DrawingMode::highlighted);
    // With both other flags set, a false last flag still gives the normal mode.
    EXPECT_EQ(drawingMode(true, true, false), DrawingMode::normal);

    // A square end reaches the edge of the bounds; a round one stays a point inside.
    const QRectF bounds(0, 0, 40, 14);
    EXPECT_TRUE(tokenPath(bounds, joinLeft).contains(QPointF(0.5, 1)));
    EXPECT_FALSE(tokenPath(bounds, 0).contains(QPointF(0.5, 1)));
    EXPECT_FALSE(tokenPath(bounds, joinLeft).contains(QPointF(39.5, 1)));
    EXPECT_TRUE(tokenPath(bounds, joinRight).contains(QPointF(39.5, 1)));

    // A token without a colour has no fill, even when selected.
    EXPECT_FALSE(fillColor(std::nullopt, DrawingMode::selected));
    // An alpha of 190 is about 0.75 of full. Normal mode lowers it to about 0.5, while selected
    // mode leaves it at 190.
    EXPECT_NEAR(fillColor(QColor(255, 0, 0, 190), DrawingMode::normal)->alphaF(), 0.5, 0.01);
    EXPECT_EQ(fillColor(QColor(255, 0, 0, 190), DrawingMode::selected)->alpha(), 190);
}

QImage paintedToken(const Paint& token)
{
    // The image is exactly as large as the token and starts white, so another colour at a pixel
    // proves that something was painted there.
    QImage image(60, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, 60, 16), token);
    return image;
}

TEST(VKLTokenGeometryTest, ATokenWithoutBackdropShowsOnlyItsTitle)
{
    Paint token;
    token.title = "Work";
    token.textColor = Qt::black;
    token.selectedTextColor = Qt::white;
    const QImage bare = paintedToken(token);
    // This pixel lies midway across and close to the top edge, where the backdrop reaches but the
    // title is not expected to.
    EXPECT_EQ(bare.pixel(30, 1), qRgb(255, 255, 255));
    token.backdrop = QColor(255, 0, 0);
    EXPECT_NE(paintedToken(token).pixel(30, 1), qRgb(255, 255, 255));
}

TEST(VKLTagDotsPainterTest, SizesAndReservesGrowWithUpToThreeDots)
{
    // One dot takes 12 points and each further one 5, up to 12 + 2 * 5 = 22 for three; larger
    // counts stay there. Without dots the hint is still 2 wide, but nothing is reserved.
    const QList<int> widths{2, 12, 17, 22, 22, 22};
    for (int count = 0; count < widths.size(); ++count) {
        EXPECT_EQ(VKLTagDotsPainter::sizeHint(count), QSize(widths.at(count), 12)) << count;
        EXPECT_EQ(VKLTagDotsPainter::reserve(count), count == 0 ? 0 : widths.at(count)) << count;
    }
}

TEST(VKLTagDotsPainterTest, TheFirstDotLiesOnTopAndFurtherColoursAreLeftOut)
{
    QImage image(30, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // With the first dot at x 1 and a step of 5, the next two start at 6 and 11. The pixels below
    // are picked from the overlaps, where the earlier dot has to win.
    VKLTagDotsPainter::paint(painter, QPointF(1, 1),
                             {Qt::red, Qt::green, Qt::blue, Qt::black, Qt::black}, Qt::white);
    painter.end();
    EXPECT_EQ(image.pixel(8, 6), qRgb(255, 0, 0));  // the first covers half of the second
    EXPECT_EQ(image.pixel(14, 6), qRgb(0, 255, 0)); // the second half of the third
    EXPECT_EQ(image.pixel(18, 6), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(25, 6), qRgb(255, 255, 255)); // no fourth dot
}

TEST(VKLDateTextTest, LevelsGoFromDetailedToShortAsTheWidthShrinks)
{
    // A fixed locale and a fixed present moment keep the expected texts independent of the
    // machine.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 30));
    const std::optional<QDateTime> date = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    // Counts one unit of width per character instead of measuring a font, so the limits can be
    // worked out by hand.
    const auto chars = [](const QString& text) { return double(text.size()); };
    const QStringList texts{VKLDateText::text(date, 0, now, locale),
                            VKLDateText::text(date, 1, now, locale),
                            VKLDateText::text(date, 2, now, locale)};
    EXPECT_EQ(texts.at(0), "Mar 5, 2026, 2:07 PM");
    EXPECT_EQ(texts.at(1), "3/5/26, 2:07 PM");
    EXPECT_EQ(texts.at(2), "3/5/26");
    for (int level = 0; level < 3; ++level) {
        // The text plus the margin must be strictly less than the width. The level 0 text has 20
        // characters, so it fits at 20.5 plus the margin, but at exactly 20 plus the margin level
        // 1 is chosen. Level 2 has no successor and stays.
        const double fits = texts.at(level).size() + VKLDateText::fitMargin + 0.5;
        EXPECT_EQ(VKLDateText::fittingLevel(date, fits, chars, now, locale), level);
        // Text plus margin no longer below the width: the next level.
        EXPECT_EQ(VKLDateText::fittingLevel(date, fits - 0.5, chars, now, locale),
                  std::min(level + 1, 2));
    }
    // A width too small for any of the texts still gives the shortest level, not a failure.
    EXPECT_EQ(VKLDateText::fittingLevel(date, 1, chars, now, locale), 2);
    EXPECT_EQ(VKLDateText::text(std::nullopt, 0, now, locale), "--");
}

TEST(VKLDateTextTest, TodayAndYesterdayReplaceTheDateAtEveryLevel)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime now(QDate(2026, 12, 14), QTime(0, 30));
    const QDateTime earlyToday(QDate(2026, 12, 14), QTime(0, 5));
    // Only 35 minutes lie between this time and now, yet it counts as yesterday: the calendar day
    // decides, not the hours elapsed.
    const QDateTime lateYesterday(QDate(2026, 12, 13), QTime(23, 55));
    EXPECT_EQ(VKLDateText::text(earlyToday, 0, now, locale), "Today, 12:05 AM");
    EXPECT_EQ(VKLDateText::text(earlyToday, 2, now, locale), "Today");
    EXPECT_EQ(VKLDateText::text(lateYesterday, 1, now, locale), "Yesterday, 11:55 PM");
    // Two days back has no word of its own, so the plain date returns.
    EXPECT_EQ(VKLDateText::text(lateYesterday.addDays(-1), 2, now, locale), "12/12/26");
    // The order and the dots come from the locale, while the month is abbreviated and the year has
    // four digits.
    EXPECT_EQ(VKLDateText::mediumDateFormat(QLocale(QLocale::German, QLocale::Germany)),
              "d. MMM yyyy");
}

// Expected sizes are calculated from the metrics of the font in use, so they hold whichever font
// the system supplies for "Sans". The members depend on their order: metrics needs font, and
// lineHeight needs metrics.
class VKLFilenameLayoutTest : public ::testing::Test {
protected:
    QFont font{"Sans", 10};
    QFontMetricsF metrics{font};
    double lineHeight = std::ceil(metrics.height());
    const double radius = 4;
};

TEST_F(VKLFilenameLayoutTest, AShortNameIsOneLineOverTheWholeBounds)
{
    const QRectF bounds(10, 20, 200, lineHeight);
    const auto layout = VKLFilenameLayout::make("report.pdf", font, bounds, radius, 2);
    ASSERT_EQ(layout.lines().size(), 1);
    EXPECT_EQ(layout.lines().at(0).box, bounds);
    EXPECT_EQ(layout.lines().at(0).text, "report.pdf");
    EXPECT_FALSE(layout.isTruncated());
    EXPECT_EQ(layout.outline().boundingRect(), bounds);

    const QSizeF hint = VKLFilenameLayout::sizeHint("report.pdf", font, radius, 5, 300);
    // Five dots reserve 22 points, as many as three do, and the radius of 4 is added on both
    // sides, so the hint is 30 wider than the rounded text.
    EXPECT_EQ(hint, QSizeF(std::ceil(metrics.horizontalAdvance("report.pdf")) + 22 + 2 * radius,
                           lineHeight));
    // The label sized to its hint still holds the name on one line.
    EXPECT_EQ(VKLFilenameLayout::make("report.pdf", font, QRectF(QPointF(), hint), radius, 5)
                  .lines()
                  .size(),
              1);
}

TEST_F(VKLFilenameLayoutTest, ALongNameTakesTwoCentredLines)
{
    const QString name = "Quarterly report for the board.pdf";
    // At 0.7 of its full width the name is too long for one line but fits on two. The limit
    // applies to the text alone, so the hint adds the radius on each side.
    const double width = metrics.horizontalAdvance(name) * 0.7;
    const QSizeF hint = VKLFilenameLayout::sizeHint(name, font, radius, 0, width);
    EXPECT_EQ(hint, QSizeF(width + 2 * radius, 2 * lineHeight));
    const QRectF bounds(QPointF(0, 0), hint);
    const auto layout = VKLFilenameLayout::make(name, font, bounds, radius, 0);
    ASSERT_EQ(layout.lines().size(), 2);
    const auto& top = layout.lines().at(0);
    const auto& bottom = layout.lines().at(1);
    // Joined together, the lines give back the whole name, so the break may not swallow a
    // character, not even a space.
    EXPECT_EQ(top.text + bottom.text, name);
    EXPECT_FALSE(layout.isTruncated());
    EXPECT_DOUBLE_EQ(top.box.center().x(), bounds.center().x());
    EXPECT_DOUBLE_EQ(bottom.box.center().x(), bounds.center().x());
    // The boxes touch without a gap, and each is only as wide as its own text and the two radii,
    // not as the bounds.
    EXPECT_EQ(bottom.box.top(), top.box.bottom());
    EXPECT_EQ(top.box.width(), top.textWidth + 2 * radius);
}

TEST_F(VKLFilenameLayoutTest, AVeryLongNameIsCutInTheMiddleOfItsSecondLine)
{
    // These 124 characters cannot fit on two lines of 100 points. The first line stays an uncut
    // start of the name, and the ellipsis goes into the second so that the extension remains
    // visible.
    const QString name = QString("abcdefghij").repeated(12) + ".txt";
    const QRectF bounds(0, 0, 100, 2 * lineHeight);
    const auto layout = VKLFilenameLayout::make(name, font, bounds, radius, 3);
    ASSERT_EQ(layout.lines().size(), 2);
    EXPECT_TRUE(layout.isTruncated());
    const QString second = layout.lines().at(1).text;
    EXPECT_TRUE(second.contains(QChar(0x2026))) << second.toStdString();
    EXPECT_TRUE(second.endsWith(".txt")) << second.toStdString();
    EXPECT_TRUE(name.startsWith(layout.lines().at(0).text));
    EXPECT_LE(layout.lines().at(1).box.width(), bounds.width() + 0.01);
    // The first line leaves room for the dots.
    EXPECT_LE(layout.lines().at(0).textWidth, 100 - 22 - 2 * radius);
}

TEST_F(VKLFilenameLayoutTest, OutlineAndHitsFollowTheLineBoxes)
{
    const QRectF bounds(0, 0, 160, 2 * lineHeight);
    // Lines of about the same width: one rounded rectangle.
    const auto even = VKLFilenameLayout::make(
        "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaa", font, bounds, radius, 0);
    ASSERT_EQ(even.lines().size(), 2);
    // A short second line under a long first one: the outline steps in.
    const QString name = QString("x").repeated(int(140 / metrics.horizontalAdvance("x"))) + "yz";
    const auto stepped = VKLFilenameLayout::make(name, font, bounds, radius, 0);
    ASSERT_EQ(stepped.lines().size(), 2);
    const QRectF top = stepped.lines().at(0).box;
    const QRectF bottom = stepped.lines().at(1).box;
    // The outline steps in when the widths differ by more than 4 * radius, here 16. The widths
    // depend on the font, so this has to hold before the checks below mean anything.
    ASSERT_GT(top.width() - bottom.width(), 4 * radius);
    // This point is under the long line but left of the short one: inside the bounds, yet neither
    // in the outline nor a hit.
    const QPointF besideSecond(top.left() + 2, bottom.center().y());
    EXPECT_FALSE(stepped.outline().contains(besideSecond));
    EXPECT_FALSE(stepped.contains(besideSecond));
    EXPECT_TRUE(stepped.contains(bottom.center()));
    EXPECT_TRUE(stepped.contains(top.center()));

    const auto& a = even.lines().at(0).box;
    const auto& b = even.lines().at(1).box;
    // Up to a difference of 16 the outline is a single shape as wide as the wider line. Whether
    // these texts come that close depends on the font, hence the condition.
    if (std::abs(a.width() - b.width()) <= 4 * radius) {
        const QRectF wider = a.width() > b.width() ? a : b;
        EXPECT_EQ(even.outline().boundingRect(),
                  QRectF(wider.x(), 0, wider.width(), 2 * lineHeight));
    }
}

TEST_F(VKLFilenameLayoutTest, TheFittedLayoutIsTheLabelAtItsAskedForSize)
{
    // The names cover a short one, one with spaces to break at, a long run without any, and an
    // empty one.
    for (const QString& name : {QString("a.txt"), QString("Quarterly report for the board.pdf"),
                                QString("x").repeated(80), QString()}) {
        const QSizeF hint = VKLFilenameLayout::sizeHint(name, font, radius, 2, 100);
        // The fitted layout takes the middle of the top edge, here 50 and 7, so the same bounds
        // start half the hint's width to the left: a hint 60 wide would begin at 20.
        const auto made = VKLFilenameLayout::make(
            name, font, QRectF(QPointF(50 - hint.width() / 2, 7), hint), radius, 2);
        const auto fitted = VKLFilenameLayout::fitted(name, font, QPointF(50, 7), radius, 2, 100);
        ASSERT_EQ(fitted.lines().size(), made.lines().size()) << name.toStdString();
        for (int i = 0; i < made.lines().size(); ++i) {
            EXPECT_EQ(fitted.lines().at(i).text, made.lines().at(i).text);
            EXPECT_EQ(fitted.lines().at(i).box, made.lines().at(i).box) << name.toStdString();
        }
    }
}

} // namespace
