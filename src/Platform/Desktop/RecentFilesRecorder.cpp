#include "RecentFilesRecorder.h"

#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "RecentFilesChanges.h"
#include "RecentFilesFolder.h"

namespace platform {

namespace {
SharedInstance<RecentFilesRecorder> g_shared;

// Only when the place's links changed: every start and every rewrite of the list by another
// program refreshes the place, and each announcement rebuilds the sidebars.
void announce()
{
    runOnMainThread([] { Q_EMIT RecentFilesChanges::shared().changed(); });
}
} // namespace

RecentFilesRecorder& RecentFilesRecorder::shared()
{
    return g_shared.get();
}

void RecentFilesRecorder::record(std::vector<RecentFiles::Use> uses)
{
    if (uses.empty())
        return;
    // The file's place is read now, on the caller's thread, with the environment it sees.
    m_queue.async([uses = std::move(uses), file = RecentFiles::defaultFilePath(),
                   folder = RecentFilesFolder::path()] {
        QString error;
        if (!RecentFiles::add(uses, file, &error))
            qCWarning(lcDesktop, "Could not add to the recent files %s: %s", qPrintable(file),
                      qPrintable(error));
        if (RecentFilesFolder::refresh(RecentFiles::existingEntries(file), folder))
            announce();
    });
}

void RecentFilesRecorder::refreshFolder()
{
    m_queue.async([file = RecentFiles::defaultFilePath(), folder = RecentFilesFolder::path()] {
        if (RecentFilesFolder::refresh(RecentFiles::existingEntries(file), folder))
            announce();
    });
}

void RecentFilesRecorder::flush()
{
    m_queue.sync([] {});
}

} // namespace platform
