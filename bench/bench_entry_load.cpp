// Loading a big folder into an entry tree: listing with every item's attributes, then sorting
// by name and by date, against a plain readdir + statx loop over the same folder, and against
// the same loop with the statx calls spread over as many threads as our load may use. Prints
// our one-thread load against the one-thread loop, our threaded load against the threaded
// loop, cold runs of both loads beside their references (see bench::ColdCache) with the cold
// one-thread load's processor time on its calling thread and on the thread that reads the
// folder beside it, and last our best load and sort by name against the reference's best.

#include "BenchSupport.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLParallelSlices.h"
#include "Platform/Files/FileName.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

// The threaded reference: one readdir pass, then a statx per name on `kThreads` threads.
size_t readdirAndThreadedStatx(const QString& folder)
{
    DIR* dir = ::opendir(platform::encodeFileName(folder).constData());
    if (!dir)
        std::exit(2);
    std::vector<std::string> names;
    while (const dirent* found = ::readdir(dir)) {
        if (found->d_name[0] != '.')
            names.emplace_back(found->d_name);
    }
    const int fd = ::dirfd(dir);
    std::vector<size_t> counts(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = t; i < names.size(); i += kThreads) {
                struct statx facts {};
                if (::statx(fd, names[i].c_str(), AT_SYMLINK_NOFOLLOW,
                            STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME |
                                STATX_CTIME,
                            &facts) == 0)
                    ++counts[size_t(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ::closedir(dir);
    size_t total = 0;
    for (size_t count : counts)
        total += count;
    return total;
}

struct Figures {
    double reference = 0;
    double threadedReference = 0;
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
    figures.threadedReference = bench::secondsOf([&] {
        if (readdirAndThreadedStatx(folder) != size_t(count))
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
    VKLParallelSlices::setThreadLimit(kThreads);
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
    bench::printFigure(prefix + "readdir + statx on 8 threads (reference)",
                       figures.threadedReference);
    bench::printFigure(prefix + "load, one thread", figures.loadOneThread);
    bench::printFigure(prefix + "load, up to 8 threads", figures.load);
    bench::printFigure(prefix + "sort by name", figures.byName);
    bench::printFigure(prefix + "sort by date", figures.byDate);
    std::printf("%s: load, one thread / reference, one thread: %.2f\n", label,
                figures.loadOneThread / figures.reference);
    std::printf("%s: load, 8 threads / reference, 8 threads: %.2f\n", label,
                figures.load / figures.threadedReference);
    return figures;
}

double processorSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Both loads and both references, each run with the caches made cold first: one round runs
// all four in turn, so a burst of other work on the machine falls on each of them alike rather
// than on whichever ran its runs then (median of five rounds, after one that is not counted).
void measureCold(const QString& folder, int count, bench::ColdCache& caches)
{
    const auto load = [&](int threads) {
        VKLParallelSlices::setThreadLimit(threads);
        VKLFileEntryPtr root = VKLFileEntry::make(folder, nullptr, true, false, true);
        if (root->children().size() != size_t(count))
            std::exit(4);
        return root;
    };
    // A load's tree is dropped outside the timing, as the warm loads drop theirs.
    VKLFileEntryPtr kept;
    // The one-thread load's processor time on the calling thread and on the others (the
    // folder read beside it), to show where its work ran.
    std::vector<double> callingSeconds;
    std::vector<double> otherSeconds;
    const auto loadOnOneThread = [&] {
        const double calling = processorSeconds(RUSAGE_THREAD);
        const double all = processorSeconds(RUSAGE_SELF);
        kept = load(1);
        const double onCalling = processorSeconds(RUSAGE_THREAD) - calling;
        callingSeconds.push_back(onCalling);
        otherSeconds.push_back(processorSeconds(RUSAGE_SELF) - all - onCalling);
    };
    const std::vector<std::function<void()>> runs = {
        [&] { bench::readdirAndStatx(folder); },
        [&] { readdirAndThreadedStatx(folder); },
        loadOnOneThread,
        [&] { kept = load(kThreads); },
    };
    constexpr int kRounds = 5;
    std::vector<std::vector<double>> seconds(runs.size());
    for (int round = 0; round <= kRounds; ++round) {
        for (size_t run = 0; run < runs.size(); ++run) {
            kept.reset();
            caches.drop();
            const double taken = bench::secondsOf(runs[run], 1);
            if (round > 0)
                seconds[run].push_back(taken);
        }
        if (round == 0) {
            callingSeconds.clear();
            otherSeconds.clear();
        }
    }
    const auto middle = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const auto median = [&](size_t run) { return middle(seconds[run]); };
    const double reference = median(0);
    const double threadedReference = median(1);
    const double oneThread = median(2);
    const double threaded = median(3);
    caches.printMethod();
    bench::printFigure("cold cache: readdir + statx (reference)", reference);
    bench::printFigure("cold cache: readdir + statx on 8 threads", threadedReference);
    bench::printFigure("cold cache: load, one thread", oneThread);
    bench::printFigure("cold cache: load, up to 8 threads", threaded);
    std::printf("cold cache: load, one thread / reference, one thread: %.2f\n",
                oneThread / reference);
    bench::printFigure("cold cache: load, one thread, processor time on the calling thread",
                       middle(callingSeconds));
    bench::printFigure("cold cache: load, one thread, processor time on the folder's reader",
                       middle(otherSeconds));
    std::printf("cold cache: load, 8 threads / reference, 8 threads: %.2f\n",
                threaded / threadedReference);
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
    bench::ColdCache caches({big});
    std::printf("100,000 files, cold:\n");
    measureCold(big, 100'000, caches);
    bench::printRatio(std::min(figures.load, figures.loadOneThread) + figures.byName,
                      std::min(figures.reference, figures.threadedReference));
    return 0;
}
