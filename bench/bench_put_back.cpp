// Putting back a big Trash: 20,000 trashed files, all from one folder, put back from the shown
// Trash as the user does (every row chosen, Put Back), against moving the same items back with
// `mv` on the same data in the same run, each best of three; with the main thread's longest
// stall during ours from the key press on, the highest of the three. Beside it the least a put
// back can take: `mv` of the items, then `rm` of their records, which on a disk mounted to
// discard freed blocks waits on the device for each record; ours removes them after its end,
// which is timed apart. Prints ours against that floor before ours against `mv`, last.

#include "BenchSupport.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Trash/VKLTrashEntry.h"
#include "Trash/VKLTrashPutBack.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

constexpr int kItems = 20'000;

// The items in the trash with their records, as trashing them from `folder` leaves them;
// `folder` left empty.
void makeTrashed(const QString& trash, const QString& folder)
{
    bench::emptyFolder(folder);
    bench::emptyFolder(trash + "/files");
    bench::emptyFolder(trash + "/info");
    const QByteArray files = platform::encodeFileName(trash + "/files/");
    const QByteArray info = platform::encodeFileName(trash + "/info/");
    const QByteArray origin = platform::encodeFileName(folder + "/");
    for (int i = 0; i < kItems; ++i) {
        const QByteArray name = "letter " + QByteArray::number(i * 7919 % 100'003) + ".txt";
        bench::writeSmallFile(files + name, "x");
        bench::writeSmallFile(info + name + ".trashinfo",
                              "[Trash Info]\nPath=" + (origin + name).toPercentEncoding("/") +
                                  "\nDeletionDate=2026-03-1" + QByteArray::number(i % 10) +
                                  "T09:2" + QByteArray::number(i % 6) + ":00\n");
    }
    ::sync();
}

qsizetype countIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size();
}

void expectPutBack(const QString& trash, const QString& folder, bool recordsGone)
{
    if (countIn(folder) != kItems || countIn(trash + "/files") != 0 ||
        (recordsGone && countIn(trash + "/info") != 0)) {
        std::fprintf(stderr, "put back incomplete: %lld back, %lld items and %lld records left\n",
                     qlonglong(countIn(folder)), qlonglong(countIn(trash + "/files")),
                     qlonglong(countIn(trash + "/info")));
        std::exit(3);
    }
}

// Ours from the shown Trash: its seconds, and the main thread's longest stall meanwhile; then
// the seconds after its end until the records it set aside are removed, which the references
// must not run beside.
struct PutBackTimes {
    double seconds = 0;
    double stall = 0;
    double afterEnd = 0;
};

PutBackTimes putBackShown(const QString& trash, const QString& folder)
{
    auto entry = VKLTrashEntry::make(false);
    bench::waitUntil([&] { return entry->isScanned() && entry->children().size() == kItems; });
    bool finished = false;
    const QObject context;
    QObject::connect(&VKLFileOperationSignals::shared(), &VKLFileOperationSignals::taskFinished,
                     &context, [&] { finished = true; });
    double seconds = 0;
    const std::vector<VKLFileEntryPtr> all = entry->children();
    QElapsedTimer clock;
    clock.start();
    double stall = 0;
    {
        const bench::ProfiledSpan profiled;
        // Pressed inside the probe: all that the key holds the main thread for is a stall.
        stall = bench::waitMeasuringStalls([&] { return finished; }, nullptr, nullptr,
                                           [&] { VKLTrashPutBack::putBack(all, {}); });
        seconds = clock.nsecsElapsed() / 1e9;
    }
    expectPutBack(trash, folder, true);
    const QString holding = trash + "/expunged";
    bench::waitUntil([&] { return countIn(holding) == 0; });
    return {seconds, stall, clock.nsecsElapsed() / 1e9 - seconds};
}

// Seconds a shell script takes with the folder to move to as $1 and the trash as $2.
double secondsOfScript(const QString& script, const QString& trash, const QString& folder)
{
    QElapsedTimer clock;
    clock.start();
    const int status = QProcess::execute(
        QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), folder, trash});
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (status != 0)
        std::exit(4);
    return seconds;
}

double moveBackWithMv(const QString& trash, const QString& folder)
{
    const double seconds =
        secondsOfScript(QStringLiteral("mv -t \"$1\" \"$2\"/files/*"), trash, folder);
    expectPutBack(trash, folder, false);
    return seconds;
}

// The items moved back, then their records removed, one after the other as a put back must.
double moveBackThenRemoveRecords(const QString& trash, const QString& folder)
{
    const double seconds = secondsOfScript(
        QStringLiteral("mv -t \"$1\" \"$2\"/files/* && rm -f -- \"$2\"/info/*"), trash, folder);
    expectPutBack(trash, folder, true);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 2;
    bench::redirectHomeInto(scratch.path());
    const QString trash = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    const QString folder = scratch.path() + "/home/letters";

    double ours = std::numeric_limits<double>::max();
    // A stall is the worst the user met, so the highest of the runs, not the best.
    double stall = 0;
    double afterEnd = std::numeric_limits<double>::max();
    double mv = std::numeric_limits<double>::max();
    double floor = std::numeric_limits<double>::max();
    for (int run = 0; run < 3; ++run) {
        makeTrashed(trash, folder);
        const PutBackTimes times = putBackShown(trash, folder);
        ours = std::min(ours, times.seconds);
        stall = std::max(stall, times.stall);
        afterEnd = std::min(afterEnd, times.afterEnd);
        makeTrashed(trash, folder);
        mv = std::min(mv, moveBackWithMv(trash, folder));
        makeTrashed(trash, folder);
        floor = std::min(floor, moveBackThenRemoveRecords(trash, folder));
    }

    std::printf("%d trashed files\n", kItems);
    bench::printFigure("mv back (reference)", mv);
    bench::printFigure("mv back, then rm of the records (floor)", floor);
    bench::printFigure("our put back from the shown Trash", ours);
    bench::printFigure("longest main-thread stall meanwhile", stall);
    bench::printFigure("its records removed after its end, in", afterEnd);
    std::printf("ours / floor: %.3f\n", ours / floor);
    bench::printRatio(ours, mv);
    return 0;
}
