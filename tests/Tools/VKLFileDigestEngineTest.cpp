/*
 * Runs the digest engine on real files and compares what it reports with digests computed by Qt
 * and zlib. A recording delegate collects the begin, progress and finish calls of one run, and can
 * answer a progress call with false to stop it. The tests tell three endings apart: results
 * without an error when the file was read through, an empty result map without an error after a
 * stop, and an error without results when opening or reading failed.
 */
#include "Tools/VKLFileDigestEngine.h"

#include "Support/LogCapture.h"
#include "Support/TarnixTest.h"

#include <QCryptographicHash>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using tarnix::test::TarnixTest;

namespace {

// What one run told its delegate. A total of -1 means that no begin call came, which differs from
// 0, the total of an empty file.
struct Report {
    std::vector<QString> events;
    std::vector<qint64> progress;
    qint64 total = -1;
    std::optional<QString> error;
    std::optional<VKLFileHashResults> results;
};

class RecordingDelegate : public VKLFileHashDelegate {
public:
    Report report;
    int stopAfter = -1; // progress reports answered true before answering false

    void hashDidBegin(const QString&, const VKLFileHashTypes&, qint64 total) override
    {
        report.events.push_back(QStringLiteral("begin"));
        report.total = total;
    }
    bool hashDidProgress(const QString&, const VKLFileHashTypes&, qint64 current) override
    {
        report.progress.push_back(current);
        // The current report is already counted here: with stopAfter 0 the first report makes the
        // size 1, and 1 <= 0 answers false at once. A negative value never stops.
        return stopAfter < 0 || int(report.progress.size()) <= stopAfter;
    }
    void hashDidFinish(const QString&, const std::optional<QString>& error,
                       const std::optional<VKLFileHashResults>& results) override
    {
        report.events.push_back(QStringLiteral("finish"));
        report.error = error;
        report.results = results;
    }
};

const VKLFileHashTypes allTypes = {VKLFileHashType::md5,    VKLFileHashType::sha128,
                                   VKLFileHashType::sha256, VKLFileHashType::sha224,
                                   VKLFileHashType::sha384, VKLFileHashType::sha512,
                                   VKLFileHashType::crc32};

// Content whose chunks differ, so that a chunk skipped, repeated or hashed out of order changes
// the digest. The i / 7 term does this: without it the bytes would repeat every 256. Byte 0 is 0,
// while byte 1048576 is 149796 & 0xFF = 36.
QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 7) & 0xFF);
    return bytes;
}

QString expectedHex(VKLFileHashType type, const QByteArray& content)
{
    const auto qt = [&](QCryptographicHash::Algorithm algorithm) {
        return QString::fromLatin1(QCryptographicHash::hash(content, algorithm).toHex());
    };
    switch (type) {
    case VKLFileHashType::md5:
        return qt(QCryptographicHash::Md5);
    case VKLFileHashType::sha128:
        // Despite its name, sha128 is SHA-1, whose digest has 160 bits.
        return qt(QCryptographicHash::Sha1);
    case VKLFileHashType::sha256:
        return qt(QCryptographicHash::Sha256);
    case VKLFileHashType::sha224:
        return qt(QCryptographicHash::Sha224);
    case VKLFileHashType::sha384:
        return qt(QCryptographicHash::Sha384);
    case VKLFileHashType::sha512:
        return qt(QCryptographicHash::Sha512);
    case VKLFileHashType::crc32:
        // QCryptographicHash has no CRC-32, so zlib gives the reference value. It is padded to
        // eight digits to match the hex of four bytes; a CRC of 0 must read "00000000", not "0".
        return QStringLiteral("%1").arg(
            qulonglong(crc32_z(0, reinterpret_cast<const Bytef*>(content.constData()),
                               size_t(content.size()))),
            8, 16, QLatin1Char('0'));
    }
    return {};
}

class VKLFileDigestEngineTest : public TarnixTest {};

} // namespace

