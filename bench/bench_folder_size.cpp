// Measures a folder of 50,000 files with the size calculator and with `du -sb`, best of three
// runs each, then the median of five with the caches made cold before each run (see
// bench::ColdCache), and the longest stall of the main thread while 500 JPEG thumbnails load.
// Prints the figures and ours / du (warm) as the last line.
#include "BenchSupport.h"
#include "Core/VKLConf.h"
#include "Model/VKLFileEntry.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Services/VKLFileSizeCalculator.h"
#include "Services/VKLImageBinding.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFolders = 100;
constexpr int kSubFolders = 5;
constexpr int kFilesPerFolder = 100; // 100 x 5 x 100 = 50,000 files
constexpr int kImages = 500;

// Keeps the last text it was given, so measureFolder can poll it for the result.
class TextTarget : public VKLSizeTextTarget {
public:
    void setSizeText(const QString& value) override { text = value; }
    QString text;
};

// Holds the last image it was given; until then the image is null, with width 0, which
// measureThumbnails takes as not yet loaded.
class ImageTarget : public VKLImageTarget {
public:
    void setImage(const QImage& value) override { shown = value; }
    QImage image() const override { return shown; }
    QImage shown;
};

void writeTree(const QString& root)
{
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int sub = 0; sub < kSubFolders; ++sub) {
            const QString dir =
                QStringLiteral("%1/folder %2/sub %3").arg(root).arg(folder).arg(sub);
            QDir().mkpath(dir);
            for (int index = 0; index < kFilesPerFolder; ++index) {
                QFile file(QStringLiteral("%1/file %2.txt").arg(dir).arg(index));
                if (!file.open(QIODevice::WriteOnly))
                    std::exit(2);
                // Sizes run from 100 to at most 4195 bytes and differ within a folder: index 42
                // gives 100 + 4074 = 4174, index 43 wraps round to 100 + 75 = 175.
                file.write(QByteArray(100 + (index * 97) % 4096, 'a'));
            }
        }
    }
}

void writeImages(const QString& folder)
{
    QDir().mkpath(folder);
    QImage image(640, 480, QImage::Format_RGB32);
    for (int index = 0; index < kImages; ++index) {
        // The hue must stay below 360, so the colours repeat from photo 360 on.
        image.fill(QColor::fromHsv(index % 360, 200, 200));
        if (!image.save(QStringLiteral("%1/photo %2.jpg").arg(folder).arg(index), "JPEG"))
            std::exit(2);
    }
}

// One measurement from a cold calculator, waiting on the event loop for the result.
QString measureFolder(const QString& tree)
{
    platform::resetSharedInstances();
    VKLConf::calculateAllSizes().set(true);
    auto target = std::make_shared<TextTarget>();
    // The loop below knows a pending result by this same "--", so the two must match. The target's
    // text starts empty, which would end the loop at once, so the wait relies on the placeholder
    // being set before showSize returns.
    showSize(target, VKLFileEntry::make(tree, nullptr, false, true, true), "--");
    while (target->text == "--")
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return target->text;
}

// The longest gap between ticks of a 1 ms timer on the main thread while the thumbnails load.
void measureThumbnails(const QString& folder)
{
    platform::resetSharedInstances();
    std::vector<std::shared_ptr<ImageTarget>> targets;
    // Two clocks start together: this one runs until the last thumbnail is in, while `requests`
    // covers just the loop that asks for them.
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer requests;
    requests.start();
    for (int index = 0; index < kImages; ++index) {
        auto target = std::make_shared<ImageTarget>();
        const QString file = QStringLiteral("%1/photo %2.jpg").arg(folder).arg(index);
        setThumbnail(target, VKLFileEntry::make(file, nullptr, false, true, true),
                     QSizeF(128, 128));
        // The vector keeps every target alive until the end, since allShown reads them after the
        // requests are made.
        targets.push_back(std::move(target));
    }
    // Read before the probe starts, so the time spent requesting is in its own figure and not in
    // the longest stall.
    const double requesting = requests.nsecsElapsed() / 1e9;
    bench::StallProbe stalls;
    stalls.start();
    const auto allShown = [&] {
        for (const auto& target : targets) {
            // A 640 x 480 photo fitted into 128 x 128 becomes 128 x 96, so the width alone tells
            // that it has arrived; a target at any other width keeps the wait going.
            if (target->shown.width() != 128)
                return false;
        }
        return true;
    };
    // Sleeps until an event comes, then checks again, so waiting doesn't spin the thread that the
    // probe is timing.
    while (!allShown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double loading = clock.nsecsElapsed() / 1e9;
    stalls.stop();
    bench::printFigure("requesting 500 thumbnails (main thread)", requesting);
    bench::printFigure("loading 500 thumbnails", loading);
    bench::printFigure("longest main-thread stall while loading", stalls.longestSeconds());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    if (!data.isValid())
        return 2;
    bench::isolateHome(data.path());
    // Must come before the QGuiApplication, which picks its platform plugin when constructed; a
    // value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString tree = data.path() + "/tree";
    const QString images = data.path() + "/images";
    writeTree(tree);
    writeImages(images);

    QString shown;
    // Each run overwrites `shown`, so the text printed later is from the last one.
    const double ours = bench::secondsOf([&] { shown = measureFolder(tree); });
    const double du = bench::secondsOfCommand(QStringLiteral("du"), {QStringLiteral("-sb"), tree});
    bench::ColdCache caches({tree});
    // Shared by both cold measurements, so the calculator and du start from the same state.
    const auto drop = [&] { caches.drop(); };
    const double oursCold = bench::medianSecondsOf([&] { measureFolder(tree); }, 5, drop);
    const double duCold = bench::medianSecondsOfCommand(
        QStringLiteral("du"), {QStringLiteral("-sb"), tree}, 5, drop);
    std::printf("calculator: %s\n", qPrintable(shown));
    bench::printFigure("calculator: 50,000 files", ours);
    bench::printFigure("du -sb: 50,000 files", du);
    caches.printMethod();
    bench::printFigure("cold cache: calculator", oursCold);
    bench::printFigure("cold cache: du -sb", duCold);
    // Below 1 the calculator was the faster: 0.5 s against 1.0 s prints 0.50.
    std::printf("cold cache: calculator / du -sb: %.2f\n", oursCold / duCold);
    measureThumbnails(images);
    bench::printRatio(ours, du);
    return 0;
}
