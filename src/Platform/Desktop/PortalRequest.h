#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace platform {

// One call of an XDG desktop portal that answers through a request object: the request's path
// is known before the call (the caller's unique name and a token of ours), so the answer is
// listened for before it can be sent. `finished` comes once: with the portal's response code
// (0 granted, 1 cancelled by the user, 2 other), or 2 when the call itself fails.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    PortalRequest(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalRequest() override;

    // The token to pass as "handle_token" in the call's options.
    QString token() const { return m_token; }
    // Watches the answer of a call already sent (its reply carries the request's handle; a
    // portal that gives another handle than the expected one is followed there).
    void follow(const QDBusMessage& call);

Q_SIGNALS:
    void finished(uint response, const QVariantMap& results);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    bool listen(const QString& path);
    void unlisten();
    void finish(uint response, const QVariantMap& results);

    QDBusConnection m_bus;
    QString m_token;
    QString m_path;
    bool m_done = false;
};

// The path a portal gives the request of this connection made with the token.
QString portalRequestPath(const QDBusConnection& bus, const QString& token);

} // namespace platform
