#pragma once

#include "Platform/Runtime/NotificationCenter.h"

#include <QVariantMap>
#include <functional>

class QObject;

// A view's one observer of copy progress ("zu_file_progress"): copies report from their own
// threads, so each report is handed on to the owner's thread and dropped once the owner is
// gone. The observation lasts as long as the token.
class VKLFileProgressObserver {
public:
    VKLFileProgressObserver() = delete;

    static platform::ObserverToken observe(QObject* owner,
                                           std::function<void(const QVariantMap& info)> arrived);
};
