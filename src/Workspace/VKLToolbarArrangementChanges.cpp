#include "VKLToolbarArrangementChanges.h"

#include <QCoreApplication>

VKLToolbarArrangementChanges::VKLToolbarArrangementChanges()
{
    // Made wherever it is first used; it belongs to the main thread like its receivers.
    if (const QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
}

VKLToolbarArrangementChanges& VKLToolbarArrangementChanges::shared()
{
    // Never destroyed: a receiver may still disconnect while the program's statics go.
    static auto* const instance = new VKLToolbarArrangementChanges;
    return *instance;
}
