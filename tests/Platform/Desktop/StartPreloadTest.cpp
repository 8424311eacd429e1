#include "Platform/Desktop/StartPreload.h"

#include "Support/TarnixTest.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

using StartPreloadTest = tarnix::test::TarnixTest;

// A program that ends before its application is made (a second start handing its folders to
// the first) must not wait for ever on the thread.
TEST_F(StartPreloadTest, APreloadNeverToldOfTheApplicationEndsWithIt)
{
    platform::StartPreload preload;
    preload.wait();
    preload.wait();
}

// The first window waits for the font configuration only while a start's thread reads it: with
// no thread, or once it is done, at once; a thread never told of the application still ends
// its reading, so nothing waits for ever.
TEST_F(StartPreloadTest, AwaitingTheFontConfigurationEndsWithOrWithoutAStartThread)
{
    platform::StartPreload::awaitFontConfiguration();
    {
        platform::StartPreload preload;
        platform::StartPreload::awaitFontConfiguration();
        platform::StartPreload::awaitFontConfiguration();
        preload.wait();
        platform::StartPreload::awaitFontConfiguration();
    }
    platform::StartPreload::awaitFontConfiguration();
    platform::StartPreload told;
    told.applicationStarted();
    platform::StartPreload::awaitFontConfiguration();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

// The window measures its first texts and makes its first icons while the thread may still be
// at work: both go through, and come out as they do once the thread is done.
TEST_F(StartPreloadTest, TextAndIconsMadeWhileThePreloadRunsComeOutAsAfterwards)
{
    writeFile(path("red.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                               "<rect width='16' height='16' fill='#ff0000'/></svg>");
    QFont font;
    font.setPointSize(11);
    const QString text = QStringLiteral("Applications");
    int measuredDuring = 0;
    QColor drawnDuring;
    {
        platform::StartPreload preload;
        preload.applicationStarted();
        measuredDuring = QFontMetrics(font).horizontalAdvance(text);
        drawnDuring = QIcon(path("red.svg")).pixmap(16, 16).toImage().pixelColor(8, 8);
    }
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    EXPECT_GT(measuredDuring, 0);
    EXPECT_EQ(QFontMetrics(font).horizontalAdvance(text), measuredDuring);
    EXPECT_EQ(drawnDuring, QColor(Qt::red));
}

} // namespace
