#include "Platform/Desktop/ThumbnailGenerator.h"

#include "DamagedThumbnails.h"
#include "Platform/Desktop/ThumbnailPng.h"
#include "Platform/Desktop/ThumbnailSource.h"
#include "Platform/Desktop/Thumbnailers.h"
#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Thumbnailers;
using platform::ThumbnailGenerator;
using platform::ThumbnailSource;

namespace {

class ThumbnailGeneratorTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // The system's thumbnailers (for the types used here there are none) stay in view: the
        // MIME database is found through the same folders.
        QImage picture(300, 150, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(path("made.png"), "PNG"));
        // Records its arguments; fails for names holding "fail", hangs for "slow".
        writeFile(path("bin/thumb"),
                  "#!/bin/sh\n"
                  "echo \"$@\" >> '" +
                      platform::encodeFileName(path("log")) +
                      "'\n"
                      "case \"$1\" in *fail*) exit 1;; *slow*) exec sleep 30;; esac\n"
                      "cp '" +
                      platform::encodeFileName(path("made.png")) + "' \"$2\"\n");
        ASSERT_TRUE(QFile::setPermissions(path("bin/thumb"), QFile::ReadOwner | QFile::ExeOwner));
        installThumbnailer("fake.thumbnailer", path("bin/thumb"),
                           path("bin/thumb") + " %i %o %s %u", "application/pdf;");
        installThumbnailer("missing.thumbnailer", path("bin/not-installed"),
                           path("bin/thumb") + " %i %o %s", "text/csv;");
    }
    void TearDown() override
    {
        ThumbnailGenerator::timeoutMs = 10'000;
        TarnixTest::TearDown();
    }
    void installThumbnailer(const QString& name, const QString& tryExec, const QString& exec,
                            const QString& types)
    {
        writeFile(home() + "/.local/share/thumbnailers/" + name,
                  ("[Thumbnailer Entry]\nTryExec=" + tryExec + "\nExec=" + exec +
                   "\nMimeType=" + types + "\n")
                      .toUtf8());
    }
    int runs()
    {
        QFile log(path("log"));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }
    // The thumbnailer's runs for the file named `name` it noted in the log.
    int runsFor(const char* name)
    {
        QFile log(path("log"));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        int noted = 0;
        for (const QByteArray& line : log.readAll().split('\n'))
            noted += line.contains(name) ? 1 : 0;
        return noted;
    }
    static ino_t inodeOf(const QString& file)
    {
        struct stat facts {};
        return ::stat(platform::encodeFileName(file).constData(), &facts) == 0 ? facts.st_ino : 0;
    }
    static mode_t modeOf(const QString& file)
    {
        struct stat facts {};
        ::stat(platform::encodeFileName(file).constData(), &facts);
        return facts.st_mode & 07777;
    }
};

TEST_F(ThumbnailGeneratorTest, AThumbnailerMakesTheThumbnailAndTheSharedCacheKeepsIt)
{
    const QString file = path("report.pdf");
    writeFile(file, "%PDF-1.4");
    const QImage thumb = ThumbnailSource::thumbnail(file, {64, 64});
    EXPECT_EQ(thumb.size(), QSize(64, 32));
    EXPECT_EQ(runs(), 1);
    QFile log(path("log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> arguments = log.readAll().trimmed().split(' ');
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(arguments[0], platform::encodeFileName(file));
    EXPECT_EQ(arguments[2], "128");
    EXPECT_EQ(arguments[3], ThumbnailSource::fileUri(file));

    // Stored as the freedesktop thumbnail cache expects, private to the user.
    const QString stored =
        ThumbnailSource::cacheFolder() + "/normal/" + ThumbnailSource::cacheFileName(file);
    const auto png = platform::ThumbnailPng::read(stored);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->size(), QSize(128, 64));
    EXPECT_EQ(png->text("Thumb::URI"), ThumbnailSource::fileUri(file));
    struct stat facts {};
    ASSERT_EQ(::stat(platform::encodeFileName(file).constData(), &facts), 0);
    EXPECT_EQ(png->text("Thumb::MTime"), QByteArray::number(qint64(facts.st_mtim.tv_sec)));
    EXPECT_EQ(modeOf(stored), 0600u);
    EXPECT_EQ(modeOf(ThumbnailSource::cacheFolder() + "/normal"), 0700u);
    EXPECT_TRUE(QDir(ThumbnailSource::cacheFolder() + "/normal")
                    .entryList(QDir::Files | QDir::Hidden)
                    .size() == 1);

    // The next request reads the cache.
    EXPECT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(64, 32));
    EXPECT_EQ(runs(), 1);
    // Types no installed thumbnailer handles, and thumbnailers whose program is missing, run
    // nothing.
    writeFile(path("table.csv"), "a,b");
    writeFile(path("notes.txt"), "a");
    EXPECT_TRUE(ThumbnailSource::thumbnail(path("table.csv"), {64, 64}).isNull());
    EXPECT_TRUE(ThumbnailSource::thumbnail(path("notes.txt"), {64, 64}).isNull());
    EXPECT_EQ(runs(), 1);
}

