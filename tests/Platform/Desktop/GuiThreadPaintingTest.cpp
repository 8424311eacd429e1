#include "Platform/Desktop/GuiThreadPainting.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Threads Qt's pools have started in this process (they carry Qt's name for pool threads).
int pooledThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"))
            ++count;
    }
    return count;
}

// A window's kind of painting, over enough rows that Qt would split it: a translucent fill,
// a gradient and a smooth scale.
QImage paintedWindow()
{
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(255, 0, 0, 128));
    QLinearGradient gradient(0, 0, 0, 800);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(1, QColor(0, 0, 255, 64));
    painter.fillRect(QRect(0, 400, 800, 400), gradient);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, 700, 700), image.copy(0, 0, 400, 400));
    return image;
}

// Without the definition (Qt 6.6 on, a static Qt) keeping changes nothing, and Qt's own split
// paints the same pixels.
TEST(GuiThreadPaintingTest, TheMainThreadPaintsItselfOnceKept)
{
    platform::keepGuiThreadPaintingOnItsThread();
    ASSERT_EQ(platform::guiThreadPaintingKept(), platform::guiThreadPaintingBuiltIn());
    const int before = pooledThreads();
    const QImage image = paintedWindow();
    if (platform::guiThreadPaintingBuiltIn())
        EXPECT_EQ(pooledThreads(), before);
    // Half red over white, then the scaled copy of that over itself: the same pixel.
    const QColor corner = image.pixelColor(10, 10);
    EXPECT_EQ(corner.red(), 255);
    EXPECT_NEAR(corner.green(), 127, 1);
    EXPECT_NEAR(corner.blue(), 127, 1);
    EXPECT_EQ(image.pixelColor(750, 790), paintedWindow().pixelColor(750, 790));
}

// The switch the start benchmark measures with: Qt splits the main thread's painting again.
TEST(GuiThreadPaintingTest, TheEnvironmentSwitchLeavesQtsSplit)
{
    ASSERT_TRUE(qputenv("TARNIX_MAIN_THREAD_PAINTING", "0"));
    platform::keepGuiThreadPaintingOnItsThread();
    EXPECT_FALSE(platform::guiThreadPaintingKept());
    const int before = pooledThreads();
    const QImage image = paintedWindow();
    EXPECT_GT(pooledThreads(), before);
    EXPECT_EQ(image.pixelColor(10, 10).red(), 255);
    qunsetenv("TARNIX_MAIN_THREAD_PAINTING");
}

// Only the answer Qt Gui asks for changes: the global pool's, which it splits painting on, for
// the main thread. Any other pool (the program's own) is told the truth about the main thread,
// a pool still knows its own threads, and another thread is still not one of them, so
// painting on workers (thumbnails) splits as Qt means to.
TEST(GuiThreadPaintingTest, OnlyTheGlobalPoolsAnswerForTheMainThreadChanges)
{
    platform::keepGuiThreadPaintingOnItsThread();
    EXPECT_EQ(QThreadPool::globalInstance()->contains(QThread::currentThread()),
              platform::guiThreadPaintingBuiltIn());
    QThreadPool pool;
    EXPECT_FALSE(pool.contains(QThread::currentThread()));

    std::atomic<bool> insideAnswer{false};
    pool.start([&] { insideAnswer = pool.contains(QThread::currentThread()); });
    ASSERT_TRUE(pool.waitForDone(10'000));
    EXPECT_TRUE(insideAnswer);

    bool outsideAnswer = true;
    bool globalOutsideAnswer = true;
    std::unique_ptr<QThread> outside(QThread::create([&] {
        outsideAnswer = pool.contains(QThread::currentThread());
        globalOutsideAnswer = QThreadPool::globalInstance()->contains(QThread::currentThread());
    }));
    outside->start();
    ASSERT_TRUE(outside->wait(10'000));
    EXPECT_FALSE(outsideAnswer);
    EXPECT_FALSE(globalOutsideAnswer);
}

} // namespace
