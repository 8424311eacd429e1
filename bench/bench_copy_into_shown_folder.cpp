// Copies 20,000 small files (or the count given as the first argument) as the items of one
// task into an empty folder, once while two list views show the source folder (every row
// selected) and the target folder, and once with no view, taking turns, best of three each.
// Prints both times, the longest main-thread stall of each, how many source rows were still
// selected at the end, and last the ratio with the views / without.

#include "BenchSupport.h"
#include "Core/VKLNotificationNames.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "WindowBenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

void writeFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    for (int index = 0; index < count; ++index) {
        QFile file(QStringLiteral("%1/item-%2.txt").arg(folder).arg(index));
        if (!file.open(QIODevice::WriteOnly))
            std::exit(2);
        file.write(QByteArray(64 + (index * 97) % 1024, char('a' + index % 26)));
    }
}

int selectedRows(VKLSpaceListView& view)
{
    return int(view.outlineView()->selectionModel()->selectedRows().size());
}

struct Run {
    double seconds = std::numeric_limits<double>::max();
    double stall = 0;
    int selectedAtEnd = 0;
};

// Copies every file of `source` into `target` with one task and runs the event loop until the
// task has ended and, with the views, the target's list holds every copy.
Run copy(const QString& source, const QString& target, int count, bool withViews)
{
    std::unique_ptr<VKLSpaceListView> sourceList;
    std::unique_ptr<VKLSpaceListView> targetList;
    if (withViews) {
        sourceList = bench::showFolderInList(source, count, QSize(700, 600));
        sourceList->outlineView()->selectAll();
        targetList = bench::showFolderInList(target, 0, QSize(700, 600));
    }
    VKLFileOperationTask::Items items;
    for (const QString& name : QDir(source).entryList(QDir::Files, QDir::Name))
        items.push_back(std::make_shared<VKLFileOperationItem>(
            VKLFileOperation::copy, source + '/' + name, target + '/' + name));

    auto& manager = VKLFileOperationManager::shared();
    bool ended = false;
    const auto token = platform::NotificationCenter::defaultCenter().observe(
        VKLNotificationName::zu_file_finished,
        [&](const platform::Notification&) { ended = manager.tasks()->empty(); });
    Run run;
    run.stall = bench::waitMeasuringStalls(
        [&] {
            if (!items.empty())
                manager.addTask(std::exchange(items, {}), VKLSoundEffect::silence, false);
            return ended && (!targetList || targetList->model()->rowCount() == count);
        },
        &run.seconds);
    if (sourceList)
        run.selectedAtEnd = selectedRows(*sourceList);
    if (QDir(target).entryList(QDir::Files).size() != count) {
        std::fprintf(stderr, "the target holds %d files\n",
                     int(QDir(target).entryList(QDir::Files).size()));
        std::exit(3);
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!bench::prepareWindowBench(scratch))
        return 2;
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    if (count <= 0)
        return 2;
    const QString source = scratch.path() + "/source";
    const QString target = scratch.path() + "/target";
    writeFiles(source, count);

    Run without;
    Run with;
    // The two kinds take turns in changing order, so neither always follows the other.
    // A second argument "once" runs each kind once (for a profiler).
    const int rounds = argc > 2 && QByteArray(argv[2]) == "once" ? 2 : 6;
    for (int round = 0; round < rounds; ++round) {
        bench::emptyFolder(target);
        const bool views = (round % 2 == 0) == (round / 2 % 2 == 0);
        const Run run = copy(source, target, count, views);
        Run& best = views ? with : without;
        if (run.seconds < best.seconds)
            best = run;
        std::fprintf(stderr, "round %d %s: %.2f s\n", round, views ? "views" : "plain",
                     run.seconds);
    }
    bench::emptyFolder(target);

    const QString files = QLocale::c().toString(count);
    bench::printFigure(QStringLiteral("copy of %1 files, no view").arg(files), without.seconds);
    bench::printFigure(QStringLiteral("copy of %1 files, both folders shown").arg(files),
                       with.seconds);
    bench::printFigure("longest main-thread stall, no view", without.stall);
    bench::printFigure("longest main-thread stall, both folders shown", with.stall);
    std::printf("%-40s %10d of %d\n", "source rows still selected", with.selectedAtEnd, count);
    bench::printRatio(with.seconds, without.seconds);
    return 0;
}
