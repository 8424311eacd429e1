// Loading a big folder into an entry tree: listing with every item's attributes, then sorting
// by name and by date, against a plain readdir + statx loop over the same folder.

#include "BenchSupport.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLParallelSlices.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Keeps the settings and folders the entries read inside the benchmark's own folder.
void redirectHomeInto(const QString& base)
{
    const QString home = base + "/home";
    const struct {
        const char* variable;
        QString path;
    } folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_RUNTIME_DIR", base + "/runtime"},
    };
    for (const auto& folder : folders) {
        QDir().mkpath(folder.path);
        qputenv(folder.variable, platform::encodeFileName(folder.path));
    }
    platform::setRealHomeDirectoryForTesting(home);
}

// Names of varied length with numbers in them, as real folders have; times spread out so a
// date sort has work to do.
void makeFolder(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const QByteArray base = platform::encodeFileName(folder);
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray name = base + "/Report " + QByteArray::number((i * 7919) % count) +
                                (i % 3 == 0   ? " final.txt"
                                 : i % 3 == 1 ? ".pdf"
                                              : " draft v2.doc");
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror("create");
            std::exit(2);
        }
        const timespec times[2] = {{1'600'000'000 + (i * 104729) % 10'000'000, 0},
                                   {1'600'000'000 + (i * 15485863) % 10'000'000, 0}};
        ::futimens(fd, times);
        ::close(fd);
    }
}

// The reference: what any listing with attributes has to do at least.
size_t readdirAndStatx(const QString& folder)
{
    DIR* dir = ::opendir(platform::encodeFileName(folder).constData());
    if (!dir)
        std::exit(2);
    size_t count = 0;
    while (const dirent* found = ::readdir(dir)) {
        if (found->d_name[0] == '.')
            continue;
        struct statx facts {};
        if (::statx(::dirfd(dir), found->d_name, AT_SYMLINK_NOFOLLOW,
                    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME,
                    &facts) == 0)
            ++count;
    }
    ::closedir(dir);
    return count;
}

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
        if (readdirAndStatx(folder) != size_t(count))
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
    redirectHomeInto(scratch.path());

    const QString small = scratch.path() + "/small";
    const QString big = scratch.path() + "/big";
    makeFolder(small, 10'000);
    makeFolder(big, 100'000);

    measure(small, 10'000, "10,000 files");
    const Figures figures = measure(big, 100'000, "100,000 files");
    std::printf("%-40s %10.0f bytes\n", "memory held per entry", bytesPerEntry(big, 100'000));
    bench::printRatio(figures.load + figures.byName, figures.reference);
    return 0;
}
