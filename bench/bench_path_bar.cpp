// Opens the segment pop-up of a folder of 20,000 subfolders and the path field's completion
// list for it, and times each until it shows every row, against one readdir pass + collation
// sort of the same names in the same run. Prints the longest main-thread stall meanwhile, then
// pop-up / (readdir + sort) as the last line; the completion list's figure is printed beside.
#include "BenchSupport.h"
#include "Model/VKLFileEntry.h"
#include "PathView/VKLPathSegmentPopModel.h"
#include "Platform/Files/FileName.h"
#include "UI/PathView/VKLPathCompletionList.h"
#include "UI/PathView/VKLPathExpandButton.h"
#include "UI/PathView/VKLPathSegmentPopup.h"
#include "UI/PathView/VKLPathSegmentsContentView.h"
#include "UI/PathView/VKLPathSegmentsView.h"
#include "UI/PathView/VKLPathSegmentsViewDelegate.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/PathView/VKLPathTextFieldDelegate.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <dirent.h>
#include <vector>

namespace {

constexpr int kFolders = 20000;

// The pane as the path bar sees it, doing nothing.
class QuietPane : public VKLPathTextFieldDelegate, public VKLPathSegmentsViewDelegate {
public:
    void pathEntered() override {}
    void pathFieldDidCancel() override {}
    void pathFieldDidBeginEditing() override {}
    void pathFieldDidEndEditing() override {}
    void setPathSegmentsVisible(bool) override {}
    void pathSegmentsNavigate(const QString&) override {}
};

void makeFolders(const QString& folder)
{
    QDir().mkpath(folder);
    const char* words[] = {"Project", "photos", "Backup", "report", "Archiv", "notes"};
    for (int i = 0; i < kFolders; ++i) {
        const QString name = QStringLiteral("%1 %2").arg(QLatin1String(words[i % 6])).arg(i);
        QDir().mkdir(folder + u'/' + name);
    }
}

// What the listing has to do at least: one readdir pass keeping the folders, then a sort by
// collation keys.
size_t readdirAndSort(const QString& folder)
{
    DIR* dir = ::opendir(platform::encodeFileName(folder).constData());
    if (!dir)
        return 0;
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_DIR || entry->d_name[0] == '.')
            continue;
        names.append(platform::decodeFileName(QByteArray(entry->d_name)));
    }
    ::closedir(dir);
    // A plain sort by the same order, one key per name.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(names[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    return keys.size();
}

// Runs the event loop until `done`, answering the seconds taken; `stall` keeps the longest.
double waitFor(const std::function<bool()>& done, double* stall)
{
    double seconds = 0;
    *stall = std::max(*stall, bench::waitMeasuringStalls(done, &seconds));
    return seconds;
}

struct Bar {
    QWidget window;
    VKLSpaceSquarePathView* bar = new VKLSpaceSquarePathView(&window);
    QuietPane pane;

    explicit Bar(const QString& folder)
    {
        window.resize(900, 600);
        bar->resize(880, 28);
        bar->textField()->setPathDelegate(&pane);
        bar->segmentsView()->setDelegate(&pane);
        window.show();
        auto entry = VKLFileEntry::make(folder, nullptr, true, false, true);
        entry->prepareExtra();
        bar->update(entry);
    }
};

double popupShows(const QString& folder, double* stall)
{
    Bar bar(folder);
    auto* crumbs = bar.bar->segmentsView();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    crumbs->expand(*crumbs->contentView()->expandButtons.last());
    waitFor(
        [&] {
            return crumbs->popup() && crumbs->popup()->isVisible() &&
                   crumbs->popup()->model().items().size() == size_t(kFolders);
        },
        stall);
    return clock.nsecsElapsed() / 1e9;
}

double completionShows(const QString& folder, double* stall)
{
    Bar bar(folder);
    VKLPathTextField* field = bar.bar->textField();
    bar.bar->segmentsView()->hide();
    field->show();
    field->setFocus();
    field->setText(folder);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"));
    QCoreApplication::sendEvent(field, &press);
    waitFor(
        [&] {
            return bar.bar->completionList() && bar.bar->completionList()->isVisible() &&
                   bar.bar->filteredPaths().size() == kFolders;
        },
        stall);
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    if (!bench::prepareWindowBench(data))
        return 2;
    QApplication app(argc, argv);

    const QString folder = data.path() + "/big";
    makeFolders(folder);
    const double reference = bench::secondsOf([&] { readdirAndSort(folder); });
    double popupStall = 0;
    double completionStall = 0;
    double popup = std::numeric_limits<double>::max();
    double completion = std::numeric_limits<double>::max();
    for (int run = 0; run < 3; ++run) {
        popup = std::min(popup, popupShows(folder, &popupStall));
        completion = std::min(completion, completionShows(folder, &completionStall));
    }

    bench::printFigure("readdir + collation sort of 20,000 folders", reference);
    bench::printFigure("segment pop-up showing 20,000 rows", popup);
    bench::printFigure("completion list showing 20,000 paths", completion);
    bench::printFigure("longest main-thread stall while the pop-up opens", popupStall);
    bench::printFigure("longest main-thread stall while the completion list opens",
                       completionStall);
    std::printf("completion / reference: %.2f\n", completion / reference);
    bench::printRatio(std::max(popup, completion), reference);
    return 0;
}
