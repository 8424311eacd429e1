// Copies 20,000 small files (or the count given as the first argument) as the items of one
// task into an empty folder in the full workspace window: two list panes show the source
// folder (every row selected) and the target folder, the tool bar holds the task status item,
// and the task list is opened from it once the task runs. The reference is `cp -a` of the same
// files into the same (emptied) folder, the window open but idle. The two take turns, three
// runs each. Prints the median of each, how much of ours the task took (the rest is the view
// catching up), the longest main-thread stall of our runs (median and highest), the most
// processor time the main thread itself used within one stall (median: a loaded machine
// stretches a stall with the time the thread waits for a core), the main thread's own time and
// its waits (times it went to sleep) in the highest stall, how often the shown folders had to
// be read again whole during ours because the kernel dropped change events, how many source
// rows were still selected at the end, and last ours / cp -a.

#include "BenchSupport.h"
#include "Core/VKLDataCenter.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FolderWatcher.h"
#include "SpaceView/VKLSpaceChangeObserver.h"
#include "UI/Operations/VKLTaskListPopViewController.h"
#include "UI/Operations/VKLTaskStatusToolbarItem.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "WindowBenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <unistd.h>
#include <vector>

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

// Removes the folder's files but not the folder, which a pane shows, then writes back what
// the system holds, so one run's writing back is not charged to the next.
void emptyShownFolder(const QString& folder)
{
    const QByteArray base = platform::encodeFileName(folder);
    DIR* dir = ::opendir(base.constData());
    if (!dir)
        std::exit(2);
    while (const dirent* item = ::readdir(dir)) {
        if (item->d_name[0] != '.')
            ::unlinkat(::dirfd(dir), item->d_name, 0);
    }
    ::closedir(dir);
    ::sync();
}

VKLSpaceListView* paneList(VKLTarnixWindowController& window, size_t index)
{
    const auto& panes = window.viewController()->squares();
    if (index >= panes.size())
        return nullptr;
    return dynamic_cast<VKLSpaceListView*>(panes[index]->contentView());
}

int rowsOf(VKLTarnixWindowController& window, size_t index)
{
    VKLSpaceListView* list = paneList(window, index);
    return list ? list->model()->rowCount() : -1;
}

// Whether a task list is open (its popover is a window of its own).
bool taskListShown()
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
        return window->isVisible() && window->findChild<VKLTaskListPopViewController*>();
    });
}

struct Run {
    double seconds = 0;
    double stall = 0;
    double busiest = 0;          // the main thread's own processor time in its busiest stall
    double taskSeconds = 0;      // until the task ended, the rows perhaps still coming
    bench::LongestStall longest; // what the main thread did in its longest stall
    int rereads = 0;             // whole rereads after the kernel dropped change events
};

// One task copying every file of `source` into `target`; the task list is opened from the
// status item as soon as the task runs. Ends when the task has ended and the target pane lists
// every copy.
Run copyWithTask(VKLTarnixWindowController& window, platform::FolderWatcher& watcher,
                 const QString& source, const QString& target, int count)
{
    VKLFileOperationTask::Items items;
    for (const QString& name : QDir(source).entryList(QDir::Files, QDir::Name))
        items.push_back(std::make_shared<VKLFileOperationItem>(
            VKLFileOperation::copy, source + '/' + name, target + '/' + name));
    auto& manager = VKLFileOperationManager::shared();
    bool ended = false;
    QElapsedTimer clock;
    clock.start();
    Run run;
    QObject following;
    QObject::connect(&VKLFileOperationSignals::shared(), &VKLFileOperationSignals::taskFinished,
                     &following, [&] {
                         ended = manager.tasks()->empty();
                         if (ended)
                             run.taskSeconds = clock.nsecsElapsed() / 1e9;
                     });
    auto* status = window.page()->findChild<VKLTaskStatusToolbarItem*>();
    if (!status) {
        std::fprintf(stderr, "the tool bar holds no task status item\n");
        std::exit(3);
    }
    QObject::connect(&watcher, &platform::FolderWatcher::reloadNeeded, &following,
                     [&] { ++run.rereads; });
    bool listOpened = false;
    const bench::ProfiledSpan profiled;
    run.stall = bench::waitMeasuringStalls(
        [&] {
            if (!items.empty()) {
                manager.addTask(std::exchange(items, {}), VKLSoundEffect::silence, false);
                return false;
            }
            if (!listOpened) {
                status->button()->click();
                listOpened = true;
                if (!taskListShown()) {
                    std::fprintf(stderr, "the status item opened no task list\n");
                    std::exit(3);
                }
            }
            return ended && rowsOf(window, 1) == count;
        },
        &run.seconds, &run.busiest, {}, &run.longest);
    // The task list closes for the next run, as a click elsewhere closes it.
    if (taskListShown())
        status->button()->click();
    return run;
}

