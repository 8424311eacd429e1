/*
 * Carries one portal call from its token to its answer. The constructor subscribes to the expected
 * request path, follow() sends the call and corrects the path if the reply names another, and both
 * the portal's signal and a failed call end in finish(). The caller must connect to the signal and
 * put the token in the message before follow().
 */
#include "PortalRequest.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <atomic>

namespace platform {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString nextToken()
{
    // The atomic counter keeps tokens distinct across threads of the process; the first is
    // "tarnix1".
    static std::atomic<quint64> counter{0};
    return QStringLiteral("tarnix%1").arg(++counter);
}

} // namespace

QString portalRequestPath(const QDBusConnection& bus, const QString& token)
{
    // The unique name ":1.42" with the token "tarnix1" gives the path ending in
    // "request/1_42/tarnix1".
    QString sender = bus.baseService();
    sender.remove(0, sender.startsWith(u':') ? 1 : 0);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

PortalRequest::PortalRequest(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_token(nextToken())
{
    listen(portalRequestPath(m_bus, m_token));
}

PortalRequest::~PortalRequest()
{
    unlisten();
}

bool PortalRequest::listen(const QString& path)
{
    m_path = path;
    return m_bus.connect(kPortalService, m_path, kRequestInterface, QStringLiteral("Response"),
                         this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::unlisten()
{
    if (m_path.isEmpty())
        return;
    m_bus.disconnect(kPortalService, m_path, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    m_path.clear();
}

void PortalRequest::follow(const QDBusMessage& call)
{
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            finish(2, {{QStringLiteral("error"), reply.error().message()}});
            return;
        }
        const QString handle = reply.value().path();
        // The answer may overtake the call's reply; once done, subscribing to the handle again
        // would serve nothing.
        if (!m_done && handle != m_path) {
            unlisten();
            listen(handle);
        }
    });
}

void PortalRequest::onResponse(uint response, const QVariantMap& results)
{
    finish(response, results);
}

void PortalRequest::finish(uint response, const QVariantMap& results)
{
    if (m_done)
        return;
    // Set before the signal goes out, so a second answer, or one caused by a handler, is dropped.
    m_done = true;
    unlisten();
    Q_EMIT finished(response, results);
}

} // namespace platform
