#pragma once

#include <QString>

// The one-button alerts of the content-view commands. They never block: the presenter shows
// them and the command has already ended.
namespace VKLSpaceAlerts {

// An item is busy or locked: informational, "OK".
void showBusy(const QString& message);
// An item could not be created: critical, "OK".
void showFailure(const QString& message);

} // namespace VKLSpaceAlerts
