/*
 * Forwards the target of each progress signal to a callback; the owner is the connection's
 * context, so the callback runs in its thread and the connection ends with it.
 */
#include "VKLFileProgressObserver.h"

#include "Operations/VKLFileOperationSignals.h"

#include <QObject>

void VKLFileProgressObserver::observe(QObject* owner,
                                      std::function<void(const QString& target)> arrived)
{
    QObject::connect(
        &VKLFileOperationSignals::shared(), &VKLFileOperationSignals::itemProgress, owner,
        [arrived = std::move(arrived)](const QString&, const QString& target) { arrived(target); },
        Qt::QueuedConnection);
}
