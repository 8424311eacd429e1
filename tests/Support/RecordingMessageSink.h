/*
 * Stores alerts and toasts in two separate lists, each in the order shown, so the order between an
 * alert and a toast is not kept.
 */
#pragma once

#include "Operations/VKLFileOperationMessageSink.h"

#include <QStringList>
#include <vector>

namespace tarnix::test {

// Keeps the alerts and toasts the operations show.
class RecordingMessageSink final : public VKLFileOperationMessageSink {
public:
    // Keeps the style beside the text, so a test can check both.
    struct Alert {
        QString message;
        VKLAlertStyle style;
    };

    void showAlert(const QString& message, VKLAlertStyle style) override
    {
        alerts.push_back({message, style});
    }
    void showToast(const QString& message) override { toasts.append(message); }

    std::vector<Alert> alerts;
    QStringList toasts;
};

} // namespace tarnix::test
