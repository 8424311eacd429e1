/*
 * Checks the loader that supplies thumbnails and file icons to reusable image targets. A request
 * marks the target with a key, the work is done later, and the result is shown only if the target
 * still carries that mark. Finished thumbnails and icons are kept in separate maps, and a later
 * request for the same key is answered at once. Because results arrive through the event loop,
 * tests call settle() before claiming that something was not shown.
 */
#include "Services/VKLFileThumbLoader.h"

#include "Services/ImageTestSupport.h"
#include "Services/VKLIconKeys.h"
#include "Services/VKLImageBinding.h"
#include "Support/TarnixTest.h"

#include <QImage>
#include <QTest>

using namespace tarnix::test;

class VKLFileThumbLoaderTest : public TarnixTest {
protected:
    VKLFileThumbLoader& loader() { return VKLFileThumbLoader::shared(); }

    QString writeImage(const QString& name, const QSize& size, Qt::GlobalColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(name);
        // JPEG is lossy, so tests using these files compare sizes or rough colour values, not
        // exact pixels.
        EXPECT_TRUE(image.save(file, "JPEG"));
        return file;
    }
    VKLFileEntryPtr entryAt(const QString& file)
    {
        return VKLFileEntry::make(file, nullptr, false, true, true);
    }
    // Until the icon queue and the thumbnail worker have served everything asked so far.
    bool settle()
    {
        bool done = false;
        // The probe's icon is queued behind the earlier requests, so its callback means that they
        // are served. Thumbnails are made elsewhere, which is why isWorking() has to turn false as
        // well.
        loader().iconForFile(path("probe"), std::nullopt, QSizeF(8, 8),
                             [&done](const QImage&) { done = true; });
        const bool served = QTest::qWaitFor([&] { return done && !loader().isWorking(); }, 10000);
        // What the last worker step queued for the main thread.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return served;
    }
};

TEST_F(VKLFileThumbLoaderTest, TheBoundFollowsTheMemoryAndTrimmingKeepsTheRecentlyUsed)
{
    // The bound is 100 until a memory size in bytes is given. 8 GiB raises it to 200, and one byte
    // less than 4 GiB lowers it to 50.
    EXPECT_EQ(loader().thumbMaxCount(), 100);
    const quint64 gib = quint64(1) << 30;
    loader().updateThumbMaxCount(8 * gib);
    EXPECT_EQ(loader().thumbMaxCount(), 200);
    loader().updateThumbMaxCount(4 * gib - 1);
    EXPECT_EQ(loader().thumbMaxCount(), 50);
    loader().updateThumbMaxCount(8 * gib);

    // Keys are touched in rising order, so 249 is the most recently used. Trimming 250 entries to
    // 200 drops the fifty oldest, 0 to 49, and keeps 50 to 249 in both the key list and the map.
    for (int i = 0; i < 250; ++i) {
        const QString key = QString::number(i);
        loader().thumbMap().insert(key, QImage(1, 1, QImage::Format_RGB32));
        loader().touchThumbKey(key);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(loader().thumbKeys().size(), 250);
    loader().trimThumbCache();
    EXPECT_EQ(loader().thumbKeys().size(), 200);
    EXPECT_EQ(loader().thumbMap().size(), 200);
    EXPECT_EQ(loader().thumbKeys().front(), "249");
    EXPECT_FALSE(loader().thumbMap().contains("49"));
    EXPECT_TRUE(loader().thumbMap().contains("50"));
    // At the bound already, a second trim removes nothing.
    loader().trimThumbCache();
    EXPECT_EQ(loader().thumbMap().size(), 200);
}

TEST_F(VKLFileThumbLoaderTest, AThumbnailIsMadeCachedAndThenShownAtOnce)
{
    const QString photo = writeImage("photo.jpg", QSize(200, 100), Qt::red);
    const auto entry = entryAt(photo);
    auto target = std::make_shared<FakeImageTarget>();
    setThumbnail(target, entry, QSizeF(64, 64));
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->image().width() == 64; }, 10000));
    // The picture is fitted into the square with its proportions kept: 200 × 100 becomes 64 × 32.
    EXPECT_EQ(target->image().height(), 32);
    ASSERT_TRUE(target->thumbKey);
    EXPECT_TRUE(loader().thumbMap().contains(*target->thumbKey));

    auto other = std::make_shared<FakeImageTarget>();
    // The second target gets its image within the call, with no placeholder before it.
    EXPECT_TRUE(setCachedThumbnail(other, entry, QSizeF(64, 64)));
    EXPECT_EQ(other->images.size(), 1);
    EXPECT_EQ(other->thumbKey, target->thumbKey);
    // The requested size is part of what is looked up. A miss returns false and leaves the
    // target's current image alone.
    EXPECT_FALSE(setCachedThumbnail(other, entry, QSizeF(32, 32)));
    EXPECT_EQ(other->images.size(), 1);
}

