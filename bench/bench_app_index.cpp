// The application index over 2,000 desktop entries shaped like installed ones (about 5 KB
// each: some 40 translations of Name, Comment and GenericName, a MimeType list and two
// actions): a cold scan, a rescan with nothing changed, and loading the cache, against a plain
// readdir + read loop over the same files. The cold scan is timed as the user waits for it:
// until its result is handed over, which the application index does before it writes the
// cache file on the scan's thread; the scan with the file written is printed beside it.

#include "BenchSupport.h"
#include "Launcher/VKLAppIndexDataCache.h"
#include "Launcher/VKLAppIndexScan.h"
#include "Platform/Files/FileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

constexpr int entryCount = 2000;

const char* const languages[] = {"ar",    "ast", "be", "bg", "bn",    "ca", "cs", "da", "de", "el",
                                 "en_GB", "eo",  "es", "et", "eu",    "fa", "fi", "fr", "ga", "gl",
                                 "he",    "hi",  "hr", "hu", "id",    "it", "ja", "ko", "lt", "lv",
                                 "nb",    "nl",  "pl", "pt", "pt_BR", "ro", "ru", "sk", "sl", "sv"};

QByteArray entry(int i)
{
    const QByteArray n = QByteArray::number(i);
    QByteArray text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Application " + n +
                      "\nGenericName=Document Viewer\nComment=Look at and print documents of "
                      "many kinds\n";
    for (const char* language : languages) {
        const QByteArray l(language);
        text += "Name[" + l + "]=Anwendung " + n + " (" + l + ")\n";
        text += "GenericName[" + l + "]=Dokumentbetrachter " + l + "\n";
        text += "Comment[" + l + "]=Dokumente vieler Arten ansehen und drucken (" + l + ")\n";
    }
    text += "Exec=viewer-" + n + " %U\nTryExec=sh\nIcon=org.example.viewer" + n +
            "\nTerminal=false\nCategories=Office;Viewer;Graphics;\n"
            "MimeType=application/pdf;image/png;image/jpeg;image/tiff;text/plain;"
            "application/postscript;image/x-eps;application/x-dvi;\n"
            "Keywords=view;print;document;pdf;\nStartupNotify=true\nActions=new-window;print;\n\n"
            "[Desktop Action new-window]\nName=New Window\nName[de]=Neues Fenster\n"
            "Exec=viewer-" +
            n +
            " --new-window\n\n"
            "[Desktop Action print]\nName=Print\nName[de]=Drucken\nExec=viewer-" +
            n + " --print %F\n";
    return text;
}

void writeEntries(const QString& folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < entryCount; ++i) {
        QFile file(folder + QStringLiteral("/org.example.App%1.desktop").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(entry(i)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(2);
        }
    }
}

// What any reader of the folder has to do at least.
qint64 readAll(const QString& folder)
{
    qint64 total = 0;
    const QByteArray base = platform::encodeFileName(folder);
    DIR* dir = ::opendir(base.constData());
    char buffer[16384];
    while (const dirent* item = ::readdir(dir)) {
        if (item->d_name[0] == '.')
            continue;
        const int fd = ::open((base + '/' + item->d_name).constData(), O_RDONLY | O_CLOEXEC);
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            total += n;
        if (fd >= 0)
            ::close(fd);
    }
    ::closedir(dir);
    return total;
}

// As the program writes it.
void writeCache(const QString& path, const std::vector<VKLAppIndexDataPtr>& apps)
{
    VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
    cache.apps = apps;
    if (!cache.save(path))
        std::exit(3);
}

struct ColdScan {
    double handedOver = std::numeric_limits<double>::max();
    double written = std::numeric_limits<double>::max();
};

// The best of five scans from nothing (a fresh memo each). What a scan leaves is dropped after
// the clock stops: the program keeps it.
ColdScan coldScans(const VKLAppIndexScan::Input& input, const QString& cachePath,
                   std::vector<VKLAppIndexDataPtr>& apps)
{
    ColdScan best;
    for (int i = 0; i < 5; ++i) {
        VKLDesktopEntryMemo memo;
        QElapsedTimer timer;
        timer.start();
        VKLAppIndexScan::Output output = VKLAppIndexScan::run(input, memo);
        best.handedOver = std::min(best.handedOver, timer.nsecsElapsed() / 1e9);
        writeCache(cachePath, output.apps);
        best.written = std::min(best.written, timer.nsecsElapsed() / 1e9);
        apps = std::move(output.apps);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    bench::isolateHome(dir.path());
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.path() + "/share"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.path() + "/etc"));
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);

    const QString folder = dir.path() + "/home/.local/share/applications";
    const QString cachePath = dir.path() + "/appindexes.cache";
    writeEntries(folder);
    VKLAppIndexScan::Input input{{folder}, {}, QStringLiteral("de_DE.UTF-8"), {}, {}};

    const double plain = bench::secondsOf([&] { readAll(folder); }, 5);
    std::vector<VKLAppIndexDataPtr> apps;
    const ColdScan cold = coldScans(input, cachePath, apps);
    VKLDesktopEntryMemo memo;
    input.previous = VKLAppIndexScan::run(input, memo).apps;
    const double rescan = bench::secondsOf(
        [&] {
            // The manager writes the cache only when the scan changed the list.
            if (VKLAppIndexScan::run(input, memo).changed)
                std::exit(4);
        },
        5);
    const double load = bench::secondsOf(
        [&] {
            QFile file(cachePath);
            if (!file.open(QIODevice::ReadOnly) || !VKLAppIndexDataCache::decode(file.readAll()))
                std::exit(5);
        },
        5);
    if (apps.size() != size_t(entryCount))
        std::exit(6);

    bench::printFigure("readdir + read (reference)", plain);
    bench::printFigure("cold scan, result handed over", cold.handedOver);
    bench::printFigure("cold scan, cache written", cold.written);
    bench::printFigure("rescan, nothing changed", rescan);
    bench::printFigure("cache load", load);
    std::printf("cold scan with the cache written / reference: %.2f\n", cold.written / plain);
    std::printf("rescan / reference: %.2f\n", rescan / plain);
    bench::printRatio(cold.handedOver, plain);
    return 0;
}