TEST_F(VKLFileDigestEngineTest, EveryKindInOnePassAroundTheChunkLength)
{
    const qint64 chunk = VKLFileDigestEngine::chunkLength;
    // Progress counts the bytes read so far, not the size of each chunk: one byte over the chunk
    // length gives two reports, chunk and chunk + 1. A file of exactly one chunk gives no second
    // report, and an empty file gives none at all.
    const struct {
        qint64 size;
        std::vector<qint64> progress;
    } cases[] = {{0, {}}, {5, {5}}, {chunk, {chunk}}, {chunk + 1, {chunk, chunk + 1}}};
    VKLFileDigestEngine engine;
    for (const auto& c : cases) {
        const QByteArray content = patterned(c.size);
        const QString file = path(QStringLiteral("f%1").arg(c.size));
        writeFile(file, content);
        RecordingDelegate delegate;
        engine.computeFileDigests(file, allTypes, delegate);
        EXPECT_EQ(delegate.report.events, (std::vector<QString>{"begin", "finish"})) << c.size;
        EXPECT_EQ(delegate.report.total, c.size);
        EXPECT_EQ(delegate.report.progress, c.progress) << c.size;
        // The assertion must stop the test here, as the lines below dereference the optional.
        ASSERT_TRUE(delegate.report.results) << c.size;
        EXPECT_EQ(delegate.report.results->size(), allTypes.size());
        for (const auto& [type, digest] : *delegate.report.results)
            EXPECT_EQ(hexString(digest), expectedHex(type, content)) << c.size << int(type);
    }
}

TEST_F(VKLFileDigestEngineTest, OnlyTheRequestedKindsAndNothingAfterAStop)
{
    const QString file = path(QStringLiteral("big"));
    writeFile(file, patterned(3 * VKLFileDigestEngine::chunkLength));
    VKLFileDigestEngine engine;

    RecordingDelegate crcOnly;
    engine.computeFileDigests(file, {VKLFileHashType::crc32}, crcOnly);
    ASSERT_TRUE(crcOnly.report.results);
    EXPECT_EQ(crcOnly.report.results->size(), 1u);
    EXPECT_EQ(crcOnly.report.results->count(VKLFileHashType::crc32), 1u);

    RecordingDelegate stopping;
    // The very first progress report is answered false, with two of the three chunks still ahead,
    // so a second report would show that the engine read on.
    stopping.stopAfter = 0;
    engine.computeFileDigests(file, allTypes, stopping);
    EXPECT_EQ(stopping.report.progress.size(), 1u);
    EXPECT_FALSE(stopping.report.error);
    // A stop is not a failure: the results are present, but the map is empty, so no digest of a
    // part of the file gets out.
    ASSERT_TRUE(stopping.report.results);
    EXPECT_TRUE(stopping.report.results->empty());

    const QString empty = path(QStringLiteral("empty"));
    writeFile(empty);
    RecordingDelegate emptyFile;
    engine.computeFileDigests(empty, {VKLFileHashType::crc32}, emptyFile);
    // With nothing read, the CRC keeps its start value of 0, and the kind is still present in the
    // map.
    EXPECT_EQ(hexString(emptyFile.report.results->at(VKLFileHashType::crc32)), "00000000");
}

TEST_F(VKLFileDigestEngineTest, MissingFilesPipesAndFailedReadsEndWithAnError)
{
    tarnix::test::LogCapture log;
    const QString fifo = path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    VKLFileDigestEngine engine;
    // The last two targets exist but are not regular files. A blocking open of a pipe without a
    // writer would hang the test, and /dev/zero has no end, so both must be turned down before any
    // hashing: finish comes without begin.
    for (const QString& target :
         {path(QStringLiteral("missing")), fifo, QStringLiteral("/dev/zero")}) {
        RecordingDelegate delegate;
        engine.computeFileDigests(target, allTypes, delegate);
        EXPECT_EQ(delegate.report.events, std::vector<QString>{"finish"}) << qPrintable(target);
        EXPECT_TRUE(delegate.report.error) << qPrintable(target);
        EXPECT_FALSE(delegate.report.results) << qPrintable(target);
    }
    // One log line for each of the three targets, in loop order, so the first is about the missing
    // file.
    EXPECT_EQ(log.texts(QStringLiteral("tarnix.tools")).size(), 3);
    EXPECT_TRUE(log.texts(QStringLiteral("tarnix.tools")).first().startsWith("Cannot open file:"));

    // The second read fails: an error, never the digest of the first mebibyte.
    const QString file = path(QStringLiteral("big"));
    writeFile(file, patterned(3 * VKLFileDigestEngine::chunkLength));
    int reads = 0;
    // The engine reads through this function in place of its default. The first call passes on to
    // the real read(), and the second fails as a broken disk would, with errno set.
    VKLFileDigestEngine failing([&](int fd, void* buffer, size_t length) -> ssize_t {
        if (++reads == 2) {
            errno = EIO;
            return -1;
        }
        return ::read(fd, buffer, length);
    });
    RecordingDelegate delegate;
    failing.computeFileDigests(file, allTypes, delegate);
    // Unlike the targets above, this file opened normally, so begin was already reported when the
    // read failed.
    EXPECT_EQ(delegate.report.events, (std::vector<QString>{"begin", "finish"}));
    EXPECT_TRUE(delegate.report.error);
    EXPECT_FALSE(delegate.report.results);
}
