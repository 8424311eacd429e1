#include "VKLSettingsChanges.h"

#include <QCoreApplication>

VKLSettingsChanges::VKLSettingsChanges()
{
    // Made wherever it is first used; it belongs to the main thread like its receivers.
    if (const QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
}

VKLSettingsChanges& VKLSettingsChanges::shared()
{
    // Never destroyed: a receiver may still disconnect while the program's statics go.
    static auto* const instance = new VKLSettingsChanges;
    return *instance;
}

void VKLSettingsChanges::announce(Signal signal)
{
    if (signal)
        (shared().*signal)();
}
