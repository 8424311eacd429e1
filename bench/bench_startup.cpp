// The program's start in process, offscreen: the application delegate's startUp() restoring the
// two workspace windows of the last run, each a four-pane record (layout 0, four list panes on
// folders of 10,000 files). Times from startUp() to the first paint of a window and until all
// eight panes hold their rows, with the longest stall of the main thread meanwhile. The
// reference, in the same run: a bare QMainWindow to its first paint plus one readdir + statx
// pass over the eight folders. Also printed: the program itself (a process of its own, empty
// home) from its start until it stays idle for 300 ms, and pcmanfm-qt timed the same way in the
// same run where it is installed (skipped, saying so, where it is not): the median of 21
// starts of each, taken in turns; and the
// libraries it has mapped once idle are counted, with the heavy ones its modules link (libzip,
// libcrypto, libavformat, Qt Network), which must not be among them. With TARNIX_OTHER_BUILD
// naming another build of the program (a copy of an earlier release binary), that one is
// started in the same turns too, so a change's gain is taken against the same load.

#include "BenchSupport.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "WindowBenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCount = 10'000;
constexpr int kPanes = 4;
// Starts of each program for the start-to-idle figures: single starts on a virtual machine
// vary by a fifth and the CPU clock read counts in 10 ms steps, so the median of many is
// printed.
constexpr int kIdleStarts = 21;
const QStringList kWorkspaces{QStringLiteral("One"), QStringLiteral("Two")};

bool panesLoaded(const QString& name)
{
    VKLTarnixWindowController* window = VKLTarnixWindowController::opened(name);
    return window && bench::panesLoaded(*window, kCount);
}

// The CPU time the process and its threads have used so far, in clock ticks; -1 once it has
// ended (a process that ended is no idle one).
long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the name (which may hold spaces) in its parentheses: the state first;
    // utime and stime are the 14th and 15th of the whole line.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() <= 12 || fields[0] == "Z" || fields[0] == "X")
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

// The libraries the process has mapped, by path.
QSet<QString> mappedLibraries(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QSet<QString> libraries;
    if (!maps.open(QIODevice::ReadOnly))
        return libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && line.contains(".so"))
            libraries.insert(QString::fromUtf8(line.mid(slash)));
    }
    return libraries;
}

// The heavy libraries the program's modules link, none of which its start should load.
QStringList heavyLibrariesIn(const QSet<QString>& libraries)
{
    QStringList found;
    for (const QString& library : libraries) {
        const QString name = library.section(u'/', -1);
        for (const char* heavy : {"libzip.so", "libcrypto.so", "libavformat.so", "libavcodec.so",
                                  "libQt6Network.so", "libtarnix_network.so", "libtarnix_zip.so",
                                  "libtarnix_crypto.so", "libtarnix_media.so"}) {
            if (name.startsWith(QLatin1String(heavy)))
                found.append(name);
        }
    }
    return found;
}

struct IdleStart {
    double seconds = -1; // negative when it did not start, ended or never settled
    double cpuSeconds = -1;
    QSet<QString> libraries;
};

// A program started with an empty home of its own (offscreen): seconds from its start to the
// last CPU use before it stays idle (no CPU time at all) for 300 ms; the CPU time it used by
// then, and the libraries it has mapped. Not settled within 20 s counts as a failure. `quiet`
// drops what it prints.
IdleStart startToIdle(const QString& program, const QString& home, const QString& bus, bool quiet)
{
    QDir().mkpath(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    // A runtime folder of its own, the user's alone, as a session gives: the benchmark's own
    // one has a folder the in-process start made, which the program would refuse for its
    // single-instance channel, and start without one.
    const QString runtime = home + ".runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (!bus.isEmpty())
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus);
    QProcess process;
    process.setProcessEnvironment(environment);
    // pcmanfm-qt opens the folder it is started in, ours the home: started in the home, both
    // show the same empty folder, whatever folder the benchmark runs from.
    process.setWorkingDirectory(home);
    if (quiet)
        process.setStandardErrorFile(QProcess::nullDevice());
    else
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted())
        return {};
    long long last = -1;
    qint64 lastChange = 0;
    bool settled = false;
    while (!settled && clock.elapsed() < 20'000) {
        const long long ticks = cpuTicks(process.processId());
        if (ticks < 0)
            break;
        if (ticks != last) {
            last = ticks;
            lastChange = clock.elapsed();
        } else {
            settled = clock.elapsed() - lastChange >= 300;
        }
        QThread::msleep(5);
    }
    IdleStart start;
    if (settled) {
        start.seconds = lastChange / 1e3;
        start.cpuSeconds = double(last) / double(::sysconf(_SC_CLK_TCK));
        start.libraries = mappedLibraries(process.processId());
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return start;
}

