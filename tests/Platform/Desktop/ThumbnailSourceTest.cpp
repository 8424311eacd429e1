#include "Platform/Desktop/ThumbnailSource.h"

#include "Platform/Desktop/ThumbnailPng.h"
#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

using platform::ThumbnailSource;
using tarnix::test::TarnixTest;

class ThumbnailSourceTest : public TarnixTest {
protected:
    // An image whose left half is red and right half blue, so a turn shows in the result.
    QString writeImage(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                image.setPixelColor(x, y, Qt::red);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, format, 95));
        return file;
    }

    // A cache entry as other programs write it, filed under the MD5 of `uri`; a null mtime
    // leaves that field out.
    void writeCacheEntry(const QString& folder, const QByteArray& uri, const QString& mtime,
                         QSize size = {128, 96}, QByteArray storedUri = {})
    {
        QImage thumb(size, QImage::Format_ARGB32);
        thumb.fill(Qt::green);
        thumb.setText("Thumb::URI", QString::fromUtf8(storedUri.isNull() ? uri : storedUri));
        if (!mtime.isNull())
            thumb.setText("Thumb::MTime", mtime);
        const QString dir = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/" + folder;
        makeDir(dir);
        const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
        ASSERT_TRUE(thumb.save(dir + "/" + QString::fromLatin1(md5) + ".png", "PNG"));
    }

    static QString mtimeOf(const QString& file)
    {
        return QString::number(QFileInfo(file).lastModified().toSecsSinceEpoch());
    }
};

