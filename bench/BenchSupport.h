#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

// Small helpers shared by the benchmarks: wall-clock timing of our code and of a reference
// command, and the closing "ratio:" line every benchmark prints.
class QTemporaryDir;

namespace bench {

// Seconds the callable takes, best of `repeats` runs (the first run warms the caches).
double secondsOf(const std::function<void()>& work, int repeats = 3);

// Seconds the command takes, best of `repeats` runs; its output is discarded. Aborts the
// benchmark when the command cannot be started or fails.
double secondsOfCommand(const QString& program, const QStringList& arguments, int repeats = 3);

// Seconds of the median run of `runs` (after one run that warms the caches); `before` runs
// untimed ahead of each run (to remove the last run's output, say).
double medianSecondsOf(const std::function<void()>& work, int runs = 5,
                       const std::function<void()>& before = {});
// The same for a command, whose output is discarded.
double medianSecondsOfCommand(const QString& program, const QStringList& arguments, int runs = 5,
                              const std::function<void()>& before = {});

// Makes the caches cold before each cold run: the whole page cache (with the kernel's inode
// and directory caches) when the system allows it (root, outside a container that refuses it),
// else the benchmark's own files' data pages by posix_fadvise(POSIX_FADV_DONTNEED). How it was
// done is printed once, so a cold figure never claims more than it measured.
class ColdCache {
public:
    // `folders`: where the benchmark's files lie, every file below them dropped in the fallback.
    explicit ColdCache(QStringList folders);
    void drop();
    // One line for the output, after the first drop().
    QString method() const;
    void printMethod() const;

private:
    QStringList m_folders;
    bool m_tried = false;
    bool m_wholeCache = false;
    qint64 m_files = 0;
};

// Removes everything in the folder (making it when missing) and writes back what the system
// holds, so one run's writing back is not charged to the next.
void emptyFolder(const QString& folder);

// Points HOME and the XDG folders into `base`, so nothing of the program's own state reaches
// the real home folder. Call before the application object is made.
void isolateHome(const QString& base);

// Points HOME, the XDG folders and the program's real-home lookup into `base`, for benchmarks
// that make entries (their settings and folders stay inside the benchmark's own folder).
void redirectHomeInto(const QString& base);

// For a benchmark of windows, before its application object is made: offscreen unless a
// platform was asked for, and HOME redirected into `scratch`. False when `scratch` is unusable.
bool prepareWindowBench(const QTemporaryDir& scratch);

// A folder of `count` empty files with names of varied length with numbers in them, as real
// folders have, and modification times spread out so a date sort has work to do.
void makeFolderOfFiles(const QString& folder, int count);

// Writes a small file at an encoded path, ending the benchmark if it cannot: figures taken on a
// half-made fixture would mean nothing.
void writeSmallFile(const QByteArray& path, const QByteArray& contents);

// What any listing with attributes has to do at least: one readdir pass with a statx per name.
// Answers the number of names read.
size_t readdirAndStatx(const QString& folder);

void printFigure(const QString& label, double seconds);

// The longest gap between ticks of a 1 ms timer on the main thread while it runs: how long the
// main thread was held up at most. Run the event loop between start() and stop(). Beside it,
// the most processor time the main thread itself used between two ticks: on a machine other
// work loads, a gap also holds the time the thread waited for a core, which this leaves out.
class StallProbe {
public:
    StallProbe();
    void start();
    void stop();
    double longestSeconds() const { return double(m_longest) / 1e9; }
    double busiestSeconds() const { return double(m_busiest) / 1e9; }
    // Within the longest stall: the main thread's own processor time, and how often it went to
    // sleep (waited for a lock, another thread or the disk). Much own time is our work; little
    // own time with waits is a wait on something else; little of both, a core it did not get.
    double ownInLongestSeconds() const { return double(m_longestOwn) / 1e9; }
    long waitsInLongest() const { return m_longestWaits; }

private:
    void noteStall(qint64 nanoseconds, qint64 busyNanoseconds, long waits) const;
    void noteTick();

    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
    qint64 m_lastBusy = 0; // the thread's processor time at the last tick
    qint64 m_busiest = 0;
    long m_lastWaits = 0; // the thread's voluntary context switches at the last tick
    qint64 m_longestOwn = 0;
    long m_longestWaits = 0;
};
// Runs the event loop until `done`.
void waitUntil(const std::function<bool()>& done);
// The same, answering the main thread's longest stall meanwhile; `seconds` takes the wait.
// The loop sleeps between events here, as the program's does. `press`, when given, runs as the
// loop's first event, as a key the user presses would: what it holds the main thread for counts.
// With `busiest`, the most processor time the main thread used within one stall; with
// `longest`, what the main thread did in the longest stall (StallProbe's own time and waits).
struct LongestStall {
    double ownSeconds = 0;
    long waits = 0;
};
double waitMeasuringStalls(const std::function<bool()>& done, double* seconds = nullptr,
                           double* busiest = nullptr, const std::function<void()>& press = {},
                           LongestStall* longest = nullptr);

// While it lives, `perf record --control fifo:CTL` records: with TARNIX_BENCH_PERF_CTL naming
// that fifo (perf started with -D -1), a profile holds only what a benchmark marks, not the
// making of its fixtures.
class ProfiledSpan {
public:
    ProfiledSpan();
    ~ProfiledSpan();
    ProfiledSpan(const ProfiledSpan&) = delete;
    ProfiledSpan& operator=(const ProfiledSpan&) = delete;
};

void printRatio(double ours, double reference);

} // namespace bench
