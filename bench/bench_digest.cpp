// Hashes a file of 1 GiB with our digest engine and with md5sum and sha256sum, warm cache,
// median of five runs each. Prints MD5, SHA-256, the checksum window's default (MD5 and SHA-256
// in one pass) and CRC-32, then ours (MD5 + SHA-256 run apart) / (md5sum + sha256sum).
#include "BenchSupport.h"
#include "Tools/VKLFileDigestEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Compares the digest engine with the command-line tools on one scratch file, written once before
// any timing starts. Each set of digest types goes through the same engine and the same delegate,
// which ignores progress and results and reacts only to an error. The tools then read the same
// path as separate processes.
class QuietDelegate : public VKLFileHashDelegate {
public:
    void hashDidBegin(const QString&, const VKLFileHashTypes&, qint64) override {}
    bool hashDidProgress(const QString&, const VKLFileHashTypes&, qint64) override { return true; }
    void hashDidFinish(const QString&, const std::optional<QString>& error,
                       const std::optional<VKLFileHashResults>&) override
    {
        // Ending the program here keeps the time of a failed, perhaps shortened, run out of the
        // medians.
        if (error) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            std::exit(2);
        }
    }
};

void writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(2);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    // Bits 13 to 20 of the product become the byte, so neighbouring bytes differ widely: byte 0 is
    // 0 and byte 1 is 187.
    for (qsizetype i = 0; i < chunk.size(); ++i)
        chunk[i] = char((i * 2654435761u) >> 13);
    // Whole chunks only: 1 GiB takes exactly 1024 writes, while a size between two multiples of 1
    // MiB would be rounded up.
    for (qint64 written = 0; written < size; written += chunk.size())
        file.write(chunk);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    writeFile(path, qint64(1) << 30);

    VKLFileDigestEngine engine;
    QuietDelegate delegate;
    auto hash = [&](VKLFileHashTypes types) {
        return bench::medianSecondsOf([&] { engine.computeFileDigests(path, types, delegate); });
    };
    const double md5 = hash({VKLFileHashType::md5});
    const double sha256 = hash({VKLFileHashType::sha256});
    const double both = hash({VKLFileHashType::md5, VKLFileHashType::sha256});
    const double crc = hash({VKLFileHashType::crc32});
    const double md5sum = bench::medianSecondsOfCommand(QStringLiteral("md5sum"), {path});
    const double sha256sum = bench::medianSecondsOfCommand(QStringLiteral("sha256sum"), {path});

    bench::printFigure(QStringLiteral("ours MD5"), md5);
    bench::printFigure(QStringLiteral("md5sum"), md5sum);
    bench::printFigure(QStringLiteral("ours SHA-256"), sha256);
    bench::printFigure(QStringLiteral("sha256sum"), sha256sum);
    bench::printFigure(QStringLiteral("ours MD5 + SHA-256, one pass"), both);
    bench::printFigure(QStringLiteral("ours CRC-32"), crc);
    // The one-pass time stays out of the ratio, since the two tools each read the file for
    // themselves; ours is likewise the sum of two separate passes.
    bench::printRatio(md5 + sha256, md5sum + sha256sum);
    return 0;
}