TEST_F(VKLFileThumbLoaderTest, AReusedTargetGetsOnlyItsNewestItem)
{
    // The shapes tell the results apart: the first picture would become 64 × 64, the second
    // becomes 64 × 32.
    const QString first = writeImage("first.jpg", QSize(100, 100), Qt::red);
    const QString second = writeImage("second.jpg", QSize(100, 50), Qt::blue);
    auto target = std::make_shared<FakeImageTarget>();
    setThumbnail(target, entryAt(first), QSizeF(64, 64));
    setThumbnail(target, entryAt(second), QSizeF(64, 64));
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->image().height() == 32; }, 10000));
    ASSERT_TRUE(settle());
    for (const QImage& image : target->images)
        EXPECT_NE(image.size(), QSize(64, 64)) << "the first item's thumbnail was shown";
    EXPECT_EQ(target->image().pixelColor(10, 10).blue() > 200, true);
    // The replaced request has not filled the cache either.
    EXPECT_EQ(loader().thumbMap().size(), 1);
}

TEST_F(VKLFileThumbLoaderTest, AQueuedRequestOfAReplacedMarkIsDroppedAndNotCached)
{
    const QString photo = writeImage("photo.jpg", QSize(50, 50), Qt::green);
    auto target = std::make_shared<FakeImageTarget>();
    auto operation = std::make_shared<VKLFileThumbLoadOperation>(
        target, photo, QDateTime::fromMSecsSinceEpoch(1000), QSizeF(32, 32));
    // The mark matches while the operation is queued and is then changed, as when a view reuses
    // the target for another item.
    target->thumbKey = operation->thumbKey();
    loader().addOperation(operation);
    target->thumbKey = QStringLiteral("another item");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(target->images.isEmpty());
    EXPECT_TRUE(loader().thumbMap().isEmpty());
}

TEST_F(VKLFileThumbLoaderTest, ALateIconNeverReplacesANewerOne)
{
    writeFile(path("old.pdf"));
    writeFile(path("new.txt"));
    QImage cached(4, 4, QImage::Format_RGB32);
    cached.fill(Qt::yellow);
    // With the txt icon already in the map, the second request is answered immediately, while the
    // pdf icon still has to go through the queue and arrives last.
    loader().iconMap().insert(iconKey("txt", QSizeF(16, 16)), cached);
    auto target = std::make_shared<FakeImageTarget>();
    loadIcon(target, path("old.pdf"), "pdf", "application/pdf", QSizeF(16, 16));
    loadIcon(target, path("new.txt"), "txt", "text/plain", QSizeF(16, 16));
    EXPECT_EQ(target->image(), cached);
    ASSERT_TRUE(settle());
    // The whole history is compared: the pdf icon must not appear even briefly.
    EXPECT_EQ(target->images, QList<QImage>{cached});
    // The file's icon is still kept for the next item of its type.
    EXPECT_TRUE(loader().iconMap().contains(iconKey("pdf", QSizeF(16, 16))));
}

TEST_F(VKLFileThumbLoaderTest, TheFolderIconIsCachedOnlyAsTheGenericOne)
{
    makeDir(path("Documents"));
    const QSizeF size(16, 16);
    // The first question finds nothing but starts the loading, so the generic icon is in the map
    // after settle().
    EXPECT_TRUE(loader().cachedIcon(std::nullopt, "inode/directory", size).isNull());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(loader().iconMap().contains(iconKey("inode/directory", size)));
    auto target = std::make_shared<FakeImageTarget>();
    loadIcon(target, path("Documents"), std::nullopt, "inode/directory", size);
    ASSERT_TRUE(settle());
    // The concrete folder adds no entry of its own, and neither does the probe that settle() asks
    // for.
    EXPECT_EQ(loader().iconMap().size(), 1);
}
