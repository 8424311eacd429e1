// Compresses a source-like tree (10,000 files, about 150 MB of text) with our archive writer
// and with `zip -r -6 -q`, warm cache, median of five runs each. Prints both times, the sizes
// and entry counts of both archives, then ours / zip.
#include "BenchSupport.h"
#include "Tools/VKLZipArchiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <zip.h>

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

// Lines of code-like text: words from a small vocabulary, so it compresses as source does.
QByteArray sourceText(std::mt19937& random, int bytes)
{
    static const char* words[] = {"int",         "return", "const", "auto",    "if",     "else",
                                  "for",         "while",  "value", "index",   "result", "QString",
                                  "std::vector", "(",      ")",     "{",       "}",      ";",
                                  "=",           "+",      "->",    "nullptr", "true",   "false"};
    QByteArray text;
    text.reserve(bytes);
    // The length is tested only between lines, so the text ends with a whole line and may run past
    // the requested size by part of one. A line holds 3 to 11 words, a number below 1000 and a
    // semicolon.
    while (text.size() < bytes) {
        const int count = 3 + int(random() % 9);
        text.append("    ");
        for (int i = 0; i < count; ++i) {
            text.append(words[random() % std::size(words)]);
            text.append(' ');
        }
        text.append(QByteArray::number(int(random() % 1000)));
        text.append(";\n");
    }
    return text;
}

void writeTree(const QString& root)
{
    // A fixed seed gives the same tree on each run. Sizes and words draw from this one generator,
    // so changing any draw alters the files written after it.
    std::mt19937 random(7);
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString dir = QStringLiteral("%1/src/module%2").arg(root).arg(folder);
        QDir().mkpath(dir);
        // Indexes 0 and 50 get 300,000 bytes and the other 98 about 10,000 on average: roughly
        // 1.58 MB a folder, 158 MB for all 100.
        for (int index = 0; index < kFilesPerFolder; ++index) {
            QFile file(QStringLiteral("%1/file%2.cpp").arg(dir).arg(index));
            if (!file.open(QIODevice::WriteOnly))
                std::exit(2);
            // Mostly small files, a few large ones: about 15 KB on average.
            const int size = index % 50 == 0 ? 300000 : 1000 + int(random() % 18000);
            file.write(sourceText(random, size));
        }
    }
}

// Answers -1 when the archive cannot be opened. The count is read before zip_discard, which frees
// the handle and writes nothing back.
zip_int64_t entriesOf(const QString& path)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return -1;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    zip_discard(archive);
    return count;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    writeTree(tree);
    const QString ours = dir.filePath(QStringLiteral("ours.zip"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.zip"));
    // zip updates an archive that already exists instead of starting afresh, so a leftover output
    // would change what is timed. The sizes printed at the end need the last run's files, so
    // removal belongs before a run.
    auto removeOutputs = [&] {
        QFile::remove(ours);
        QFile::remove(theirs);
    };

    const double oursSeconds = bench::medianSecondsOf(
        [&] {
            VKLZipArchiver archiver({tree + QStringLiteral("/src")}, {}, true);
            // The path must be reserved before run can write to it. If either step fails the
            // benchmark ends, as the time of an incomplete archive means nothing.
            const auto reserved = VKLZipArchiver::reserveArchivePath(ours, nullptr);
            if (!reserved || archiver.run(*reserved).outcome != VKLZipArchiver::Outcome::written)
                std::exit(2);
        },
        5, removeOutputs);
    const QString previous = QDir::currentPath();
    // zip stores names as given on its command line, so it runs inside the tree and gets the
    // relative "src"; its entries then start with src/ and not with the temporary folder's path.
    QDir::setCurrent(tree);
    // Only zip's output is removed here, because ours.zip must survive for the size and entry
    // count below.
    const double zipSeconds =
        bench::medianSecondsOfCommand(QStringLiteral("zip"),
                                      {QStringLiteral("-r"), QStringLiteral("-6"),
                                       QStringLiteral("-q"), theirs, QStringLiteral("src")},
                                      5, [&] { QFile::remove(theirs); });
    QDir::setCurrent(previous);

    // zip -r also stores an entry for each folder, so its count should be 10,000 files + src + 100
    // modules = 10,101.
    std::printf("ours: %lld bytes, %lld entries; zip: %lld bytes, %lld entries\n",
                QFileInfo(ours).size(), static_cast<long long>(entriesOf(ours)),
                QFileInfo(theirs).size(), static_cast<long long>(entriesOf(theirs)));
    bench::printFigure(QStringLiteral("ours"), oursSeconds);
    bench::printFigure(QStringLiteral("zip -r -6"), zipSeconds);
    bench::printRatio(oursSeconds, zipSeconds);
    return 0;
}