double copyWithCp(const QString& source, const QString& target)
{
    QElapsedTimer clock;
    clock.start();
    if (QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-a"), source + QStringLiteral("/."), target}) != 0) {
        std::fprintf(stderr, "cp -a failed\n");
        std::exit(2);
    }
    return clock.nsecsElapsed() / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!bench::prepareWindowBench(scratch))
        return 2;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    VKLDataCenter::shared().start();
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    if (count <= 0)
        return 2;
    const QString source = scratch.path() + "/source";
    const QString target = scratch.path() + "/target";
    // The panes' watcher, so that the rereads it asks for can be counted.
    const auto watcher = std::make_shared<platform::FolderWatcher>();
    VKLSpaceChangeObserver::shareWatcher(watcher);
    writeFiles(source, count);
    QDir().mkpath(target);

    VKLTarnixData record;
    record.layoutId = 1; // two panes
    for (const QString& folder : {source, target}) {
        VKLSpaceData pane;
        pane.root = folder;
        pane.histories = {folder};
        record.panes[folder == source ? 0 : 1] = pane;
    }
    if (!VKLDataCenter::shared().saveSpaceData(record, QStringLiteral("Bench")))
        return 3;
    auto window = VKLTarnixWindowController::openWorkspaceWindow(QStringLiteral("Bench"));
    window->showWindow();
    bench::waitUntil([&] { return rowsOf(*window, 0) == count && rowsOf(*window, 1) == 0; });
    paneList(*window, 0)->outlineView()->selectAll();

    std::vector<double> ours;
    std::vector<Run> runs;
    std::vector<double> stalls;
    std::vector<double> busiest;
    std::vector<double> tasks;
    std::vector<double> cp;
    int rereads = 0;
    // The two take turns in changing order, so neither always follows the other.
    for (int round = 0; round < 6; ++round) {
        emptyShownFolder(target);
        bench::waitUntil([&] { return rowsOf(*window, 1) == 0; });
        if ((round % 2 == 0) == (round / 2 % 2 == 0)) {
            const Run run = copyWithTask(*window, *watcher, source, target, count);
            ours.push_back(run.seconds);
            stalls.push_back(run.stall);
            busiest.push_back(run.busiest);
            tasks.push_back(run.taskSeconds);
            rereads += run.rereads;
            runs.push_back(run);
        } else {
            cp.push_back(copyWithCp(source, target));
            bench::waitUntil([&] { return rowsOf(*window, 1) == count; });
        }
        if (QDir(target).entryList(QDir::Files).size() != count) {
            std::fprintf(stderr, "the target holds %d files\n",
                         int(QDir(target).entryList(QDir::Files).size()));
            return 3;
        }
    }
    const int selectedAtEnd =
        int(paneList(*window, 0)->outlineView()->selectionModel()->selectedRows().size());
    emptyShownFolder(target);
    window->setAutoSave(false);
    window->performClose();
    QApplication::processEvents();

    const QString files = QLocale::c().toString(count);
    bench::printFigure(QStringLiteral("copy of %1 files in the window").arg(files), median(ours));
    bench::printFigure(QStringLiteral("of which until the task ended"), median(tasks));
    bench::printFigure(QStringLiteral("cp -a of %1 files").arg(files), median(cp));
    bench::printFigure("longest main-thread stall (median)", median(stalls));
    bench::printFigure("longest main-thread stall (highest)",
                       *std::max_element(stalls.begin(), stalls.end()));
    bench::printFigure("main thread's own time in a stall", median(busiest));
    // Whether the worst copy's longest stall was our own work, a wait on something else, or a
    // core the main thread did not get (see StallProbe).
    const Run& worst = *std::max_element(
        runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.stall < b.stall; });
    bench::printFigure("own time in the highest stall", worst.longest.ownSeconds);
    std::printf("%-40s %10ld\n", "waits in the highest stall", worst.longest.waits);
    std::printf("%-40s %10d in %d runs\n", "folder reads after dropped changes", rereads,
                int(runs.size()));
    std::printf("%-40s %10d of %d\n", "source rows still selected", selectedAtEnd, count);
    bench::printRatio(median(ours), median(cp));
    return 0;
}
