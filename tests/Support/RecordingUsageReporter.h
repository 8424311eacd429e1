#pragma once

#include "Core/VKLAnalytics.h"

#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace tarnix::test {

// A usage reporter that sends nothing and keeps every hit.
class RecordingUsageReporter : public VKLUsageReporter {
public:
    struct Hit {
        QString type;
        QMap<QString, QString> params;
    };

    void send(const QString& hitType, const QMap<QString, QString>& params) override
    {
        hits.push_back({hitType, params});
    }

    // The "cd" names of the screen views, in order.
    QStringList screenNames() const
    {
        QStringList names;
        for (const Hit& hit : hits) {
            if (hit.type == QLatin1String("screenview"))
                names.append(hit.params.value(QStringLiteral("cd")));
        }
        return names;
    }

    std::vector<Hit> hits;
};

// Installs a recording reporter in the analytics facade; the facade owns it until the test ends.
inline RecordingUsageReporter& installRecordingReporter()
{
    auto reporter = std::make_unique<RecordingUsageReporter>();
    RecordingUsageReporter& result = *reporter;
    VKLAnalytics::shared().setReporter(std::move(reporter));
    return result;
}

} // namespace tarnix::test
