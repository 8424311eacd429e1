// What the program shows of items beside their names follows what other programs do to them,
// and a setting chosen in Preferences reaches a pane that is already open.

#include "EndToEnd/EndToEndFixture.h"
#include "Support/OtherProgramWrites.h"

#include <QColor>
#include <QFile>
#include <QImage>

namespace {

using tarnix::test::rewriteInPlace;
using tarnix::test::saveByRename;
using tarnix::test::solidPng;

class FreshFactsTest : public EndToEndFixture {
protected:
    // The first pane as drawn on the screen, less the margin of the active pane's outline.
    QImage firstPane(const QString& window)
    {
        const QPoint origin = xdo().geometry(window).topLeft();
        return grabScreen().copy(paneFrame(window, 1).translated(origin).adjusted(4, 4, -4, -4));
    }

    static int pixelsNear(const QImage& image, const QColor& color)
    {
        int near = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const int distance = std::abs(pixel.red() - color.red()) +
                                     std::abs(pixel.green() - color.green()) +
                                     std::abs(pixel.blue() - color.blue());
                near += distance < 60 ? 1 : 0;
            }
        }
        return near;
    }

    // The first pane draws a picture of `color` and none of `before`.
    bool drawsPicture(const QString& window, const QColor& color, const QColor& before)
    {
        return waitUntil([&] {
            const QImage pane = firstPane(window);
            return pixelsNear(pane, color) > 200 && pixelsNear(pane, before) == 0;
        });
    }

    // The right part of row `row` (from 0) of the list whose rows `rows` covers, `count` rows
    // of one height: with the size the only column beside the names, what it shows there.
    QImage sizeCell(const QString& window, const QRect& rows, int count, int row)
    {
        const int height = rows.height() / count;
        const QRect cell(rows.left() + rows.width() * 3 / 5, rows.top() + row * height,
                         rows.width() * 2 / 5, height);
        return grabScreen().copy(cell.translated(xdo().geometry(window).topLeft()));
    }
};

// A picture shown in the icons that another program rewrites in place, then saves by a rename
// over it, shows its new content each time, without a Reload.
TEST_F(FreshFactsTest, APictureAnotherProgramRewritesShowsItsNewContent)
{
    const QString picture =
        makeFile(QStringLiteral("pictures/picture.png"), solidPng(Qt::red, 256));
    const QString window = startOn({QFileInfo(picture).path()});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+1")}));
    ASSERT_TRUE(drawsPicture(window, Qt::red, Qt::blue));

    ASSERT_TRUE(rewriteInPlace(picture, solidPng(Qt::blue, 256)));
    EXPECT_TRUE(drawsPicture(window, Qt::blue, Qt::red)) << "rewritten in place";

    ASSERT_TRUE(saveByRename(picture, solidPng(Qt::green, 256)));
    EXPECT_TRUE(drawsPicture(window, Qt::green, Qt::blue)) << "saved by a rename over it";
}

// With all sizes calculated, a folder whose file another program lets grow deep inside (the
// folder's own time stays, nothing the pane watches changes) shows its new size after F5. Two
// files below it, on rows of its shade (every other row), show what its size reads before and
// after: their own sizes need no calculation.
TEST_F(FreshFactsTest, AFolderGrownByAnotherProgramShowsItsNewSizeAfterReload)
{
    storeSettings({{QStringLiteral("settings_calculate_all_sizes"), true},
                   {QStringLiteral("settings_spaceview_columns"), QStringList{"Size"}},
                   {QStringLiteral("settings_default_sort_column"), QStringLiteral("Name")},
                   {QStringLiteral("settings_default_sort_ascend"), true}});
    const QString data = makeFile(QStringLiteral("sized/a/inner/data.bin"), QByteArray(1000, 'x'));
    makeFile(QStringLiteral("sized/b.txt"), "b");
    makeFile(QStringLiteral("sized/c-before.bin"), QByteArray(1000, 'x'));
    makeFile(QStringLiteral("sized/d.txt"), "d");
    makeFile(QStringLiteral("sized/e-grown.bin"), QByteArray(5001000, 'x'));
    const QString window = startOn({home() + QStringLiteral("/sized")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+2")}));
    const QRect rows = selectAllAndFindRow(window, 1);
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_EQ(rows.height() % 5, 0) << "not five rows of one height: " << rows.height();
    ASSERT_TRUE(clickPane(window, 1));
    const auto folderReads = [&](int file) {
        return waitUntil(
            [&] { return sizeCell(window, rows, 5, 0) == sizeCell(window, rows, 5, file); });
    };
    ASSERT_TRUE(folderReads(2)) << "the folder's size is never shown";

    QFile grown(data);
    ASSERT_TRUE(grown.open(QIODevice::Append));
    ASSERT_EQ(grown.write(QByteArray(5000000, 'x')), 5000000);
    grown.close();
    ASSERT_TRUE(press(window, {QStringLiteral("F5")}));
    EXPECT_TRUE(folderReads(4)) << "the folder still shows its size of before";
}

// A text size chosen in Preferences reaches the list already open in the first pane: its rows
// grow with the text.
TEST_F(FreshFactsTest, ATextSizeChosenInPreferencesReachesAnOpenList)
{
    const QString folder = makeFolderOfFiles(QStringLiteral("listed"), 1);
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+2")}));
    const int before = selectAllAndFindRow(window, 1).height();
    ASSERT_GT(before, 0);

    // File > Preferences; the appearance has the keyboard, the text size is next.
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("f"), -2));
    const QString preferences = waitForWindow(QStringLiteral("Preferences"));
    ASSERT_FALSE(preferences.isEmpty());
    ASSERT_TRUE(press(preferences, {QStringLiteral("Tab"), QStringLiteral("End")}));
    ASSERT_TRUE(waitUntil([&] {
        return storedSetting(QStringLiteral("settings_filename_fontsize")) == QVariant(16.0);
    })) << storedSetting(QStringLiteral("settings_filename_fontsize"))
               .value_or(QVariant())
               .toString()
               .toStdString();
    // Out of the way of the pane, which it may cover.
    ASSERT_TRUE(xdo().run({QStringLiteral("windowmove"), preferences, QStringLiteral("5000"),
                           QStringLiteral("5000")}));
    int after = 0;
    EXPECT_TRUE(waitUntil([&] {
        after = selectAllAndFindRow(window, 1).height();
        return after > before;
    })) << "the row kept its height of before: "
        << before << " px, now " << after << " px";
}

} // namespace
