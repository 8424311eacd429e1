#pragma once

#include <QMap>
#include <QString>

// Where usage hits go. The application shell installs the real reporter; until then the
// analytics facade holds none and drops its hits.
class VKLUsageReporter {
public:
    virtual ~VKLUsageReporter() = default;

    // One hit of the given type ("screenview", ...) with its parameters. Never fails towards the
    // caller: a reporter that cannot send drops the hit.
    virtual void send(const QString& hitType, const QMap<QString, QString>& params) = 0;
};
