// Selects a folder of 100,000 files in its parent's column and times until its column holds
// every row, against readdir + statx over the same folder in the same run. Prints the longest
// main-thread stall of that load and while previewing a 1 GiB text file and a 40-megapixel
// JPEG, then column / (readdir + statx) as the last line.
#include "BenchSupport.h"
#include "Model/VKLFileEntry.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "UI/SpaceView/VKLFilePreviewView.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryPreviewView.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr int kFiles = 100000;

double columnLoad(const QString& parent, const QString& folder, double* stall)
{
    VKLSpaceColumnsView view;
    view.resize(1200, 700);
    view.show();
    const VKLFileEntryPtr root = VKLFileEntry::make(parent, nullptr, true, false, true);
    view.setRoot(root, false);
    const VKLFileEntryPtr big = root->childForPath(folder);
    QElapsedTimer clock;
    clock.start();
    view.setSelectedItems({big});
    const auto full = [&] {
        return view.columnViews().size() == 2 &&
               view.columnViews()[1]->model().rowCount() == kFiles;
    };
    *stall = std::max(*stall, bench::waitMeasuringStalls(full));
    return clock.nsecsElapsed() / 1e9;
}

double previewStall(const QString& parent, const QString& file)
{
    VKLSpaceColumnsView view;
    view.resize(1200, 700);
    view.show();
    const VKLFileEntryPtr root = VKLFileEntry::make(parent, nullptr, true, false, true);
    view.setRoot(root, false);
    view.setSelectedItems({root->childForPath(file)});
    const VKLFilePreviewView& preview = view.columnPreview().preview();
    return bench::waitMeasuringStalls(
        [&] { return !preview.previewImage().isNull() || !preview.previewText().isEmpty(); });
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    if (!bench::prepareWindowBench(data))
        return 2;
    QApplication app(argc, argv);

    const QString parent = data.path() + "/tree";
    const QString folder = parent + "/big";
    bench::makeFolderOfFiles(folder, kFiles);
    const double reference = bench::secondsOf([&] { bench::readdirAndStatx(folder); });
    double loadStall = 0;
    double ours = std::numeric_limits<double>::max();
    for (int run = 0; run < 3; ++run)
        ours = std::min(ours, columnLoad(parent, folder, &loadStall));

    const QString previews = data.path() + "/previews";
    QDir().mkpath(previews);
    QFile text(previews + "/huge.txt");
    // Real lines where the preview reads; the rest of the gigabyte stays a hole on disk.
    const QByteArray line = QByteArray(79, 'x') + '\n';
    if (!text.open(QIODevice::WriteOnly) || text.write(line.repeated(2048)) < 0 ||
        !text.resize(qint64(1) << 30))
        return 2;
    text.close();
    QImage photo(8000, 5000, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 60));
    if (!photo.save(previews + "/photo.jpg", "JPEG", 90))
        return 2;
    const double textStall = previewStall(previews, previews + "/huge.txt");
    const double imageStall = previewStall(previews, previews + "/photo.jpg");

    bench::printFigure("readdir + statx of 100,000 files", reference);
    bench::printFigure("column holding 100,000 rows", ours);
    bench::printFigure("longest main-thread stall while the column loads", loadStall);
    bench::printFigure("longest main-thread stall previewing a 1 GiB text file", textStall);
    bench::printFigure("longest main-thread stall previewing a 40-megapixel JPEG", imageStall);
    bench::printRatio(ours, reference);
    return 0;
}
