// The application index over 2,000 desktop entries shaped like installed ones (about 5 KB
// each: some 40 translations of Name, Comment and GenericName, a MimeType list and two
// actions): a cold scan, a rescan with nothing changed, a start's first scan from what the last
// run read of each file (the memo file), and loading the cache, against a plain
// readdir + read loop over the same files. The cold scan is timed as the user waits for it:
// until its result is handed over, which the application index does before it writes the
// cache file on the scan's thread; the scan with the file written is printed beside it.
// Warm figures are medians of five runs; the same again cold (see bench::ColdCache), each
// against the plain read made cold the same way; then the processor time of a warm scan and of
// the plain read (all threads), which the load of a shared machine does not stretch as it does
// the wall time of a scan spread over threads.

#include "BenchSupport.h"
#include "Launcher/VKLAppIndexDataCache.h"
#include "Launcher/VKLAppIndexScan.h"
#include "Launcher/VKLDesktopEntryMemoFile.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

constexpr int entryCount = 2000;

const char* const languages[] = {"ar",    "ast", "be", "bg", "bn",    "ca", "cs", "da", "de", "el",
                                 "en_GB", "eo",  "es", "et", "eu",    "fa", "fi", "fr", "ga", "gl",
                                 "he",    "hi",  "hr", "hu", "id",    "it", "ja", "ko", "lt", "lv",
                                 "nb",    "nl",  "pl", "pt", "pt_BR", "ro", "ru", "sk", "sl", "sv"};

QByteArray entry(int i)
{
    const QByteArray n = QByteArray::number(i);
    QByteArray text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Application " + n +
                      "\nGenericName=Document Viewer\nComment=Look at and print documents of "
                      "many kinds\n";
    for (const char* language : languages) {
        const QByteArray l(language);
        text += "Name[" + l + "]=Anwendung " + n + " (" + l + ")\n";
        text += "GenericName[" + l + "]=Dokumentbetrachter " + l + "\n";
        text += "Comment[" + l + "]=Dokumente vieler Arten ansehen und drucken (" + l + ")\n";
    }
    text += "Exec=viewer-" + n + " %U\nTryExec=sh\nIcon=org.example.viewer" + n +
            "\nTerminal=false\nCategories=Office;Viewer;Graphics;\n"
            "MimeType=application/pdf;image/png;image/jpeg;image/tiff;text/plain;"
            "application/postscript;image/x-eps;application/x-dvi;\n"
            "Keywords=view;print;document;pdf;\nStartupNotify=true\nActions=new-window;print;\n\n"
            "[Desktop Action new-window]\nName=New Window\nName[de]=Neues Fenster\n"
            "Exec=viewer-" +
            n +
            " --new-window\n\n"
            "[Desktop Action print]\nName=Print\nName[de]=Drucken\nExec=viewer-" +
            n + " --print %F\n";
    return text;
}

void writeEntries(const QString& folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < entryCount; ++i) {
        QFile file(folder + QStringLiteral("/org.example.App%1.desktop").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(entry(i)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(2);
        }
    }
}

// What any reader of the folder has to do at least.
qint64 readAll(const QString& folder)
{
    qint64 total = 0;
    const QByteArray base = platform::encodeFileName(folder);
    DIR* dir = ::opendir(base.constData());
    char buffer[16384];
    while (const dirent* item = ::readdir(dir)) {
        if (item->d_name[0] == '.')
            continue;
        const int fd = ::open((base + '/' + item->d_name).constData(), O_RDONLY | O_CLOEXEC);
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            total += n;
        if (fd >= 0)
            ::close(fd);
    }
    ::closedir(dir);
    return total;
}

// As the program writes it.
void writeCache(const QString& path, const std::vector<VKLAppIndexDataPtr>& apps)
{
    VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
    cache.apps = apps;
    if (!cache.save(path))
        std::exit(3);
}

