/*
 * Builds the fields of a usage hit and posts them as a form. configureAnalytics() creates the
 * reporter, sets its tracker and user id and then gives it to the analytics facade. From there
 * send() merges the fields, makes the URL from the settings and hands the request to m_network,
 * whose answer only decides whether a warning is logged.
 */
#include "VKLGoogleReporter.h"

#include "App/VKLServiceRequest.h"
#include "App/VKLShellSettings.h"
#include "Core/VKLAnalytics.h"
#include "Core/VKLSysConf.h"
#include "Platform/Network/HttpClient.h"
#include "Platform/Runtime/Logging.h"

VKLGoogleReporter::VKLGoogleReporter()
    : m_network(std::make_unique<platform::HttpClient>(VKLServiceRequest::transferTimeoutMs))
{}

// Defined here because the unique_ptr needs the complete HttpClient to delete it, and the header
// only declares that class.
VKLGoogleReporter::~VKLGoogleReporter() = default;

void VKLGoogleReporter::configureAnalytics()
{
    VKLAnalytics& analytics = VKLAnalytics::shared();
    // Switched on before the tracker is looked at, so analytics is on even when no reporter
    // follows.
    analytics.setOn(true);
    const QString trackerId = VKLShellSettings::analyticsTrackerId().value();
    if (trackerId.isEmpty())
        return;
    auto reporter = std::make_unique<VKLGoogleReporter>();
    reporter->quietMode = true;
    reporter->configure(trackerId);
    // Set before ownership moves to the facade; the local pointer is empty afterwards.
    reporter->uniqueUserIdentifier = VKLSysConf::shared().appDeviceID();
    analytics.setReporter(std::move(reporter));
}

QMap<QString, QString> VKLGoogleReporter::fields(const QString& hitType,
                                                 const QMap<QString, QString>& params) const
{
    VKLSysConf& sys = VKLSysConf::shared();
    // The tracker falls back to an empty string because fields() may be called before configure();
    // send() stops earlier in that case.
    QMap<QString, QString> map{
        {QStringLiteral("tid"), m_trackerId.value_or(QString())},
        {QStringLiteral("cid"), uniqueUserIdentifier},
        {QStringLiteral("aid"), sys.appIdentifier()},
        {QStringLiteral("an"), sys.appName()},
        {QStringLiteral("av"), sys.formattedAppVersion()},
        {QStringLiteral("ua"), sys.appUserAgent()},
        {QStringLiteral("ul"), sys.userLanguage()},
        {QStringLiteral("sr"), sys.screenResolution()},
        {QStringLiteral("v"), QStringLiteral("1")},
    };
    if (!hitType.isEmpty())
        map.insert(QStringLiteral("t"), hitType);
    if (customDimensionArguments)
        map.insert(*customDimensionArguments);
    // Inserting a map overwrites equal keys, so a caller passing "an" replaces the application
    // name set above.
    map.insert(params);
    return map;
}

void VKLGoogleReporter::send(const QString& hitType, const QMap<QString, QString>& params)
{
    if (!m_trackerId) {
        qCWarning(lcApp) << "GoogleReporter event ignored.";
        qCWarning(lcApp)
            << "You must set your tracker ID UA-XXXXX-XX with GoogleReporter.configure()";
        return;
    }
    const QMap<QString, QString> map = fields(hitType, params);
    if (!quietMode)
        qCInfo(lcApp) << "Sending GA Report:" << map;
    const auto url = VKLServiceRequest::url(VKLShellSettings::analyticsBaseUrl().value(),
                                            QStringLiteral("/collect"));
    // Without a usable URL the hit is dropped, with no warning of its own.
    if (!url)
        return;
    // QMap iterates in key order, so the form's pairs come out sorted by field name.
    VKLServiceRequest::Fields pairs;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        pairs.append({it.key(), it.value()});
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Post;
    request.url = *url;
    request.contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
    request.body = VKLServiceRequest::formEncode(pairs);
    // The callback captures nothing, so it stays valid whatever becomes of the reporter.
    request.done = [](std::optional<QByteArray> body, const QString& error) {
        if (!body)
            qCWarning(lcApp).noquote() << "Failed to deliver GA Request." << error;
    };
    m_network->send(request);
}
