#pragma once

#include "Platform/Runtime/SerialQueue.h"
#include "RecentFiles.h"

namespace platform {

// Adds the files the user opens to the desktop's recent files, on a worker of its own: the
// list may be large and is rewritten whole each time. Uses are written in the order recorded.
class RecentFilesRecorder {
public:
    static RecentFilesRecorder& shared();
    // Once the "Recent" place was brought up to date and its links changed,
    // RecentFilesChanges::changed is emitted on the main thread.

    // Adds the uses, then brings the "Recent" place (RecentFilesFolder) up to date.
    void record(std::vector<RecentFiles::Use> uses);
    // Brings the "Recent" place up to date with what every program added meanwhile.
    void refreshFolder();
    // Waits until everything recorded so far is written. Tests, and the end of the program.
    void flush();

private:
    SerialQueue m_queue{QStringLiteral("tarnix.recent-files")};
};

} // namespace platform
