// Listing a big Trash: 20,000 trashed files with their ".trashinfo" records in the home trash.
// Our listing as the rows come from it (every record read and paired with its item) against a
// plain read of the record files on the same data in the same run; the listing with every
// item's attributes read too, as the rows are filled in after; then the whole way to a shown
// place, the Trash's entry filled on the main thread, with the longest stall of the main thread
// until every row's attributes are in; then another program trashing one item after another
// into the shown Trash, each item's row in after how long (the median of nine) and the main
// thread's longest stall meanwhile. Prints our listing against the plain read last.

#include "BenchSupport.h"
#include "Model/VKLFileEntryDelegate.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Trash/VKLTrashEntry.h"
#include "Trash/VKLTrashScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kItems = 20'000;

void makeTrash(const QString& trash, int count)
{
    QDir().mkpath(trash + "/files");
    QDir().mkpath(trash + "/info");
    const QByteArray files = platform::encodeFileName(trash + "/files/");
    const QByteArray info = platform::encodeFileName(trash + "/info/");
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "report " + QByteArray::number(i * 7919 % 100'003) + " draft.txt";
        bench::writeSmallFile(files + name, "x");
        bench::writeSmallFile(info + name + ".trashinfo",
                              "[Trash Info]\nPath=/home/user/Documents/Projects/" +
                                  QByteArray::number(i % 40) + "/" + name.toPercentEncoding("/") +
                                  "\nDeletionDate=2026-0" + QByteArray::number(1 + i % 9) + "-1" +
                                  QByteArray::number(i % 10) + "T12:3" + QByteArray::number(i % 6) +
                                  ":00\n");
    }
}

// The reference: every record file of the "info" folder opened and read, nothing parsed.
size_t readRecords(const QString& trash)
{
    const QByteArray folder = platform::encodeFileName(trash + "/info");
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        std::exit(3);
    size_t read = 0;
    char buffer[4096];
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::read(fd, buffer, sizeof buffer) > 0)
            ++read;
        ::close(fd);
    }
    ::closedir(dir);
    return read;
}

class Shown final : public VKLFileEntryDelegate {
public:
    void reloadIfShowing(const std::shared_ptr<VKLFileEntry>&) override
    {
        if (reloads++ == 0)
            firstSeconds = clock.nsecsElapsed() / 1e9;
    }
    QElapsedTimer clock;
    double firstSeconds = 0;
    int reloads = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 2;
    bench::redirectHomeInto(scratch.path());
    const QString trash = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    makeTrash(trash, kItems);

    const double reference = bench::secondsOf([&] {
        if (readRecords(trash) != size_t(kItems))
            std::exit(4);
    });
    const double listing = bench::secondsOf([&] {
        if (VKLTrashScan::scan({}, false).records.size() != size_t(kItems))
            std::exit(5);
    });
    const double withAttributes = bench::secondsOf([&] {
        if (VKLTrashScan::scan({}).records.size() != size_t(kItems))
            std::exit(5);
    });

    // The place as a pane shows it: read on the trash service's pool, applied on the main thread,
    // the rows first, their attributes after.
    double shownSeconds = 0;
    double filledSeconds = 0;
    double stall = 0;
    for (int run = 0; run < 3; ++run) {
        auto entry = VKLTrashEntry::make(false);
        auto shown = std::make_shared<Shown>();
        entry->setDelegate(shown);
        double seconds = 0;
        shown->clock.start();
        entry->reload();
        const double longest = bench::waitMeasuringStalls(
            [&] { return shown->reloads > 0 && entry->isFilled(); }, &seconds);
        if (entry->children().size() != size_t(kItems) ||
            std::any_of(entry->children().begin(), entry->children().end(),
                        [](const VKLFileEntryPtr& child) { return !child->modifiedMsecs(); }))
            return 6;
        shownSeconds = run == 0 ? shown->firstSeconds : std::min(shownSeconds, shown->firstSeconds);
        filledSeconds = run == 0 ? seconds : std::min(filledSeconds, seconds);
        stall = run == 0 ? longest : std::min(stall, longest);
    }

    // Trashed as gio does: the record first, then the item renamed in.
    std::vector<double> arrivals;
    double arrivalStall = 0;
    {
        auto entry = VKLTrashEntry::make(false);
        auto shown = std::make_shared<Shown>();
        entry->setDelegate(shown);
        entry->reload();
        bench::waitUntil([&] { return shown->reloads > 0 && entry->isFilled(); });
        const QByteArray files = platform::encodeFileName(trash + "/files/");
        const QByteArray info = platform::encodeFileName(trash + "/info/");
        const QByteArray home = platform::encodeFileName(scratch.path() + "/home/");
        for (int i = 0; i < 9; ++i) {
            const QByteArray name = "late " + QByteArray::number(i) + ".txt";
            bench::writeSmallFile(home + name, "late");
            QElapsedTimer clock;
            clock.start();
            bench::writeSmallFile(info + name + ".trashinfo",
                                  "[Trash Info]\nPath=" + (home + name).toPercentEncoding("/") +
                                      "\nDeletionDate=2026-05-01T10:00:00\n");
            if (::rename((home + name).constData(), (files + name).constData()) != 0)
                return 7;
            const double longest = bench::waitMeasuringStalls([&] {
                const VKLFileEntryPtr child = entry->childNamed(QString::fromUtf8(name));
                return child && child->isExists && child->modifiedMsecs();
            });
            arrivals.push_back(clock.nsecsElapsed() / 1e9);
            arrivalStall = std::max(arrivalStall, longest);
        }
        std::sort(arrivals.begin(), arrivals.end());
    }

    std::printf("%d trashed files\n", kItems);
    bench::printFigure("read every record file (reference)", reference);
    bench::printFigure("our listing (records and items paired: the rows)", listing);
    bench::printFigure("our listing with every item's attributes", withAttributes);
    bench::printFigure("shown: rows listed and applied", shownSeconds);
    bench::printFigure("shown: every row's attributes in", filledSeconds);
    bench::printFigure("longest main-thread stall meanwhile", stall);
    bench::printFigure("an item another program trashed shown after (median of 9)",
                       arrivals[arrivals.size() / 2]);
    bench::printFigure("longest main-thread stall while they came", arrivalStall);
    bench::printRatio(listing, reference);
    return 0;
}