// Processor seconds of this process (every thread) the callable takes.
double cpuSecondsOf(const std::function<void()>& work)
{
    timespec start{};
    timespec end{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

void loadCache(const QString& cachePath)
{
    QFile file(cachePath);
    if (!file.open(QIODevice::ReadOnly) || !VKLAppIndexDataCache::decode(file.readAll()))
        std::exit(5);
}

struct ColdScan {
    double handedOver = std::numeric_limits<double>::max();
    double written = std::numeric_limits<double>::max();
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The scan's helpers, as the program gives them: up to seven beside the scan's own thread.
platform::WorkerPool& readers()
{
    static platform::WorkerPool pool(QStringLiteral("bench.app-read"),
                                     std::clamp(QThread::idealThreadCount(), 1, 8) - 1);
    return pool;
}

// The median of five scans from nothing (a fresh memo each), after one that warms the caches;
// `before` runs ahead of each. What a scan leaves is dropped after the clock stops: the
// program keeps it.
ColdScan coldScans(const VKLAppIndexScan::Input& input, const QString& cachePath,
                   std::vector<VKLAppIndexDataPtr>& apps, const std::function<void()>& before = {})
{
    std::vector<double> handedOver;
    std::vector<double> written;
    for (int i = 0; i <= 5; ++i) {
        if (before)
            before();
        VKLDesktopEntryMemo memo;
        QElapsedTimer timer;
        timer.start();
        VKLAppIndexScan::Output output = VKLAppIndexScan::run(input, memo, {}, &readers());
        const double handed = timer.nsecsElapsed() / 1e9;
        writeCache(cachePath, output.apps);
        if (i > 0) {
            handedOver.push_back(handed);
            written.push_back(timer.nsecsElapsed() / 1e9);
        }
        apps = std::move(output.apps);
    }
    return {median(handedOver), median(written)};
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    bench::isolateHome(dir.path());
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.path() + "/share"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.path() + "/etc"));
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);

    const QString folder = dir.path() + "/home/.local/share/applications";
    const QString cachePath = dir.path() + "/appindexes.cache";
    writeEntries(folder);
    VKLAppIndexScan::Input input{{folder}, {}, QStringLiteral("de_DE.UTF-8"), {}, {}};

    const double plain = bench::medianSecondsOf([&] { readAll(folder); });
    std::vector<VKLAppIndexDataPtr> apps;
    const ColdScan cold = coldScans(input, cachePath, apps);
    VKLDesktopEntryMemo memo;
    input.previous = VKLAppIndexScan::run(input, memo, {}, &readers()).apps;
    const double rescan = bench::medianSecondsOf([&] {
        // The manager writes the cache only when the scan changed the list.
        if (VKLAppIndexScan::run(input, memo, {}, &readers()).changed)
            std::exit(4);
    });
    // A start's first scan: a memo of its own, seeded from what the last run read of each file.
    const QString entriesPath = dir.path() + "/appentries.cache";
    if (!VKLDesktopEntryMemoFile::save(entriesPath, memo.reads()))
        std::exit(7);
    const double startScan = bench::medianSecondsOf([&] {
        VKLDesktopEntryMemo fresh;
        auto reads = VKLDesktopEntryMemoFile::load(entriesPath);
        if (!reads)
            std::exit(8);
        fresh.seed(std::move(*reads));
        VKLAppIndexScan::run(input, fresh, {}, &readers());
    });
    const double load = bench::medianSecondsOf([&] { loadCache(cachePath); });
    if (apps.size() != size_t(entryCount))
        std::exit(6);
    QFile cacheFile(cachePath);
    const qint64 cacheBytes = cacheFile.size();

    bench::ColdCache caches({dir.path()});
    const auto drop = [&] { caches.drop(); };
    const double plainCold = bench::medianSecondsOf([&] { readAll(folder); }, 5, drop);
    const double loadCold = bench::medianSecondsOf([&] { loadCache(cachePath); }, 5, drop);
    std::vector<VKLAppIndexDataPtr> coldApps;
    const ColdScan coldCaches = coldScans(input, cachePath, coldApps, drop);

    double scanCpu = 0;
    double plainCpu = 0;
    for (int i = 0; i < 3; ++i) {
        VKLDesktopEntryMemo fresh;
        scanCpu += cpuSecondsOf([&] { VKLAppIndexScan::run(input, fresh, {}, &readers()); }) / 3;
        plainCpu += cpuSecondsOf([&] { readAll(folder); }) / 3;
    }

    std::printf("cache file: %lld bytes for %d entries\n", qint64(cacheBytes), entryCount);
    bench::printFigure("readdir + read (reference)", plain);
    bench::printFigure("cold scan, result handed over", cold.handedOver);
    bench::printFigure("cold scan, cache written", cold.written);
    bench::printFigure("rescan, nothing changed", rescan);
    bench::printFigure("a start's scan from what the last run read", startScan);
    std::printf("a start's scan / cold scan: %.2f\n", startScan / cold.handedOver);
    bench::printFigure("cache load", load);
    std::printf("cache load / reference: %.2f\n", load / plain);
    caches.printMethod();
    bench::printFigure("cold cache: readdir + read (reference)", plainCold);
    bench::printFigure("cold cache: scan, result handed over", coldCaches.handedOver);
    bench::printFigure("cold cache: cache load", loadCold);
    std::printf("cold cache: scan / reference: %.2f\n", coldCaches.handedOver / plainCold);
    std::printf("cold cache: cache load / reference: %.2f\n", loadCold / plainCold);
    bench::printFigure("processor time: scan, all threads", scanCpu);
    bench::printFigure("processor time: readdir + read", plainCpu);
    std::printf("cold scan with the cache written / reference: %.2f\n", cold.written / plain);
    std::printf("rescan / reference: %.2f\n", rescan / plain);
    bench::printRatio(cold.handedOver, plain);
    return 0;
}