TEST_F(ThumbnailGeneratorTest, APathThatIsNotUtf8ReachesTheThumbnailerAsItsBytes)
{
    const QByteArray raw = platform::encodeFileName(root()) + "/caf\xE9 \x80.pdf";
    const QString file = platform::decodeFileName(raw);
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "%PDF-1.4", 8), 8);
    ::close(fd);
    EXPECT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(64, 32));
    QFile log(path("log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().startsWith(raw + ' '));
}

// A cache entry that claims more than it holds is passed over and made again in its place.
TEST_F(ThumbnailGeneratorTest, ADamagedCacheEntryIsMadeAgain)
{
    const QString file = path("report.pdf");
    writeFile(file, "%PDF-1.4");
    const QString stored =
        ThumbnailSource::cacheFolder() + "/normal/" + ThumbnailSource::cacheFileName(file);
    makeDir(ThumbnailSource::cacheFolder() + "/normal");
    for (const auto& damaged : tarnix::test::damagedThumbnails()) {
        SCOPED_TRACE(damaged.what);
        writeFile(stored, damaged.bytes);
        const int before = runs();
        EXPECT_EQ(ThumbnailSource::thumbnail(file, {64, 64}).size(), QSize(64, 32));
        EXPECT_EQ(runs(), before + 1);
        const auto png = platform::ThumbnailPng::read(stored);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->size(), QSize(128, 64));
    }
}

// A thumbnailer that fails, or hangs past the time allowed, leaves a failure record; the file
// is not tried again until it changes. The record tells the runs apart: each is written anew
// (a new inode) and carries the file's time. A run that was ended before it could note its
// start in the log is still a run, so the log is read only for the thumbnailer that fails
// by itself.
TEST_F(ThumbnailGeneratorTest, AFailureIsRecordedAndNotRetriedUntilTheFileChanges)
{
    ThumbnailGenerator::timeoutMs = 500;
    for (const char* name : {"fail.pdf", "slow.pdf"}) {
        SCOPED_TRACE(name);
        const QString file = path(name);
        writeFile(file, "%PDF-1.4");
        const QString recordPath =
            ThumbnailGenerator::failFolder() + "/" + ThumbnailSource::cacheFileName(file);
        EXPECT_TRUE(ThumbnailSource::thumbnail(file, {64, 64}).isNull());
        const auto record = platform::ThumbnailPng::read(recordPath);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->text("Thumb::URI"), ThumbnailSource::fileUri(file));
        const ino_t first = inodeOf(recordPath);

        EXPECT_TRUE(ThumbnailSource::thumbnail(file, {64, 64}).isNull());
        EXPECT_EQ(inodeOf(recordPath), first) << "tried again although the file is the same";

        const timespec later[2] = {{2'000'000'000, 0}, {2'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, platform::encodeFileName(file).constData(), later, 0), 0);
        EXPECT_TRUE(ThumbnailSource::thumbnail(file, {64, 64}).isNull());
        const auto again = platform::ThumbnailPng::read(recordPath);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->text("Thumb::MTime"), "2000000000");
        EXPECT_NE(inodeOf(recordPath), first);
    }
    EXPECT_EQ(runsFor("fail.pdf"), 2);
    EXPECT_FALSE(QFileInfo::exists(ThumbnailSource::cacheFolder() + "/normal/" +
                                   ThumbnailSource::cacheFileName(path("fail.pdf"))));
}

TEST(ThumbnailersTest, CommandsAreArgumentListsWithTheFieldCodesFilledIn)
{
    const QString input = "/home/u/it's $(here).pdf";
    const QByteArray uri = "file:///home/u/it's%20$(here).pdf";
    const struct {
        const char* exec;
        std::optional<QStringList> expected;
    } cases[] = {
        {"/usr/bin/thumb -s %s %u %o",
         QStringList{"/usr/bin/thumb", "-s", "256", QString::fromLatin1(uri), "/tmp/out.png"}},
        {"thumb \"%i\" --size=%s 100%%", QStringList{"thumb", input, "--size=256", "100%"}},
        // Inside a longer quoted word (a script for a shell) a value is one quoted shell word.
        {"sh -c \"convert %i x\"",
         QStringList{"sh", "-c", "convert '/home/u/it'\\''s $(here).pdf' x"}},
        {"thumb %x %i", QStringList{"thumb", "", input}},
        {"%i -o %o", std::nullopt},
        {"thumb \"unterminated", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(Thumbnailers::command(c.exec, input, uri, "/tmp/out.png", 256), c.expected);
    }
}

TEST(ThumbnailersTest, TheExactTypeWinsOverAParentType)
{
    const std::vector<platform::Thumbnailer> thumbnailers{
        {"text.thumbnailer", {}, "text %i %o", {"text/plain"}},
        {"c.thumbnailer", {}, "c %i %o", {"text/x-csrc"}},
    };
    const QMimeDatabase types;
    EXPECT_EQ(Thumbnailers::forType(thumbnailers, types.mimeTypeForName("text/x-csrc"))->id,
              "c.thumbnailer");
    EXPECT_EQ(Thumbnailers::forType(thumbnailers, types.mimeTypeForName("text/x-python"))->id,
              "text.thumbnailer");
    EXPECT_FALSE(Thumbnailers::forType(thumbnailers, types.mimeTypeForName("image/png")));
}

} // namespace
