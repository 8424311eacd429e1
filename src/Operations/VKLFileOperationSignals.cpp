#include "VKLFileOperationSignals.h"

#include <QCoreApplication>

VKLFileOperationSignals::VKLFileOperationSignals()
{
    // Made wherever it is first used; it belongs to the main thread like its receivers.
    if (const QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
}

VKLFileOperationSignals& VKLFileOperationSignals::shared()
{
    // Never destroyed: a receiver may still disconnect while the program's statics go.
    static auto* const instance = new VKLFileOperationSignals;
    return *instance;
}