TEST_F(ThumbnailSourceTest, ImagesAreScaledDownWithTheirAspectKept)
{
    const struct {
        const char* name;
        const char* format;
        QSize stored;
        QSize box;
        QSize expected;
    } cases[] = {
        {"wide.png", "PNG", {400, 200}, {128, 128}, {128, 64}},
        {"tall.jpg", "JPEG", {300, 600}, {100, 100}, {50, 100}},
        {"small.png", "PNG", {40, 20}, {128, 128}, {40, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage thumb =
            ThumbnailSource::thumbnail(writeImage(c.name, c.stored, c.format), c.box);
        EXPECT_EQ(thumb.size(), c.expected);
    }
}

// The JPEG says "turn 90° clockwise to view" (orientation 6): stored 200×100, shown 100×200.
TEST_F(ThumbnailSourceTest, ImagesComeUprightAsTheirOrientationSays)
{
    const QString file = writeImage("turned.jpg", {200, 100}, "JPEG");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray jpeg = f.readAll();
    f.close();
    const QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08"       // big-endian header, IFD at 8
                          "\x00\x01"                         // one entry
                          "\x01\x12\x00\x03\x00\x00\x00\x01" // Orientation, SHORT, 1 value
                          "\x00\x06\x00\x00"                 // 6
                          "\x00\x00\x00\x00",                // no next IFD
                          26);
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    QByteArray app1("\xFF\xE1");
    app1.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    jpeg.insert(2, app1 + payload);
    writeFile(file, jpeg);

    const QImage thumb = ThumbnailSource::thumbnail(file, {64, 64});
    ASSERT_EQ(thumb.size(), QSize(32, 64));
    // The red left half ends up on top.
    EXPECT_GT(thumb.pixelColor(16, 8).red(), 200);
    EXPECT_GT(thumb.pixelColor(16, 56).blue(), 200);
}

TEST_F(ThumbnailSourceTest, CacheEntryIsUsedOnlyWhenCurrentAndForThisFile)
{
    const QString file = path("my notes;1.txt");
    writeFile(file, "just text");
    const QByteArray uri = "file://" + platform::encodeFileName(root()) + "/my%20notes%3B1.txt";
    ASSERT_EQ(ThumbnailSource::fileUri(file), uri);

    const struct {
        const char* what;
        QString mtime;
        QByteArray storedUri;
        bool used;
    } cases[] = {
        {"current", mtimeOf(file), uri, true},
        {"stale", QString::number(mtimeOf(file).toLongLong() - 1), uri, false},
        {"no time", QString(), uri, false},
        {"another file's", mtimeOf(file), "file:///elsewhere/my%20notes%3B1.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeCacheEntry("normal", uri, c.mtime, {128, 96}, c.storedUri);
        const QImage result = ThumbnailSource::thumbnail(file, {64, 64});
        EXPECT_EQ(result.isNull(), !c.used);
        if (c.used) {
            EXPECT_EQ(result.size(), QSize(64, 48));
            EXPECT_EQ(result.pixelColor(10, 10), QColor(Qt::green));
        }
    }
}

TEST_F(ThumbnailSourceTest, CacheSizeFoldersArePickedByTheWantedSize)
{
    const QString file = path("film.mkv");
    writeFile(file, "not really a film");
    const QByteArray uri = ThumbnailSource::fileUri(file);
    writeCacheEntry("large", uri, mtimeOf(file), {256, 128});
    // Asked for 200 pixels, the 256 folder is the right one.
    EXPECT_EQ(ThumbnailSource::thumbnail(file, {200, 200}).size(), QSize(200, 100));
    // A smaller wanted size still finds the larger entry when there is no normal one.
    EXPECT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(64, 32));
    // And a larger one takes the best there is, never enlarged.
    EXPECT_EQ(ThumbnailSource::thumbnail(file, {1024, 1024}).size(), QSize(256, 128));
}

TEST_F(ThumbnailSourceTest, OtherFilesGiveNothing)
{
    const QString text = path("plain.txt");
    writeFile(text, "hello");
    EXPECT_TRUE(ThumbnailSource::thumbnail(text, {64, 64}).isNull());
    EXPECT_TRUE(ThumbnailSource::thumbnail(path("missing.png"), {64, 64}).isNull());
    EXPECT_TRUE(ThumbnailSource::thumbnail(root(), {64, 64}).isNull());
    // A pipe must not block the reader.
    const QString fifo = path("pipe.png");
    ASSERT_EQ(mkfifo(platform::encodeFileName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(ThumbnailSource::thumbnail(fifo, {64, 64}).isNull());
    // A damaged image with nothing in the cache.
    const QString broken = path("broken.png");
    writeFile(broken, "\x89PNG\r\n\x1a\n garbage");
    EXPECT_TRUE(ThumbnailSource::thumbnail(broken, {64, 64}).isNull());
}

// The cache is writable by every program of the user: what lies there must neither block the
// worker nor make it allocate what a chunk claims.
TEST_F(ThumbnailSourceTest, CacheFilesThatArePipesOrClaimHugeChunksAreIgnored)
{
    const QString file = path("film.mkv");
    writeFile(file, "not really a film");
    const QByteArray uri = ThumbnailSource::fileUri(file);
    const QString entry = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/normal/" +
                          ThumbnailSource::cacheFileName(file);

    makeDir(qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/normal");
    ASSERT_EQ(::mkfifo(platform::encodeFileName(entry).constData(), 0600), 0);
    EXPECT_TRUE(ThumbnailSource::thumbnail(file, {64, 64}).isNull());
    ASSERT_TRUE(QFile::remove(entry));

    // A good entry, then the same with a text chunk claiming 2 GiB put in after the header.
    writeCacheEntry("normal", uri, mtimeOf(file));
    ASSERT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(64, 48));
    QFile stored(entry);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QByteArray bytes = stored.readAll();
    stored.close();
    const QByteArray huge("\x7f\xff\xff\xf0tEXtThumb::URI\0", 19);
    bytes.insert(8 + 25, huge); // signature, IHDR (length, type, 13 bytes, CRC)
    writeFile(entry, bytes);
    EXPECT_TRUE(ThumbnailSource::thumbnail(file, {64, 64}).isNull());
}

TEST_F(ThumbnailSourceTest, CompressedTextIsReadWithinBoundsAndBombsAreLeftUnread)
{
    const QString file = path("notes.odt");
    writeFile(file, "zip");
    const QByteArray uri = ThumbnailSource::fileUri(file);
    QImage thumb(128, 64, QImage::Format_ARGB32);
    thumb.fill(Qt::green);
    // Longer texts are stored compressed; a 10 MB text would have to be inflated to be read.
    thumb.setText("Thumb::URI", QString::fromLatin1(uri));
    thumb.setText("Thumb::MTime", mtimeOf(file));
    thumb.setText("Comment", QString(10'000'000, u'x'));
    const QString dir = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/normal";
    makeDir(dir);
    ASSERT_TRUE(thumb.save(dir + "/" + ThumbnailSource::cacheFileName(file), "PNG"));
    EXPECT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(64, 32));
}

TEST_F(ThumbnailSourceTest, TextChunksAfterTheImageDataAreRead)
{
    // Some writers put Thumb::URI and Thumb::MTime after the pixels; PNG allows it.
    const QString file = path("clip.webm");
    writeFile(file, "not really a clip");
    writeCacheEntry("normal", ThumbnailSource::fileUri(file), mtimeOf(file));
    const QString entry = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/normal/" +
                          ThumbnailSource::cacheFileName(file);
    QFile stored(entry);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    stored.close();
    // Each chunk keeps its own checksum, so moving whole chunks keeps the file valid.
    QByteArray others = bytes.left(8);
    QByteArray texts;
    QByteArray end;
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const auto* size = reinterpret_cast<const uchar*>(bytes.constData() + at);
        const qsizetype length =
            (qsizetype(size[0]) << 24) | (size[1] << 16) | (size[2] << 8) | size[3];
        const QByteArray chunk = bytes.mid(at, length + 12);
        const QByteArray type = chunk.mid(4, 4);
        (type == "tEXt" || type == "zTXt" || type == "iTXt" ? texts
         : type == "IEND"                                   ? end
                                                            : others) += chunk;
        at += length + 12;
    }
    ASSERT_FALSE(texts.isEmpty());
    ASSERT_GT(others.indexOf("IDAT"), 0);
    writeFile(entry, others + texts + end);
    EXPECT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(64, 48));
}

