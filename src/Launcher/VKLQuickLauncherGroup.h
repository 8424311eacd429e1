#pragma once

#include "VKLQuickLauncher.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

// The launchers in display order (toolbar buttons left to right). The name is stored, never
// shown.
struct VKLQuickLauncherGroup {
    QString name;
    std::vector<VKLQuickLauncherPtr> apps;

    // The group of a first start: named "Default" (translated), no launchers.
    static VKLQuickLauncherGroup makeDefault();

    QJsonObject encode() const;
    // Strict: a missing member, a value of another type or an unknown "type" makes it
    // unreadable; `error` then says why.
    static std::optional<VKLQuickLauncherGroup> decode(const QJsonValue& value, QString* error);
};
