#include "VKLSidebarListChanges.h"

#include <QCoreApplication>

VKLSidebarListChanges::VKLSidebarListChanges()
{
    // Made wherever it is first used; it belongs to the main thread like its receivers.
    if (const QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
}

VKLSidebarListChanges& VKLSidebarListChanges::shared()
{
    // Never destroyed: a receiver may still disconnect while the program's statics go.
    static auto* const instance = new VKLSidebarListChanges;
    return *instance;
}

void VKLSidebarListChanges::announce(Signal signal)
{
    if (signal)
        (shared().*signal)();
}