TEST_F(ThumbnailSourceTest, ImagesWithNamesThatAreNotUtf8AreRead)
{
    const QString written = writeImage("plain.png", {40, 20}, "PNG");
    const QByteArray raw = platform::encodeFileName(root()) + "/caf\xE9.png";
    ASSERT_EQ(::rename(platform::encodeFileName(written).constData(), raw.constData()), 0);
    EXPECT_EQ(ThumbnailSource::thumbnail(platform::decodeFileName(raw), {64, 64}).size(),
              QSize(40, 20));
    ::unlink(raw.constData()); // the temporary folder's clean-up cannot reach such a name
}

// Texts past the limits are left out, never the thumbnail: one text longer than the limit, and
// after the thumbnail's own (writers sort them by name) more compressed texts than are kept.
TEST_F(ThumbnailSourceTest, TextsPastTheLimitsAreLeftOutAndTheThumbnailStays)
{
    const QString file = path("slides.odp");
    writeFile(file, "zip");
    const QByteArray uri = ThumbnailSource::fileUri(file);
    QImage thumb(128, 64, QImage::Format_ARGB32);
    thumb.fill(Qt::green);
    thumb.setText("Thumb::URI", QString::fromLatin1(uri));
    thumb.setText("Thumb::MTime", mtimeOf(file));
    thumb.setText("Long", QString(platform::ThumbnailPng::maximumTextLength + 1, u'y'));
    for (int i = 0; i < platform::ThumbnailPng::maximumKeptChunks * 2; ++i)
        thumb.setText(QStringLiteral("ZBomb%1").arg(i), QString(100'000, u'x'));
    const QString entry = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/normal/" +
                          ThumbnailSource::cacheFileName(file);
    makeDir(qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/normal");
    ASSERT_TRUE(thumb.save(entry, "PNG"));
    EXPECT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(64, 32));
    const auto png = platform::ThumbnailPng::read(entry);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->text("Long"), std::nullopt);
    EXPECT_EQ(png->text("ZBomb0"), std::nullopt);
    EXPECT_EQ(png->text("Thumb::URI"), uri);
}

// Every cut and every changed byte of a cache entry reads as the thumbnail or as nothing, never
// a crash, a picture of another size or a request for more memory than the file could need (the
// sanitizer build runs this); a damaged entry in the cache shows nothing.
TEST_F(ThumbnailSourceTest, DamagedCacheEntriesGiveTheThumbnailOrNothing)
{
    const QString file = path("clip.mkv");
    writeFile(file, "not really a clip");
    writeCacheEntry("normal", ThumbnailSource::fileUri(file), mtimeOf(file), {16, 12});
    const QString entry = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/normal/" +
                          ThumbnailSource::cacheFileName(file);
    QFile stored(entry);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    stored.close();
    ASSERT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(16, 12));
    const auto check = [&](const QByteArray& damaged, qsizetype at) {
        platform::ThumbnailPng::HeapUse use;
        const auto png = platform::ThumbnailPng::fromBytes(damaged, &use);
        EXPECT_TRUE(!png || png->decode({64, 64}).size() == QSize(16, 12)) << at;
        EXPECT_LE(use.largestRequest, platform::ThumbnailPng::allocationAllowance(damaged.size()))
            << at;
    };
    // Every byte of the signature and the header, then a spread over the texts and the pixels:
    // each decode under the sanitizers costs a few milliseconds.
    const auto tried = [](qsizetype at) { return at < 64 || at % 31 == 0; };
    for (qsizetype length = 0; length < bytes.size(); ++length)
        if (tried(length))
            check(bytes.left(length), length);
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (!tried(at))
            continue;
        QByteArray damaged = bytes;
        damaged[at] = char(damaged[at] ^ 0x5a);
        check(damaged, at);
    }
    writeFile(entry, bytes.left(bytes.size() - 20)); // the image data cut short
    EXPECT_TRUE(ThumbnailSource::thumbnail(file, {64, 64}).isNull());
}
