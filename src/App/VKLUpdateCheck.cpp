/*
 * Fetches the update record and decides when a review may be asked for. An answer with result code
 * 0 leaves its long-term flag in the data centre, and the review side reads that flag as its last
 * condition. The review's books live in the stored settings and so outlast the process, while the
 * start of its running time is kept in memory.
 */
#include "VKLUpdateCheck.h"

#include "App/VKLServiceRequest.h"
#include "App/VKLShellSettings.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSysConf.h"
#include "Platform/Network/HttpClient.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/SettingsStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cmath>

namespace {

constexpr qint64 kReviewGapSeconds = 4 * 3600;
constexpr qint64 kRunningSeconds = 300;
constexpr int kPromptCount = 4;
constexpr int kReviewDelayMs = 2000;

// JSON numbers arrive as doubles, so whole values are told apart here: 3 and 3.0 pass, 3.5 does
// not. The limit is 2 to the power 53, up to which a double holds every whole number exactly; it
// also keeps the cast in range.
std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(number);
}

} // namespace

// Unparsable text gives a null document whose object is empty, so the lookups before the isObject
// test do no harm and the test then rejects it. A present result code other than 0 still decodes;
// judging it is left to handleResponse.
std::optional<VKLAppUpdateResponse> VKLAppUpdateResponse::decode(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject root = document.object();
    const QJsonValue data = root.value(QLatin1String("d"));
    const auto rc = integer(root.value(QLatin1String("rc")));
    if (!document.isObject() || !rc || !data.isObject())
        return std::nullopt;
    const QJsonObject info = data.toObject();
    const QJsonValue version = info.value(QLatin1String("v"));
    const auto build = integer(info.value(QLatin1String("b")));
    const QJsonValue lts = info.value(QLatin1String("lts"));
    if (!version.isString() || !build || !lts.isBool())
        return std::nullopt;
    return VKLAppUpdateResponse{*rc, version.toString(), *build, lts.toBool()};
}

VKLUpdateCheck::VKLUpdateCheck()
    : m_network(std::make_unique<platform::HttpClient>(VKLServiceRequest::transferTimeoutMs))
{}

VKLUpdateCheck::~VKLUpdateCheck() = default;

// The stored callback holds a plain reference to the check and does not keep it alive.
void VKLUpdateCheck::install(VKLUpdateCheck& check)
{
    VKLDataCenter::shared().setUpdateRequest([&check] { check.send(); });
}

void VKLUpdateCheck::send()
{
    auto url = VKLServiceRequest::url(VKLShellSettings::updateBaseUrl().value(),
                                      QStringLiteral("/v1/apps/version/latest"));
    if (!url)
        return;
    VKLSysConf& sys = VKLSysConf::shared();
    // The query is percent-encoded already, and strict mode takes it as it stands, without the
    // repairs tolerant mode makes to stray percent signs.
    url->setQuery(QString::fromLatin1(VKLServiceRequest::formEncode({
                      {QStringLiteral("bid"), sys.appIdentifier()},
                      {QStringLiteral("v"), sys.appVersion()},
                      {QStringLiteral("b"), sys.appBuild()},
                      {QStringLiteral("vid"), sys.appDeviceID()},
                      {QStringLiteral("slan"), sys.systemLanguage()},
                      {QStringLiteral("sver"), sys.formattedSystemVersion()},
                  })),
                  QUrl::StrictMode);
    platform::HttpRequest request;
    request.url = *url;
    request.done = [this](std::optional<QByteArray> body, const QString&) {
        if (body)
            handleResponse(*body);
    };
    m_network->send(request);
}

void VKLUpdateCheck::handleResponse(const QByteArray& body)
{
    const auto response = VKLAppUpdateResponse::decode(body);
    // An undecodable answer or a non-zero code leaves the flag as it was, so a service error does
    // not switch it off.
    if (response && response->resultCode == 0)
        VKLDataCenter::shared().setLongTermServices(response->longTermServices);
}

VKLReviewRequest::VKLReviewRequest(Clock clock, Scheduler scheduler)
    : m_clock(std::move(clock))
    , m_scheduler(std::move(scheduler))
    , m_context(std::make_unique<QObject>())
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_scheduler) {
        // The timer is tied to the context object, which this object owns, so a request still
        // waiting is dropped when the object goes. A scheduler passed in has to see to that
        // itself.
        m_scheduler = [context = m_context.get()](int delay, std::function<void()> work) {
            QTimer::singleShot(delay, context, std::move(work));
        };
    }
}

void VKLReviewRequest::checkUpdateAndRequestReview()
{
    VKLDataCenter::shared().checkUpdate();
    if (!reviewIsDue())
        return;
    // The build is read now and carried through the delay, so the one written to the books is the
    // one that was judged.
    const QString build = VKLSysConf::shared().appBuild();
    m_scheduler(kReviewDelayMs, [this, build] { requestReview(build); });
}

// Answers whether to ask, and moves the books on as it goes, so the order of the tests matters: a
// call is counted once the time gap and the build have passed. Calling it just to look would
// change the outcome of later calls.
bool VKLReviewRequest::reviewIsDue()
{
    const QDateTime now = m_clock();
    const auto& lastTime = VKLConf::cachedAppReviewLastTime();
    // Nothing stored yet reads as "now": the first call only starts the four hours.
    const bool stored = platform::SettingsStore::shared().object(lastTime.key()).has_value();
    const QDateTime last = stored ? lastTime.value() : now;
    // The distance is taken without sign, so a clock set back does not block the request for good.
    // Exactly four hours, 14400000 ms, is still too soon.
    const qint64 since = std::llabs(last.msecsTo(now));
    if (since < 1000) {
        lastTime.set(now);
        return false;
    }
    if (since <= kReviewGapSeconds * 1000)
        return false;
    const QString build = VKLSysConf::shared().appBuild();
    if (build.isEmpty() || build == VKLConf::cachedAppReviewLastVersion().value())
        return false;
    const auto& count = VKLConf::cachedAppReviewPromptedCount();
    // From a stored count of 0, three counted calls store 1, 2 and 3 and stop here; the fourth
    // stores 4 and goes on. The count keeps rising until requestReview resets it.
    const qint64 counted = count.value() + 1;
    count.set(counted);
    if (counted < kPromptCount)
        return false;
    // The running time is measured from the first call in this process that gets this far. That
    // call finds a distance of 0 and is turned down, so a request needs another call more than 300
    // seconds later.
    if (!m_launchDate)
        m_launchDate = now;
    if (std::llabs(m_launchDate->msecsTo(now)) <= kRunningSeconds * 1000)
        return false;
    return VKLDataCenter::shared().longTermServices();
}

// Storing the build stops further requests for it, the new time restarts the four hours, and the
// zero makes the next build gather four calls again.
void VKLReviewRequest::requestReview(const QString& build)
{
    qCInfo(lcApp) << "A review would be asked for now; there is no store to ask here.";
    VKLConf::cachedAppReviewLastVersion().set(build);
    VKLConf::cachedAppReviewLastTime().set(m_clock());
    VKLConf::cachedAppReviewPromptedCount().set(0);
}
