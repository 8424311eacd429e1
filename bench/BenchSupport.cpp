#include "BenchSupport.h"

#include "Platform/Files/FileName.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace bench {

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
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_RUNTIME_DIR", base + "/runtime"},
    };
    for (const auto& folder : folders) {
        QDir().mkpath(folder.path);
        qputenv(folder.variable, platform::encodeFileName(folder.path));
    }
    // Qt wants the runtime folder to be the user's alone.
    QFile::setPermissions(base + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::setRealHomeDirectoryForTesting(home);
}

// Names of varied length with numbers in them, as real folders have; times spread out so a
// date sort has work to do.
bool prepareWindowBench(const QTemporaryDir& scratch)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!scratch.isValid())
        return false;
    redirectHomeInto(scratch.path());
    return true;
}

void makeFolderOfFiles(const QString& folder, int count)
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

void writeSmallFile(const QByteArray& path, const QByteArray& contents)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, contents.constData(), size_t(contents.size())) != contents.size()) {
        std::perror("write");
        std::exit(2);
    }
    ::close(fd);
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

void isolateHome(const QString& base)
{
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(base + "/home"));
}

double secondsOf(const std::function<void()>& work, int repeats)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

namespace {

void runCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "reference command failed: %s\n", qPrintable(program));
        std::exit(2);
    }
}

} // namespace

double secondsOfCommand(const QString& program, const QStringList& arguments, int repeats)
{
    return secondsOf([&] { runCommand(program, arguments); }, repeats);
}

double medianSecondsOf(const std::function<void()>& work, int runs,
                       const std::function<void()>& before)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        work();
        if (i > 0)
            times.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double medianSecondsOfCommand(const QString& program, const QStringList& arguments, int runs,
                              const std::function<void()>& before)
{
    return medianSecondsOf([&] { runCommand(program, arguments); }, runs, before);
}

ColdCache::ColdCache(QStringList folders)
    : m_folders(std::move(folders))
{}

namespace {

qint64 adviseDontNeed(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    qint64 files = 0;
    while (const dirent* item = ::readdir(dir)) {
        const QByteArray name(item->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        if (item->d_type == DT_DIR) {
            files += adviseDontNeed(path);
            continue;
        }
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
        ++files;
    }
    ::closedir(dir);
    return files;
}

} // namespace

void ColdCache::drop()
{
    // Dirty pages cannot be dropped: write them back first either way.
    ::sync();
    if (!m_tried || m_wholeCache) {
        m_tried = true;
        const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
        m_wholeCache = fd >= 0 && ::write(fd, "3\n", 2) == 2;
        if (fd >= 0)
            ::close(fd);
        if (m_wholeCache)
            return;
    }
    m_files = 0;
    for (const QString& folder : m_folders)
        m_files += adviseDontNeed(platform::encodeFileName(folder));
}

QString ColdCache::method() const
{
    if (m_wholeCache)
        return QStringLiteral("page, inode and directory caches dropped (drop_caches)");
    return QStringLiteral("drop_caches refused here; posix_fadvise(DONTNEED) on the benchmark's "
                          "%1 files instead (their data pages only: inode and directory caches "
                          "stay warm)")
        .arg(m_files);
}

void ColdCache::printMethod() const
{
    std::printf("cold cache: %s\n", qPrintable(method()));
}

void emptyFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ::sync();
}

void printFigure(const QString& label, double seconds)
{
    std::printf("%-40s %10.4f s\n", qPrintable(label), seconds);
}

void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

double waitMeasuringStalls(const std::function<bool()>& done, double* seconds, double* busiest,
                           const std::function<void()>& press, LongestStall* longest)
{
    StallProbe stalls;
    QElapsedTimer clock;
    clock.start();
    stalls.start();
    if (press)
        QTimer::singleShot(0, press);
    // The loop sleeps until an event comes (the probe's 1 ms ticks among them), as the program's
    // own loop does: processEvents with a time limit never waits, and a main thread spinning on
    // it would take a core from our threads that the reference never has to share.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    stalls.stop();
    if (seconds)
        *seconds = clock.nsecsElapsed() / 1e9;
    if (busiest)
        *busiest = stalls.busiestSeconds();
    if (longest)
        *longest = {stalls.ownInLongestSeconds(), stalls.waitsInLongest()};
    return stalls.longestSeconds();
}

namespace {

void tellProfiler(const char* command)
{
    const QByteArray fifo = qgetenv("TARNIX_BENCH_PERF_CTL");
    if (fifo.isEmpty())
        return;
    const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const ssize_t written = ::write(fd, command, std::strlen(command));
    ::close(fd);
    (void)written;
}

} // namespace

ProfiledSpan::ProfiledSpan()
{
    tellProfiler("enable\n");
}

ProfiledSpan::~ProfiledSpan()
{
    tellProfiler("disable\n");
}

void printRatio(double ours, double reference)
{
    std::printf("ratio: %.3f\n", reference > 0 ? ours / reference : 0.0);
}

StallProbe::StallProbe()
{
    m_ticker.setInterval(1);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] { noteTick(); });
}

namespace {

qint64 threadBusyNanoseconds()
{
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

// Each time the thread went to sleep on its own: a lock, a wait for another thread, the disk.
// A stall also holds the loop's own sleep before the work that held it, one at most.
long threadWaits()
{
    rusage used{};
    ::getrusage(RUSAGE_THREAD, &used);
    return used.ru_nvcsw;
}

} // namespace

void StallProbe::noteTick()
{
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 busy = threadBusyNanoseconds();
    const long waits = threadWaits();
    noteStall(now - m_lastTick, busy - m_lastBusy, waits - m_lastWaits);
    if (now - m_lastTick > m_longest) {
        m_longest = now - m_lastTick;
        m_longestOwn = busy - m_lastBusy;
        m_longestWaits = waits - m_lastWaits;
    }
    m_busiest = std::max(m_busiest, busy - m_lastBusy);
    m_lastTick = now;
    m_lastBusy = busy;
    m_lastWaits = waits;
}

// With TARNIX_BENCH_STALLS=<ms> every stall that lasted or used that much of the main thread's
// own processor time is printed to stderr as its span on CLOCK_MONOTONIC (the clock `perf
// record -k CLOCK_MONOTONIC` stamps samples with) and that time, so a profile's samples can be
// matched to the turns that held the main thread; on a loaded machine the own time tells the
// stalls of our work from those of waiting for a core.
void StallProbe::noteStall(qint64 nanoseconds, qint64 busyNanoseconds, long waits) const
{
    static const qint64 threshold =
        qEnvironmentVariableIntValue("TARNIX_BENCH_STALLS") * qint64(1000000);
    if (threshold <= 0 || std::max(nanoseconds, busyNanoseconds) < threshold)
        return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const double end = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    std::fprintf(stderr, "stall %.6f %.6f own %.1f ms waits %ld\n", end - double(nanoseconds) / 1e9,
                 end, double(busyNanoseconds) / 1e6, waits);
}

void StallProbe::start()
{
    m_longest = 0;
    m_busiest = 0;
    m_clock.start();
    m_lastTick = 0;
    m_lastBusy = threadBusyNanoseconds();
    m_lastWaits = threadWaits();
    m_longestOwn = 0;
    m_longestWaits = 0;
    m_ticker.start();
}

void StallProbe::stop()
{
    m_ticker.stop();
    // The span since the last tick is a stall like the others.
    noteTick();
}

} // namespace bench