// The median of the starts' figures; negative when any start failed (a crash is no idle).
double medianOrFailure(std::vector<double> figures)
{
    if (figures.empty() ||
        std::any_of(figures.begin(), figures.end(), [](double figure) { return figure < 0; }))
        return -1;
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

// A session bus of the benchmark's own for both programs: a file manager that finds none may
// take itself for a second instance and quit at once. Ended with the object.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    // Empty when no bus could be started.
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!bench::prepareWindowBench(scratch))
        return 2;
    QApplication app(argc, argv);

    // The last run's state: two lone windows, each with four list panes on their own folders.
    QStringList folders;
    // The data centre makes its folders when startUp() starts it; here they are needed before.
    QDir().mkpath(VKLDataCenter::shared().spacePath());
    for (const QString& name : kWorkspaces) {
        VKLTarnixData record;
        record.layoutId = 0;
        for (int i = 0; i < kPanes; ++i) {
            folders.append(scratch.path() + QStringLiteral("/%1-%2").arg(name).arg(i));
            bench::makeFolderOfFiles(folders.back(), kCount);
            VKLSpaceData pane;
            pane.root = folders.back();
            pane.histories = {folders.back()};
            record.panes[std::size_t(i)] = pane;
        }
        if (!VKLDataCenter::shared().saveSpaceData(record, name))
            return 3;
    }
    VKLConf::cachedOpenSpaceNames().set(kWorkspaces);

    // The reference first, so the folders are equally warm for both.
    const double listing = bench::secondsOf([&] {
        size_t total = 0;
        for (const QString& folder : folders)
            total += bench::readdirAndStatx(folder);
        if (total != size_t(kCount) * size_t(folders.size()))
            std::exit(4);
    });
    double barePaint = 0;
    {
        bench::PaintWatch watch;
        QElapsedTimer clock;
        clock.start();
        QMainWindow bare;
        bare.installEventFilter(&watch);
        bare.resize(1200, 800);
        bare.show();
        bench::waitUntil([&] { return watch.painted; });
        barePaint = clock.nsecsElapsed() / 1e9;
    }

    bench::PaintWatch watch;
    app.installEventFilter(&watch);
    VKLAppDelegate delegate;
    bench::StallProbe stalls;
    QElapsedTimer clock;
    stalls.start();
    clock.start();
    delegate.startUp({});
    bench::waitUntil([&] { return watch.painted; });
    const double firstPaint = clock.nsecsElapsed() / 1e9;
    bench::waitUntil([&] {
        return std::all_of(kWorkspaces.begin(), kWorkspaces.end(),
                           [](const QString& name) { return panesLoaded(name); });
    });
    const double loaded = clock.nsecsElapsed() / 1e9;
    stalls.stop();
    app.removeEventFilter(&watch);

    const PrivateBus bus;
    const QString pcmanfm = QStandardPaths::findExecutable(QStringLiteral("pcmanfm-qt"));
    // Several starts of each, taken in turns so all meet the same load; each from an empty
    // home of its own. Only the first of ours says what it prints.
    const QString otherBuild = qEnvironmentVariable("TARNIX_OTHER_BUILD");
    std::vector<double> idles, idleCpus, referenceIdles, otherIdles, otherCpus;
    QSet<QString> libraries;
    for (int i = 0; i < kIdleStarts; ++i) {
        const QString run = QString::number(i);
        const IdleStart ours =
            startToIdle(QStringLiteral(TARNIX_PROGRAM), scratch.path() + "/idle-home-" + run,
                        bus.address(), i > 0);
        idles.push_back(ours.seconds);
        idleCpus.push_back(ours.cpuSeconds);
        libraries.unite(ours.libraries);
        if (!pcmanfm.isEmpty())
            referenceIdles.push_back(
                startToIdle(pcmanfm, scratch.path() + "/pcmanfm-home-" + run, bus.address(), true)
                    .seconds);
        if (!otherBuild.isEmpty()) {
            const IdleStart other =
                startToIdle(otherBuild, scratch.path() + "/other-home-" + run, bus.address(), true);
            otherIdles.push_back(other.seconds);
            otherCpus.push_back(other.cpuSeconds);
        }
    }
    const double idle = medianOrFailure(idles);
    const double referenceIdle = pcmanfm.isEmpty() ? -1 : medianOrFailure(referenceIdles);
    const double reference = barePaint + listing;
    bench::printFigure("bare QMainWindow to first paint (reference)", barePaint);
    bench::printFigure("readdir + statx of 8 folders (reference)", listing);
    bench::printFigure("startUp to first paint", firstPaint);
    bench::printFigure("startUp to all eight panes loaded", loaded);
    bench::printFigure("longest main-thread stall", stalls.longestSeconds());
    const QString median = QStringLiteral(" (median of %1)").arg(kIdleStarts);
    if (idle >= 0)
        bench::printFigure(QStringLiteral("program start to idle, empty home") + median, idle);
    else
        std::printf("program start to idle: did not start or settle\n");
    if (referenceIdle >= 0)
        bench::printFigure(QStringLiteral("pcmanfm-qt start to idle, empty home") + median,
                           referenceIdle);
    else
        std::printf("pcmanfm-qt start to idle: skipped (%s)\n",
                    pcmanfm.isEmpty() ? "not installed" : "did not start or settle");
    if (idle >= 0 && referenceIdle > 0)
        std::printf("start to idle / pcmanfm-qt: %.2f\n", idle / referenceIdle);
    const double idleCpu = medianOrFailure(idleCpus);
    if (idleCpu >= 0)
        bench::printFigure(QStringLiteral("program start to idle, processor time") + median,
                           idleCpu);
    if (!otherBuild.isEmpty()) {
        const double otherIdle = medianOrFailure(otherIdles);
        const double otherCpu = medianOrFailure(otherCpus);
        if (otherIdle > 0 && idle >= 0) {
            bench::printFigure(QStringLiteral("other build start to idle") + median, otherIdle);
            bench::printFigure(QStringLiteral("other build processor time") + median, otherCpu);
            std::printf("start to idle / other build: %.2f\n", idle / otherIdle);
        } else {
            std::printf("other build start to idle: did not start or settle\n");
        }
    }
    const QStringList heavy = heavyLibrariesIn(libraries);
    std::printf("libraries mapped once idle: %lld; heavy ones among them: %s\n",
                static_cast<long long>(libraries.size()),
                heavy.isEmpty() ? "none" : qPrintable(heavy.join(QStringLiteral(", "))));
    for (const QString& name : kWorkspaces) {
        if (VKLTarnixWindowController* window = VKLTarnixWindowController::opened(name)) {
            window->setAutoSave(false);
            window->performClose();
        }
    }
    QApplication::processEvents();
    bench::printRatio(loaded, reference);
    return 0;
}
