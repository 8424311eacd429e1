#include "Platform/Desktop/FontDatabasePreload.h"

#include "Support/TarnixTest.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

namespace {

using FontDatabasePreloadTest = tarnix::test::TarnixTest;

// A program that ends before its application is made (a second start handing its folders to
// the first) must not wait for ever on the thread.
TEST_F(FontDatabasePreloadTest, APreloadNeverToldOfTheApplicationEndsWithIt)
{
    platform::FontDatabasePreload preload;
    preload.wait();
    preload.wait();
}

// The window measures its first texts while the thread may still be filling the database: both
// go through, and the text measures as it does once the thread is done.
TEST_F(FontDatabasePreloadTest, TextMeasuredWhileTheDatabaseFillsMeasuresAsAfterwards)
{
    QFont font;
    font.setPointSize(11);
    const QString text = QStringLiteral("Applications");
    int measuredDuring = 0;
    {
        platform::FontDatabasePreload preload;
        preload.applicationStarted();
        measuredDuring = QFontMetrics(font).horizontalAdvance(text);
    }
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    EXPECT_GT(measuredDuring, 0);
    EXPECT_EQ(QFontMetrics(font).horizontalAdvance(text), measuredDuring);
}

} // namespace
