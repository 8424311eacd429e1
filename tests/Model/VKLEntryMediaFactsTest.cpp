#include "Model/VKLEntryMediaFacts.h"

#include "Model/EntryTestSupport.h"
#include "Model/VKLMediaContainer.h"
#include "Support/TarnixTest.h"

#include <QImage>
#include <QMimeDatabase>
#include <QTcpServer>
#include <QtEndian>
#include <cmath>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A PCM sound: 8,000 samples of 16 bits a second, mono.
QByteArray wave(double seconds)
{
    const quint32 data = quint32(std::lround(seconds * 8000)) * 2;
    QByteArray format("WAVEfmt ");
    format += littleEndian32(16) + QByteArray("\x01\x00\x01\x00", 4) + littleEndian32(8000) +
              littleEndian32(16000) + QByteArray("\x02\x00\x10\x00", 4);
    const QByteArray body = format + "data" + littleEndian32(data) + QByteArray(data, '\0');
    return "RIFF" + littleEndian32(quint32(body.size())) + body;
}

// An uncompressed film: a YUV4MPEG2 stream of 25 frames a second.
QByteArray film(int width, int height, int frames)
{
    QByteArray bytes = "YUV4MPEG2 W" + QByteArray::number(width) + " H" +
                       QByteArray::number(height) + " F25:1 Ip A1:1 C420jpeg\n";
    const QByteArray frame = "FRAME\n" + QByteArray(width * height * 3 / 2, '\x80');
    for (int i = 0; i < frames; ++i)
        bytes += frame;
    return bytes;
}

class VKLEntryMediaFactsTest : public tarnix::test::TarnixTest {
protected:
    QMimeType type(const char* name) { return QMimeDatabase().mimeTypeForName(name); }
};

TEST_F(VKLEntryMediaFactsTest, SoundsAndFilmsGetLengthsAndFilmsTheirSize)
{
    writeFile(path("voice.wav"), wave(2.5));
    writeFile(path("clip.y4m"), film(64, 48, 50));
    const auto voice = VKLEntryMediaFacts::readDuration(path("voice.wav"), type("audio/x-wav"));
    ASSERT_TRUE(voice);
    EXPECT_NEAR(*voice, 2.5, 0.01);
    EXPECT_EQ(VKLEntryMediaFacts::readDimensions(path("voice.wav"), type("audio/x-wav")),
              std::nullopt);
    const QMimeType video = type("video/x-matroska"); // the content decides the demuxer
    EXPECT_EQ(VKLEntryMediaFacts::readDimensions(path("clip.y4m"), video), QSizeF(64, 48));
    const auto clip = VKLEntryMediaFacts::readDuration(path("clip.y4m"), video);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(*clip, 2.0, 0.05);
    // Only sounds and films are asked.
    EXPECT_EQ(VKLEntryMediaFacts::readDuration(path("voice.wav"), type("text/plain")),
              std::nullopt);

    // Several workers at once each get their own answer.
    std::vector<std::future<std::optional<double>>> lengths;
    for (int i = 0; i < 8; ++i)
        lengths.push_back(std::async(std::launch::async, [&] {
            return VKLEntryMediaFacts::readDuration(path("voice.wav"), type("audio/x-wav"));
        }));
    for (auto& length : lengths)
        EXPECT_NEAR(length.get().value_or(0), 2.5, 0.01);
}

TEST_F(VKLEntryMediaFactsTest, DamagedMissingAndSpecialFilesHaveNoFacts)
{
    writeFile(path("broken.mp3"), "ID3 but nothing else");
    writeFile(path("empty.mkv"), "");
    ASSERT_EQ(::mkfifo(platform::encodeFileName(path("pipe.wav")).constData(), 0600), 0);
    for (const char* name : {"broken.mp3", "empty.mkv", "pipe.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(VKLEntryMediaFacts::readDuration(path(name), type("audio/mpeg")), std::nullopt);
        EXPECT_EQ(VKLEntryMediaFacts::readDimensions(path(name), type("video/x-matroska")),
                  std::nullopt);
    }
}

// A DASH manifest naming its segment by address, the file a demuxer would fetch.
QByteArray dashManifest(const QByteArray& segment)
{
    return "<?xml version=\"1.0\"?>\n"
           "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
           "mediaPresentationDuration=\"PT10S\" "
           "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">"
           "<Period><AdaptationSet mimeType=\"video/mp4\"><Representation id=\"1\" "
           "bandwidth=\"1000\"><BaseURL>" +
           segment + "</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
}

// Playlists and manifests are media files to FFmpeg, and they name other files and URLs: one in
// a downloaded folder must not make the reader open a pipe (blocking it for good), another
// local file or a network address. Each is read on a thread of its own, so a reader that
// blocks fails the case instead of stalling it; the pipe is then opened to let it go.
TEST_F(VKLEntryMediaFactsTest, PlaylistsNamingPipesOrAddressesOpenNothing)
{
    const QByteArray pipe = platform::encodeFileName(path("segment.mp4"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    // A concat list's names are relative to the folder the program runs in.
    const QByteArray folder = platform::encodeFileName(QDir::currentPath());
    ASSERT_EQ(::chdir(platform::encodeFileName(root()).constData()), 0);
    const struct {
        const char* name;
        QByteArray content;
    } hostile[] = {
        {"list.ffconcat", "ffconcat version 1.0\nfile segment.mp4\n"},
        {"local.mpd", dashManifest("file://" + pipe)},
        {"remote.mpd", dashManifest(address + "/segment.mp4")},
    };
    for (const auto& file : hostile) {
        SCOPED_TRACE(file.name);
        writeFile(path(file.name), file.content);
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto length = std::make_shared<std::optional<double>>();
        std::thread([done, length, target = path(file.name)] {
            *length = VKLEntryMediaFacts::readDuration(
                target, QMimeDatabase().mimeTypeForName("video/mp4"));
            *done = true;
        }).detach();
        if (!QTest::qWaitFor([&] { return done->load(); }, 20'000)) {
            ADD_FAILURE() << "the reader is blocked";
            ::close(::open(pipe.constData(), O_WRONLY | O_NONBLOCK));
            continue;
        }
        EXPECT_EQ(*length, std::nullopt);
        EXPECT_FALSE(server.hasPendingConnections() || server.waitForNewConnection(0))
            << "the reader sent a request";
    }
    ASSERT_EQ(::chdir(folder.constData()), 0);
}

// The time limit stops a reader however far it got; the same file read in time has its facts.
TEST_F(VKLEntryMediaFactsTest, AReaderPastItsTimeLimitStops)
{
    writeFile(path("voice.wav"), wave(2.5));
    EXPECT_FALSE(VKLMediaContainer::read(path("voice.wav"), std::chrono::milliseconds(0)));
    const auto facts = VKLMediaContainer::read(path("voice.wav"));
    ASSERT_TRUE(facts);
    EXPECT_NEAR(facts->duration.value_or(0), 2.5, 0.01);
}

TEST_F(VKLEntryMediaFactsTest, NamesThatAreNotUtf8AreRead)
{
    const tarnix::test::RawNamedFile sound(root(), "caf\xE9.wav");
    writeFile(path("voice.wav"), wave(1.0));
    ASSERT_EQ(::rename(platform::encodeFileName(path("voice.wav")).constData(),
                       sound.nativePath().constData()),
              0);
    const auto length = VKLEntryMediaFacts::readDuration(sound.path(), type("audio/x-wav"));
    ASSERT_TRUE(length);
    EXPECT_NEAR(*length, 1.0, 0.01);
}

} // namespace
