/*
 * Packs screen views and events into parameter maps and hands them to the single installed
 * reporter, before which both methods check the switch and the reporter.
 */
#include "VKLAnalytics.h"

#include "Platform/Runtime/SharedInstance.h"

VKLAnalytics& VKLAnalytics::shared()
{
    static platform::SharedInstance<VKLAnalytics> instance;
    return instance.get();
}

void VKLAnalytics::setReporter(std::unique_ptr<VKLUsageReporter> reporter)
{
    m_reporter = std::move(reporter);
}

void VKLAnalytics::pageView(const QString& name, const QMap<QString, QString>& params)
{
    if (!m_on || !m_reporter)
        return;
    QMap<QString, QString> hit = params;
    hit.insert(QStringLiteral("cd"), name);
    m_reporter->send(QStringLiteral("screenview"), hit);
}

void VKLAnalytics::event(const QString& category, const QString& action, const QString& label,
                         const QMap<QString, QString>& params)
{
    if (!m_on || !m_reporter)
        return;
    // insert() replaces an existing key, so "ec", "ea" and "el" override equal names in `params`;
    // an omitted label still sends an empty "el".
    QMap<QString, QString> hit = params;
    hit.insert(QStringLiteral("ec"), category);
    hit.insert(QStringLiteral("ea"), action);
    hit.insert(QStringLiteral("el"), label);
    m_reporter->send(QStringLiteral("event"), hit);
}
