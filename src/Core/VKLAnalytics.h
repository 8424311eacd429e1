#pragma once

#include "VKLUsageReporter.h"

#include <QMap>
#include <QString>
#include <memory>

// The one door to usage reporting. Views and windows report what the user looks at; whether and
// where anything is sent is decided here. Main thread only.
class VKLAnalytics {
public:
    static VKLAnalytics& shared();

    // The switch that gates every report; on when the facade is made.
    bool on() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    // The reporter hits go to; none until the application shell installs one.
    VKLUsageReporter* reporter() const { return m_reporter.get(); }
    void setReporter(std::unique_ptr<VKLUsageReporter> reporter);

    // A screen view: one "screenview" hit whose parameters are "cd" = `name` and `params`
    // ("cd" wins over a parameter of that name). Nothing happens while the switch is off or no
    // reporter is installed.
    void pageView(const QString& name, const QMap<QString, QString>& params = {});
    // An event: one "event" hit with "ec", "ea" and "el" besides `params`; gated as above.
    void event(const QString& category, const QString& action, const QString& label = {},
               const QMap<QString, QString>& params = {});

private:
    bool m_on = true;
    std::unique_ptr<VKLUsageReporter> m_reporter;
};
