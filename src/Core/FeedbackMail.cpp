#include "FeedbackMail.h"

#include "Core/VKLConf.h"
#include "Core/VKLSysConf.h"
#include "Platform/Desktop/DesktopActions.h"
#include "Platform/Desktop/SystemDesktop.h"
#include "Platform/Runtime/SystemFacts.h"

void sendFeedbackMail(const QString& subject, const std::optional<QString>& body)
{
    const QString address = VKLConf::supportEmail().value();
    if (address.isEmpty())
        return;
    VKLSysConf& facts = VKLSysConf::shared();
    const QString text = body.value_or(QString()) + QStringLiteral("\n\n\n") + facts.appName() +
                         facts.formattedAppVersion() + QStringLiteral(" / ") +
                         platform::systemName() + QLatin1Char(' ') + facts.formattedSystemVersion();
    // Every character but the unreserved ones is percent-encoded, so "&", "=" or "+" in the
    // subject or body stay text and cannot add fields to the message.
    platform::SystemDesktop::shared().openUrl(platform::mailtoUrl(address, subject, text));
}
