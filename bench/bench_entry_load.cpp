// Loading a big folder into an entry tree: listing with every item's attributes, then sorting
// by name and by date, against a plain readdir + statx loop over the same folder.

#include "BenchSupport.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLParallelSlices.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace {

struct Figures {
    double reference = 0;
    double load = 0;
    double loadOneThread = 0;
    double byName = 0;
    double byDate = 0;
};

Figures measure(const QString& folder, int count, const char* label)
{
    Figures figures;
    figures.reference = bench::secondsOf([&] {
        if (bench::readdirAndStatx(folder) != size_t(count))
            std::exit(3);
    });
    // Best of three loads; each tree is dropped before the next load starts, outside the
    // timing, as a pane drops the folder it leaves.
    VKLFileEntryPtr root;
    const auto timedLoad = [&] {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            root.reset();
            best = std::min(
                best,
                bench::secondsOf(
                    [&] { root = VKLFileEntry::make(folder, nullptr, true, false, true); }, 1));
        }
        return best;
    };
    VKLParallelSlices::setThreadLimit(1);
    figures.loadOneThread = timedLoad();
    VKLParallelSlices::setThreadLimit(8);
    figures.load = timedLoad();
    if (root->children().size() != size_t(count))
        std::exit(4);
    const auto timedSort = [&](VKLSpaceViewColumnId timed, VKLSpaceViewColumnId between) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            root->sortChildren(between, run % 2 == 0, false);
            best = std::min(best,
                            bench::secondsOf([&] { root->sortChildren(timed, true, false); }, 1));
        }
        return best;
    };
    figures.byName = timedSort(VKLSpaceViewColumnId::name, VKLSpaceViewColumnId::size);
    figures.byDate = timedSort(VKLSpaceViewColumnId::modified, VKLSpaceViewColumnId::size);

    const QString prefix = QString::fromLatin1(label) + ": ";
    bench::printFigure(prefix + "readdir + statx (reference)", figures.reference);
    bench::printFigure(prefix + "load, one thread", figures.loadOneThread);
    bench::printFigure(prefix + "load, up to 8 threads", figures.load);
    bench::printFigure(prefix + "sort by name", figures.byName);
    bench::printFigure(prefix + "sort by date", figures.byDate);
    return figures;
}

// Heap bytes one loaded entry holds: the tree's heap use over its number of entries.
double bytesPerEntry(const QString& folder, int count)
{
    const size_t before = mallinfo2().uordblks;
    VKLFileEntryPtr root = VKLFileEntry::make(folder, nullptr, true, false, true);
    const size_t after = mallinfo2().uordblks;
    return double(after - before) / count;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 2;
    bench::redirectHomeInto(scratch.path());

    const QString small = scratch.path() + "/small";
    const QString big = scratch.path() + "/big";
    bench::makeFolderOfFiles(small, 10'000);
    bench::makeFolderOfFiles(big, 100'000);

    measure(small, 10'000, "10,000 files");
    const Figures figures = measure(big, 100'000, "100,000 files");
    std::printf("%-40s %10.0f bytes\n", "memory held per entry", bytesPerEntry(big, 100'000));
    bench::printRatio(figures.load + figures.byName, figures.reference);
    return 0;
}
