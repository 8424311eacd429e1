// Copies 10,000 small files as 10,000 items of one task, once with the task list (offscreen,
// 10,000 rows) and the task status item shown and once with neither, taking turns, best of five
// each. Prints both times, the longest main-thread stall of each, the list's time to its first
// paint with 10,000 rows, and last the ratio with the windows / without.
#include "BenchSupport.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Operations/VKLTaskListModel.h"
#include "UI/Operations/VKLTaskListPopViewController.h"
#include "UI/Operations/VKLTaskStatusToolbarItem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kFiles = 10000;

void writeFiles(const QString& folder)
{
    QDir().mkpath(folder);
    for (int index = 0; index < kFiles; ++index) {
        QFile file(
            QStringLiteral("%1/file %2.txt").arg(folder).arg(index, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            std::exit(2);
        file.write(QByteArray(256 + (index * 97) % 2048, char('a' + index % 26)));
    }
}

VKLFileOperationTask::Items itemsFor(const QString& source, const QString& target)
{
    VKLFileOperationTask::Items items;
    const QStringList names = QDir(source).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        items.push_back(std::make_shared<VKLFileOperationItem>(
            VKLFileOperation::copy, source + '/' + name, target + '/' + name));
    return items;
}

// Measures the longest wait of a 1 ms timer on the main thread while it lives.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double longestSeconds() const { return m_longest / 1e9; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Run {
    double seconds = 0;
    double stall = 0;
    double mainThreadCpu = 0;
};

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Windows {
    Windows()
    {
        list.setAttribute(Qt::WA_DontShowOnScreen);
        status.setAttribute(Qt::WA_DontShowOnScreen);
        status.show();
    }
    VKLTaskListPopViewController list;
    VKLTaskStatusToolbarItem status;
};

// With the task added and nothing of it run yet: from show to the end of the first paint.
double firstPaintSeconds(Windows& windows)
{
    struct PaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    windows.list.tableView()->viewport()->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    windows.list.show();
    windows.list.repaint();
    while (!watch.painted)
        QCoreApplication::processEvents();
    const double seconds = clock.nsecsElapsed() / 1e9;
    windows.list.tableView()->viewport()->removeEventFilter(&watch);
    return seconds;
}

// Copies with a task and runs the event loop until it has ended. With the windows, the list is
// opened while the task's 10,000 items wait and stays open.
Run copy(const QString& source, const QString& target, Windows* windows,
         double* firstPaint = nullptr)
{
    auto items = itemsFor(source, target);
    auto& manager = VKLFileOperationManager::shared();
    QEventLoop loop;
    QObject::connect(&VKLFileOperationSignals::shared(), &VKLFileOperationSignals::taskFinished,
                     &loop, [&] {
                         if (manager.tasks()->empty())
                             loop.quit();
                     });
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = threadCpuSeconds();
    manager.addTask(std::move(items), VKLSoundEffect::silence, false);
    if (windows) {
        *firstPaint = std::min(*firstPaint, firstPaintSeconds(*windows));
        if (windows->list.model()->rowCount() != kFiles) {
            std::fprintf(stderr, "the list shows %d rows\n", windows->list.model()->rowCount());
            std::exit(2);
        }
    }
    StallMeter stalls;
    loop.exec();
    return {clock.nsecsElapsed() / 1e9, stalls.longestSeconds(), threadCpuSeconds() - cpuBefore};
}

} // namespace

int main(int argc, char** argv)
{
    // In memory when the system has a memory file system: what is timed is the main thread's
    // share, which the disk's own noise would drown.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir data(base + QStringLiteral("/bench_task_list-XXXXXX"));
    if (!data.isValid())
        return 2;
    bench::isolateHome(data.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString source = data.path() + "/source";
    const QString output = data.path() + "/out";
    writeFiles(source);

    Run without{std::numeric_limits<double>::max(), 0};
    Run with{std::numeric_limits<double>::max(), 0};
    double firstPaint = std::numeric_limits<double>::max();
    // The two kinds take turns in changing order, so neither always follows the other.
    for (int round = 0; round < 10; ++round) {
        bench::emptyFolder(output);
        if ((round % 2 == 0) == (round / 2 % 2 == 0)) {
            const Run plain = copy(source, output, nullptr);
            if (plain.seconds < without.seconds)
                without = plain;
            continue;
        }
        Windows windows;
        const Run shown = copy(source, output, &windows, &firstPaint);
        // The last rebuild may still wait for its turn.
        QElapsedTimer settle;
        settle.start();
        while (windows.list.model()->rowCount() != 0 && settle.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (windows.list.model()->rowCount() != 0) {
            std::fprintf(stderr, "the list still shows %d rows\n",
                         windows.list.model()->rowCount());
            return 2;
        }
        if (shown.seconds < with.seconds)
            with = shown;
    }
    bench::emptyFolder(output);

    bench::printFigure("copy of 10,000 files without the windows", without.seconds);
    bench::printFigure("copy of 10,000 files with the task list and status item", with.seconds);
    bench::printFigure("longest main-thread stall without the windows", without.stall);
    bench::printFigure("longest main-thread stall with the windows", with.stall);
    bench::printFigure("main-thread CPU without the windows", without.mainThreadCpu);
    bench::printFigure("main-thread CPU with the windows", with.mainThreadCpu);
    bench::printFigure("task list's first paint with 10,000 rows", firstPaint);
    bench::printRatio(with.seconds, without.seconds);
    return 0;
}
