#pragma once

#include "Core/VKLUsageReporter.h"

#include <QMap>
#include <QString>
#include <memory>
#include <optional>

namespace platform {
class HttpClient;
}

// Sends usage hits (Measurement Protocol version 1) as form-encoded POSTs to the endpoint of
// the setting "settings_analytics_base_url" + "/collect". Fire and forget: a failure prints
// one line and the hit is lost. Main thread.
class VKLGoogleReporter : public VKLUsageReporter {
public:
    VKLGoogleReporter();
    ~VKLGoogleReporter() override;

    // Installs a configured reporter into the analytics facade when a tracker id is set;
    // without one nothing is installed and the facade drops its hits.
    static void configureAnalytics();

    bool quietMode = true;
    QString uniqueUserIdentifier;
    std::optional<QMap<QString, QString>> customDimensionArguments;
    void configure(const QString& trackerId) { m_trackerId = trackerId; }

    // Builds the hit's fields: the common ones, then "t", then the custom dimensions, then
    // `params` (each later source wins), and posts them.
    void send(const QString& hitType, const QMap<QString, QString>& params) override;

    // The common fields and the hit's own, as sent (for tests and the not-quiet print).
    QMap<QString, QString> fields(const QString& hitType,
                                  const QMap<QString, QString>& params) const;

private:
    std::optional<QString> m_trackerId;
    std::unique_ptr<platform::HttpClient> m_network;
};
