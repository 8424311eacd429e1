// Searches a tree of 200,000 files (mixed case, some accented names, no hidden folders) for a
// name with the search window's query, from the start to the last row on the main thread, and
// with `find SCOPE -iname '*report*'`; warm cache, median of five runs each, then the same with
// the caches made cold before each run (see bench::ColdCache). Checks that both find as many
// items, prints the threads, the longest stall of the main thread and the times, then ours /
// find (warm).
#include "BenchSupport.h"
#include "Tools/VKLSearchQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

constexpr int kFolders = 400;
constexpr int kFilesPerFolder = 500; // 200,000 files

void writeTree(const QString& root)
{
    const char* stems[] = {"notes", "Report", "image", "REPORT-final", "Café", "résumé",
                           "data", "annual report", "Ärger", "budget"};
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString dir = QStringLiteral("%1/group %2/folder %3").arg(root).arg(folder / 20).arg(folder);
        QDir().mkpath(dir);
        for (int index = 0; index < kFilesPerFolder; ++index) {
            const QString name = QStringLiteral("%1/%2 %3.txt")
                                     .arg(dir, QString::fromUtf8(stems[index % std::size(stems)]))
                                     .arg(index);
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly))
                std::exit(2);
        }
    }
}

int findCount(const QString& scope)
{
    QProcess find;
    find.start(QStringLiteral("find"), {scope, QStringLiteral("-iname"), QStringLiteral("*report*")});
    find.waitForFinished(-1);
    return int(find.readAllStandardOutput().count('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    bench::isolateHome(dir.path());
    QCoreApplication app(argc, argv);
    const QString tree = dir.filePath(QStringLiteral("tree"));
    writeTree(tree);

    VKLSearchQuery query;
    qint64 longestStall = 0;
    const auto search = [&] {
        QEventLoop loop;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QObject::connect(&query, &VKLSearchQuery::gatheringChanged, &loop, [&](bool gathering) {
            if (!gathering)
                loop.quit();
        });
        sinceTick.start();
        ticker.start();
        query.startSearch(QStringLiteral("report"), {tree});
        loop.exec();
    };
    const double ours = bench::medianSecondsOf(search);
    const qint64 warmStall = longestStall;
    const int ourCount = query.model()->rowCount();
    const int theirCount = findCount(tree);
    const double find = bench::medianSecondsOfCommand(
        QStringLiteral("find"), {tree, QStringLiteral("-iname"), QStringLiteral("*report*")});

    bench::ColdCache caches({tree});
    const auto drop = [&] { caches.drop(); };
    const double oursCold = bench::medianSecondsOf(search, 5, drop);
    const double findCold = bench::medianSecondsOfCommand(
        QStringLiteral("find"), {tree, QStringLiteral("-iname"), QStringLiteral("*report*")}, 5,
        drop);

    std::printf("found: ours %d, find %d%s\n", ourCount, theirCount,
                ourCount == theirCount ? "" : "  MISMATCH");
    std::printf("threads: %u, longest main-thread stall: %.1f ms\n",
                std::max(1u, std::thread::hardware_concurrency()), warmStall / 1e6);
    bench::printFigure(QStringLiteral("ours"), ours);
    bench::printFigure(QStringLiteral("find -iname"), find);
    caches.printMethod();
    bench::printFigure(QStringLiteral("cold cache: ours"), oursCold);
    bench::printFigure(QStringLiteral("cold cache: find -iname"), findCold);
    std::printf("cold cache: ours / find: %.2f\n", oursCold / findCold);
    bench::printRatio(ours, find);
    return ourCount == theirCount ? 0 : 1;
}
