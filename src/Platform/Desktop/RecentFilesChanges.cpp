#include "RecentFilesChanges.h"

#include <QCoreApplication>

namespace platform {

RecentFilesChanges::RecentFilesChanges()
{
    // Made wherever it is first used; it belongs to the main thread like its receivers.
    if (const QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
}

RecentFilesChanges& RecentFilesChanges::shared()
{
    // Never destroyed: a receiver may still disconnect while the program's statics go.
    static auto* const instance = new RecentFilesChanges;
    return *instance;
}

} // namespace platform
