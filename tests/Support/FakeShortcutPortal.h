#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <set>
#include <vector>

namespace tarnix::test {

// A desktop portal that offers global shortcuts on a test's own bus: it owns
// org.freedesktop.portal.Desktop and answers org.freedesktop.portal.GlobalShortcuts at
// /org/freedesktop/portal/desktop as the interface defines it: method replies carry request
// handles, results come later as org.freedesktop.portal.Request Response signals on those
// handles, sessions are objects with org.freedesktop.portal.Session.Close. The test decides
// what the desktop does with each shortcut (binds the preferred trigger, another one, or none)
// and can press one, change one, or take the portal away.
class FakeShortcutPortal : public QDBusVirtualObject {
    Q_OBJECT
public:
    struct Bind {
        QString session;
        // Identifier -> properties, as sent.
        std::map<QString, QVariantMap> shortcuts;
    };

    // Connects to the bus at `address` (a connection of its own, so it is a peer of the client).
    explicit FakeShortcutPortal(const QString& address);
    ~FakeShortcutPortal() override;

    // Takes the portal's name and object; false when the bus refuses.
    bool appear();
    // Gives up the name, as a portal that quits.
    void vanish();

    // The trigger description the desktop reports for a shortcut instead of its preferred one.
    std::map<QString, QString> replacedTriggers;
    // Shortcuts the desktop does not bind (left out of the results).
    std::set<QString> refused;
    // The response code of BindShortcuts (1: the user cancelled the dialog).
    uint bindResponse = 0;
    // Whether CreateSession fails.
    bool refuseSessions = false;

    const std::vector<Bind>& binds() const { return m_binds; }
    const QStringList& closedSessions() const { return m_closed; }
    QStringList openSessions() const;
    // The identifiers of the last bind.
    QStringList boundIdentifiers() const;

    // Sends Activated (and Deactivated) for the shortcut in every open session, with the token
    // in the options when one is given.
    void press(const QString& identifier, const QString& activationToken = {});
    // The user gave the shortcut another trigger in the desktop's settings.
    void changeTrigger(const QString& identifier, const QString& triggerDescription);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QString requestPath(const QDBusMessage& message, const QVariantMap& options) const;
    void respondLater(const QString& request, uint response, const QVariantMap& results);
    void createSession(const QDBusMessage& message);
    void bindShortcuts(const QDBusMessage& message);
    void listShortcuts(const QDBusMessage& message);
    QVariant shortcutsArgument(const std::map<QString, QString>& triggers) const;

    QString m_connectionName;
    QDBusConnection m_bus;
    std::vector<Bind> m_binds;
    // Open session -> identifier -> trigger description bound there.
    std::map<QString, std::map<QString, QString>> m_sessions;
    QStringList m_closed;
};

} // namespace tarnix::test
