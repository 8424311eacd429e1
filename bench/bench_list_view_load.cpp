// Showing a folder of 100,000 files in a list view: from the request (load through the entry
// loader, then the view's root) to the first painted rows and to the fully sorted model, while
// a 1 ms timer records the longest stall of the main thread; then paging down to the end, with
// the longest page paint. The reference is a plain readdir + statx loop over the same folder.
// Also printed: the resident memory each shown entry costs (100,000 files shown less an empty
// folder shown).

#include "BenchSupport.h"
#include "Model/VKLEntryLoader.h"
#include "Model/VKLFileEntry.h"
#include "Platform/Runtime/Collation.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "WindowBenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kCount = 100'000;

// Tells when the outline's rows have been painted.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && rowsShown && rowsShown())
            painted = true;
        return QObject::eventFilter(watched, event);
    }
    std::function<bool()> rowsShown;
    bool painted = false;
};

struct Figures {
    double firstRows = 0;
    double sorted = 0;
    double stall = 0;
    double longestPage = 0;
    int pages = 0;
};

Figures showFolder(const QString& folder, bool pageThrough)
{
    Figures figures;
    VKLSpaceListView view;
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    PaintWatch watch;
    watch.rowsShown = [&] { return view.model()->rowCount() > 0; };
    view.outlineView()->viewport()->installEventFilter(&watch);

    VKLEntryLoader loader;
    bench::StallProbe stall;
    QElapsedTimer clock;
    stall.start();
    clock.start();
    const VKLFileEntryPtr root = VKLFileEntry::make(folder, nullptr, false, false, true);
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    bool loaded = false;
    loader.loadChildren(root, false, [&](bool) {
        view.setRoot(root, false);
        // The loader sorts on its worker: the model holds every row in order now.
        figures.sorted = clock.nsecsElapsed() / 1e9;
        loaded = true;
    });
    bench::waitUntil([&] { return loaded && watch.painted; });
    figures.firstRows = clock.nsecsElapsed() / 1e9;
    // A few more turns, so work the view queued after its first paint counts as a stall too.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QApplication::processEvents();
    stall.stop();
    figures.stall = stall.longestSeconds();
    if (view.model()->rowCount() != kCount) {
        std::fprintf(stderr, "the list shows %d rows\n", view.model()->rowCount());
        std::exit(4);
    }

    if (!pageThrough)
        return figures;
    // Page down to the end, each page painted at once.
    VKLSpaceListOutlineView* outline = view.outlineView();
    outline->setFocus();
    // Page Down moves the selection a page and scrolls to it; at the last row the view may stop
    // a few pixels short of the scroll bar's maximum, so the end is the last row selected.
    const int lastRow = view.model()->rowCount() - 1;
    while (outline->currentIndex().row() < lastRow) {
        const int before = outline->currentIndex().row();
        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(outline, &pageDown);
        QElapsedTimer page;
        page.start();
        outline->viewport()->repaint();
        figures.longestPage = std::max(figures.longestPage, page.nsecsElapsed() / 1e9);
        ++figures.pages;
        if (outline->currentIndex().row() <= before) {
            std::fprintf(stderr, "Page Down stopped at row %d of %d\n", before, lastRow + 1);
            std::exit(5);
        }
    }
    return figures;
}

// The resident memory of the process, in bytes, as the program itself leaves it.
double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

// Lets the view paint and the loader's last work (the heap trim after a big load) run.
void settle()
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents();
}

// What the running program holds per entry shown: its resident memory with the big folder in
// a view, less that with an empty folder in the same view (a pane opening the big folder), so
// the window's own buffers count in both.
double memoryPerEntry(const QString& emptyFolder, const QString& folder)
{
    // The program has compared names before any folder opens (its sidebar, its menus): the
    // collation library's pages are no entry's.
    platform::localizedStandardCompare(u"file2", u"file10");
    const auto view = bench::showFolderInList(emptyFolder, 0);
    settle();
    const double before = residentBytes();
    const VKLFileEntryPtr root = bench::openFolderInList(*view, folder, kCount);
    settle();
    const double after = residentBytes();
    return (after - before) / kCount;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!bench::prepareWindowBench(scratch))
        return 2;
    QApplication app(argc, argv);
    const QString folder = scratch.path() + "/big";
    bench::makeFolderOfFiles(folder, kCount);

    // First, while the heap is fresh: what each shown entry costs the running program.
    const QString emptyFolder = scratch.path() + "/empty";
    QDir().mkpath(emptyFolder);
    const double perEntry = memoryPerEntry(emptyFolder, folder);

    const double reference = bench::secondsOf([&] {
        if (bench::readdirAndStatx(folder) != size_t(kCount))
            std::exit(3);
    });
    // Best of three showings, a new view each time as a pane opening the folder.
    Figures best;
    best.sorted = 1e9;
    for (int run = 0; run < 3; ++run) {
        const Figures figures = showFolder(folder, false);
        if (figures.sorted < best.sorted)
            best = figures;
    }
    bench::printFigure("readdir + statx (reference)", reference);
    bench::printFigure("request to first painted rows", best.firstRows);
    bench::printFigure("request to fully sorted model", best.sorted);
    bench::printFigure("longest main-thread stall", best.stall);
    std::fflush(stdout);
    // Then once more, paging through to the end.
    const Figures paged = showFolder(folder, true);
    std::printf("%-40s %10d\n", "pages painted to the end", paged.pages);
    bench::printFigure("longest page paint", paged.longestPage);
    std::printf("%-40s %10.0f bytes\n", "memory per entry shown (RSS)", perEntry);
    bench::printRatio(best.sorted, reference);
    return 0;
}
