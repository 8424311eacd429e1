#include "VKLFileProgressObserver.h"

#include "Core/VKLNotificationNames.h"

#include <QMetaObject>
#include <QPointer>

platform::ObserverToken
VKLFileProgressObserver::observe(QObject* owner, std::function<void(const QVariantMap&)> arrived)
{
    QPointer<QObject> self(owner);
    return platform::NotificationCenter::defaultCenter().observe(
        VKLNotificationName::zu_file_progress,
        [self, arrived = std::move(arrived)](const platform::Notification& note) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, arrived, info = note.userInfo] {
                    if (self)
                        arrived(info);
                },
                Qt::QueuedConnection);
        });
}
