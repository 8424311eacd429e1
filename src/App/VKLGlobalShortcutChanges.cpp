#include "VKLGlobalShortcutChanges.h"

#include <QCoreApplication>

VKLGlobalShortcutChanges::VKLGlobalShortcutChanges()
{
    // Made wherever it is first used; it belongs to the main thread like its receivers.
    if (const QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
}

VKLGlobalShortcutChanges& VKLGlobalShortcutChanges::shared()
{
    // Never destroyed: a receiver may still disconnect while the program's statics go.
    static auto* const instance = new VKLGlobalShortcutChanges;
    return *instance;
}
