// A workspace window opening a four-pane record (layout 0, four list panes on folders of
// 20,000 files each): time to the window's first paint and until all four panes hold their
// rows, then the twelve layouts in turn, while a 1 ms timer records the longest stall of the
// main thread. The reference is a plain readdir + statx loop over the four folders.

#include "BenchSupport.h"
#include "Core/VKLDataCenter.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "WindowBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Files in each pane's folder; both loading waits below end only when bench::panesLoaded accepts
// this count.
constexpr int kCount = 20'000;
constexpr int kPanes = 4;

// Times in seconds from one run. main keeps the whole set of the run that loaded fastest, so the
// five numbers belong to one window and are not five separate minima.
struct Figures {
    double firstPaint = 0;
    double loaded = 0;
    double stall = 0;
    double longestSwitch = 0;
    double switchStall = 0;
};

Figures openWindow(const QString& name)
{
    Figures figures;
    bench::StallProbe stall;
    QElapsedTimer clock;
    // Probe and clock start before the window is created, so building it counts towards the
    // loading figures.
    stall.start();
    clock.start();
    auto window = VKLTarnixWindowController::openWorkspaceWindow(name);
    bench::PaintWatch watch;
    // Installed before showWindow, so the first paint cannot slip past the filter.
    window->page()->installEventFilter(&watch);
    window->showWindow();
    // Also ends when the panes are full, so a run that reports no paint by then still finishes;
    // firstPaint is then about the loading time.
    bench::waitUntil([&] { return watch.painted || bench::panesLoaded(*window, kCount); });
    figures.firstPaint = clock.nsecsElapsed() / 1e9;
    bench::waitUntil([&] { return bench::panesLoaded(*window, kCount); });
    figures.loaded = clock.nsecsElapsed() / 1e9;
    stall.stop();
    figures.stall = stall.longestSeconds();

    bench::StallProbe switching;
    switching.start();
    // The record opens in layout 0, so the ids run 1 to 11 and then 12 % 12 = 0: each step is a
    // real change and the last one returns to the start.
    for (int id = 1; id <= 12; ++id) {
        QElapsedTimer one;
        one.start();
        window->applyLayout(VKLTarnixLayoutId(id % 12));
        QApplication::processEvents();
        // repaint() paints before it returns, unlike update(), so the time taken covers a finished
        // paint.
        window->page()->repaint();
        figures.longestSwitch = std::max(figures.longestSwitch, one.nsecsElapsed() / 1e9);
    }
    switching.stop();
    figures.switchStall = switching.longestSeconds();
    window->setAutoSave(false);
    window->performClose();
    QApplication::processEvents();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application, so the folder is removed only after the application has
    // been destroyed.
    QTemporaryDir scratch;
    if (!bench::prepareWindowBench(scratch))
        return 2;
    QApplication app(argc, argv);
    // Each run closes its only window, which by Qt's default would ask the application to quit
    // between runs.
    QApplication::setQuitOnLastWindowClosed(false);
    VKLDataCenter::shared().start();

    VKLTarnixData record;
    record.layoutId = 0;
    QStringList folders;
    for (int i = 0; i < kPanes; ++i) {
        folders.append(scratch.path() + QStringLiteral("/pane%1").arg(i));
        bench::makeFolderOfFiles(folders.back(), kCount);
        VKLSpaceData pane;
        pane.root = folders.back();
        pane.histories = {folders.back()};
        record.panes[std::size_t(i)] = pane;
    }
    if (!VKLDataCenter::shared().saveSpaceData(record, QStringLiteral("Bench")))
        return 3;

    const double reference = bench::secondsOf([&] {
        size_t total = 0;
        for (const QString& folder : folders)
            total += bench::readdirAndStatx(folder);
        // 4 folders of 20,000 files must give 80,000; any other total would time different work
        // from the panes.
        if (total != size_t(kCount) * kPanes)
            std::exit(4);
    });
    Figures best;
    // Larger than any real run, so the first run replaces it.
    best.loaded = 1e9;
    for (int run = 0; run < 3; ++run) {
        const Figures figures = openWindow(QStringLiteral("Bench"));
        if (figures.loaded < best.loaded)
            best = figures;
    }
    bench::printFigure("readdir + statx of 4 folders (reference)", reference);
    bench::printFigure("open to first paint", best.firstPaint);
    bench::printFigure("open to four panes loaded", best.loaded);
    bench::printFigure("longest stall while loading", best.stall);
    bench::printFigure("longest layout switch", best.longestSwitch);
    bench::printFigure("longest stall while switching", best.switchStall);
    bench::printRatio(best.loaded, reference);
    return 0;
}
