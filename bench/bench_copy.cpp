// Copies a 1 GiB file and a tree of 10,000 small files with a file-operation task, and the same
// data with `cp -a`, each best of three runs; prints the times and each half's ours / cp, and
// the sum's ours / cp as the last line.
#include "BenchSupport.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

// Sets one file-operation task against `cp -a` on two loads, one mostly moving bytes and one
// mostly creating files. main() writes both sources once, and measure() runs the two copiers by
// turns into the same output folder, keeping the lowest time of each. Either copier returns only
// when its copy has ended, so timed() can wrap both alike.
constexpr qint64 kBigFileSize = qint64(1) << 30;
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

void writeBigFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(2);
    QByteArray block(4 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 7919) >> 3);
    for (qint64 written = 0; written < kBigFileSize; written += block.size()) {
        // The offset over 4 MiB numbers the block: the 256 blocks of 1 GiB get 0 to 255, which
        // just fits this one byte; a larger file would begin to repeat.
        block[0] = char(written >> 22); // no two blocks alike
        if (file.write(block) != block.size())
            std::exit(2);
    }
}

void writeTree(const QString& root)
{
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString dir = QStringLiteral("%1/folder %2").arg(root).arg(folder);
        QDir().mkpath(dir);
        for (int index = 0; index < kFilesPerFolder; ++index) {
            QFile file(QStringLiteral("%1/file %2.txt").arg(dir).arg(index));
            if (!file.open(QIODevice::WriteOnly))
                std::exit(2);
            // Sizes stay between 512 and 8660 bytes: file 84 gets 512 + 8148 = 8660, and file 85
            // wraps round to 512 + 53 = 565.
            file.write(QByteArray(512 + (index * 97) % 8192, char('a' + index % 26)));
        }
    }
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

void copyWithTask(const QString& source, const QString& target)
{
    auto& manager = VKLFileOperationManager::shared();
    manager.addTask(
        {std::make_shared<VKLFileOperationItem>(VKLFileOperation::copy, source, target)},
        VKLSoundEffect::silence, false);
    // An empty task list ends the wait, so the task has to be listed by the time addTask()
    // returns. Between events the loop sleeps instead of spinning.
    while (!manager.tasks()->empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void copyWithCp(const QString& source, const QString& target)
{
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), source, target}) != 0) {
        std::fprintf(stderr, "cp -a failed\n");
        std::exit(2);
    }
}

// Starting from the largest double lets the first run's time win in std::min.
struct Best {
    double ours = std::numeric_limits<double>::max();
    double cp = std::numeric_limits<double>::max();
};

Best measure(const QString& source, const QString& output, int repeats)
{
    Best best;
    for (int run = 0; run < repeats; ++run) {
        bench::emptyFolder(output);
        best.ours = std::min(best.ours, timed([&] { copyWithTask(source, output + "/copy"); }));
        // Emptied outside the timing. Were /copy still there, `cp -a` of the tree would copy into
        // it, as copy/tree, instead of creating it.
        bench::emptyFolder(output);
        best.cp = std::min(best.cp, timed([&] { copyWithCp(source, output + "/copy"); }));
    }
    bench::emptyFolder(output);
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    if (!data.isValid())
        return 2;
    bench::isolateHome(data.path());
    QCoreApplication app(argc, argv);

    const QString big = data.path() + "/big.bin";
    const QString tree = data.path() + "/tree";
    const QString output = data.path() + "/out";
    writeBigFile(big);
    writeTree(tree);

    const Best bigFile = measure(big, output, 3);
    bench::printFigure("task: 1 GiB file", bigFile.ours);
    bench::printFigure("cp -a: 1 GiB file", bigFile.cp);
    const Best smallFiles = measure(tree, output, 3);
    bench::printFigure("task: 10,000 small files", smallFiles.ours);
    bench::printFigure("cp -a: 10,000 small files", smallFiles.cp);
    std::printf("%-40s %10.2f\n", "1 GiB file: task / cp -a", bigFile.ours / bigFile.cp);
    std::printf("%-40s %10.2f\n", "10,000 small files: task / cp -a",
                smallFiles.ours / smallFiles.cp);
    bench::printFigure("task: both", bigFile.ours + smallFiles.ours);
    bench::printFigure("cp -a: both", bigFile.cp + smallFiles.cp);
    // Dividing sums lets the longer half weigh more: 2 s and 6 s against 1 s and 8 s give 8 / 9 =
    // 0.89, though the halves alone give 2.00 and 0.75.
    bench::printRatio(bigFile.ours + smallFiles.ours, bigFile.cp + smallFiles.cp);
    return 0;
}
