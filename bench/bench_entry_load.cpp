// Loading a big folder into an entry tree: listing with every item's attributes, then sorting
// by name and by date, against a plain readdir + statx loop over the same folder, and against
// the same loop with the statx calls spread over as many threads as our load may use. Prints
// our one-thread load against the one-thread loop, our threaded load against the threaded
// loop, cold runs of both loads each next to its reference (see bench::ColdCache) with the cold
// one-thread load's processor time on its calling thread and on the thread that reads the
// folder beside it and the reference's on its own, and last our best load and sort by name
// against the reference's best.

#include "BenchSupport.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLLoadMemory.h"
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
#include <utility>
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

// A load and its reference taken cold, round by round: each round runs the two next to each
// other, which first in turns, so a burst of other work on the machine or anything one run
// leaves to the next falls on each alike; the ratio is the median of the rounds' own ratios,
// each of two runs seconds apart, rather than a ratio of two medians taken over minutes.
struct ColdPair {
    std::function<void()> reference;
    std::function<void()> load;
    std::vector<double> referenceSeconds;
    std::vector<double> loadSeconds;
    std::vector<double> ratios;
};

double middleOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The lower and upper quartiles: the spread of the middle half of the rounds.
std::pair<double, double> quartilesOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 4], values[values.size() * 3 / 4]};
}

void printColdRatio(const char* label, const ColdPair& pair)
{
    const auto [lower, upper] = quartilesOf(pair.ratios);
    std::printf("cold cache: %s: %.2f (rounds' middle half %.2f-%.2f)\n", label,
                middleOf(pair.ratios), lower, upper);
}

// Both loads and both references, each run with the caches made cold first, in rounds of two
// pairs (see ColdPair): median of twelve rounds, after one that is not counted.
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
    // folder read beside it), to show where its work ran; and the reference's, its own thread.
    std::vector<double> callingSeconds;
    std::vector<double> otherSeconds;
    std::vector<double> referenceProcessorSeconds;
    const auto loadOnOneThread = [&] {
        const double calling = processorSeconds(RUSAGE_THREAD);
        const double all = processorSeconds(RUSAGE_SELF);
        kept = load(1);
        const double onCalling = processorSeconds(RUSAGE_THREAD) - calling;
        callingSeconds.push_back(onCalling);
        otherSeconds.push_back(processorSeconds(RUSAGE_SELF) - all - onCalling);
    };
    const auto referenceOnOneThread = [&] {
        const double before = processorSeconds(RUSAGE_THREAD);
        if (bench::readdirAndStatx(folder) != size_t(count))
            std::exit(3);
        referenceProcessorSeconds.push_back(processorSeconds(RUSAGE_THREAD) - before);
    };
    ColdPair oneThread{referenceOnOneThread, loadOnOneThread, {}, {}, {}};
    ColdPair threaded{[&] {
                          if (readdirAndThreadedStatx(folder) != size_t(count))
                              std::exit(3);
                      },
                      [&] { kept = load(kThreads); },
                      {},
                      {},
                      {}};
    const auto timedCold = [&](const std::function<void()>& run) {
        kept.reset();
        caches.drop();
        return bench::secondsOf(run, 1);
    };
    // The one-thread pair's order turns every round, the threaded pair's every second round:
    // over four rounds each run of a pair goes first twice and comes after each run of the
    // other pair once, so what a run leaves to the next (memory given back, kernel caches
    // emptied by eight threads rather than one) weighs on a load and its reference alike.
    constexpr int kRounds = 12;
    for (int round = 0; round <= kRounds; ++round) {
        // The uncounted round takes the last turn of a cycle, so the counted ones make whole
        // cycles.
        const int turn = round + 3;
        for (ColdPair* pair : {&oneThread, &threaded}) {
            const bool referenceFirst = (pair == &oneThread ? turn : turn / 2) % 2 == 0;
            double reference = 0;
            double ours = 0;
            if (referenceFirst) {
                reference = timedCold(pair->reference);
                ours = timedCold(pair->load);
            } else {
                ours = timedCold(pair->load);
                reference = timedCold(pair->reference);
            }
            if (round == 0)
                continue;
            pair->referenceSeconds.push_back(reference);
            pair->loadSeconds.push_back(ours);
            pair->ratios.push_back(ours / reference);
        }
        if (round == 0) {
            callingSeconds.clear();
            otherSeconds.clear();
            referenceProcessorSeconds.clear();
        }
    }
    caches.printMethod();
    std::printf("cold cache: %d rounds, a load and its reference next to each other in each, "
                "which first in turns\n",
                kRounds);
    bench::printFigure("cold cache: readdir + statx (reference)",
                       middleOf(oneThread.referenceSeconds));
    bench::printFigure("cold cache: readdir + statx on 8 threads",
                       middleOf(threaded.referenceSeconds));
    bench::printFigure("cold cache: load, one thread", middleOf(oneThread.loadSeconds));
    bench::printFigure("cold cache: load, up to 8 threads", middleOf(threaded.loadSeconds));
    printColdRatio("load, one thread / reference, one thread", oneThread);
    bench::printFigure("cold cache: reference, processor time on its thread",
                       middleOf(referenceProcessorSeconds));
    bench::printFigure("cold cache: load, one thread, processor time on the calling thread",
                       middleOf(callingSeconds));
    bench::printFigure("cold cache: load, one thread, processor time on the folder's reader",
                       middleOf(otherSeconds));
    printColdRatio("load, 8 threads / reference, 8 threads", threaded);
}

// Heap bytes one loaded entry holds: the tree's heap use over its number of entries. What the
// load took from the memory the last loads left (VKLLoadMemory) is heap the tree holds too.
double bytesPerEntry(const QString& folder, int count)
{
    const size_t before = mallinfo2().uordblks;
    const size_t keptBefore = VKLLoadMemory::keptBytes();
    VKLFileEntryPtr root = VKLFileEntry::make(folder, nullptr, true, false, true);
    const size_t after = mallinfo2().uordblks;
    const size_t keptAfter = VKLLoadMemory::keptBytes();
    return (double(after) - double(before) + double(keptBefore) - double(keptAfter)) / count;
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
