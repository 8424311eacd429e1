/*
 * Both functions hand the shared presenter a message with an empty last field and differ in the
 * style of the alert alone.
 */
#include "VKLSpaceAlerts.h"

#include "Platform/Desktop/AlertPresenter.h"

namespace VKLSpaceAlerts {

void showBusy(const QString& message)
{
    platform::AlertPresenter::shared().showMessage(
        {platform::AlertStyle::Informational, message, QString()});
}

void showFailure(const QString& message)
{
    platform::AlertPresenter::shared().showMessage(
        {platform::AlertStyle::Critical, message, QString()});
}

} // namespace VKLSpaceAlerts
