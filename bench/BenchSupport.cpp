#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unistd.h>

namespace bench {

void isolateHome(const QString& base)
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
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

double secondsOfCommand(const QString& program, const QStringList& arguments, int repeats)
{
    return secondsOf(
        [&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(program, arguments);
            if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
                process.exitCode() != 0) {
                std::fprintf(stderr, "reference command failed: %s\n", qPrintable(program));
                std::exit(2);
            }
        },
        repeats);
}

void dropCaches()
{
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (drop.open(QIODevice::WriteOnly))
        drop.write("3\n");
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

void printRatio(double ours, double reference)
{
    std::printf("ratio: %.3f\n", reference > 0 ? ours / reference : 0.0);
}

StallProbe::StallProbe()
{
    m_ticker.setInterval(1);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_lastTick);
        m_lastTick = now;
    });
}

void StallProbe::start()
{
    m_longest = 0;
    m_clock.start();
    m_lastTick = 0;
    m_ticker.start();
}

void StallProbe::stop()
{
    m_ticker.stop();
    m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_lastTick);
}

} // namespace bench
