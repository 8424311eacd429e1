#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

namespace platform {

// Makes thumbnails of files that have none in the shared cache yet, with the installed
// freedesktop thumbnailers, and stores them there as other desktops read them: a PNG
// named by the MD5 of the file's URI in the size folder, carrying "Thumb::URI" and
// "Thumb::MTime", private to the user (0600, folders 0700) and put in place by a rename.
// A thumbnailer that fails leaves a record under "fail/tarnix-<version>/", so it is not run
// again for the same file until the file changes. Runs on a worker.
class ThumbnailGenerator {
public:
    ThumbnailGenerator() = delete;

    // The file's new thumbnail fitting inside `maxSize`; null when no thumbnailer handles the
    // file's type, a failure is already recorded, or the thumbnailer fails.
    static QImage generate(const QString& path, const QSize& maxSize);

    // "$XDG_CACHE_HOME/thumbnails/fail/tarnix-<version>".
    static QString failFolder();

    // How long a thumbnailer may take.
    static inline std::atomic<int> timeoutMs{10'000};
};

} // namespace platform
