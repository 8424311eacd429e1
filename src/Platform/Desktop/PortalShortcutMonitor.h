#pragma once

#include "Platform/Desktop/GlobalShortcutMonitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <map>

class QDBusServiceWatcher;

namespace platform {

class PortalRequest;

// The trigger of a hotkey key and modifier bits in the notation desktop portals take for
// shortcut triggers ("CTRL+SHIFT+a", "LOGO+Return"); empty for a key it cannot name.
QString portalTrigger(const QString& key, quint64 modifierFlags);

// System-wide shortcuts through the XDG desktop portal (org.freedesktop.portal.GlobalShortcuts),
// the road on Wayland, where no client may grab keys. Every registration is accepted at once
// and kept: the desktop answers later, may bind another trigger or none, and may come and go
// with its portal service. Each change binds the whole set again in a fresh session (portals
// bind a session's shortcuts once), so a shortcut follows renames and removals. Main thread.
class PortalShortcutMonitor : public QObject, public GlobalShortcutMonitor {
    Q_OBJECT
public:
    explicit PortalShortcutMonitor(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalShortcutMonitor() override;

    bool knowsKey(const QString& key) const override;
    bool canNameKey(const QString& key) const override { return knowsKey(key); }
    std::optional<Id> add(const QString& key, quint64 modifierFlags,
                          std::function<void()> pressed) override;
    void remove(Id id) override;
    void describe(Id id, const QString& identifier, const QString& description) override;
    GlobalShortcutStatus status() const override;

private Q_SLOTS:
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    void onActivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

private:
    enum class Portal { Asking, Offered, Absent };
    struct Registration {
        QString trigger;
        QString identifier;
        QString description;
        std::function<void()> pressed;
    };

    void askPortal();
    void portalVanished();
    void scheduleBind();
    void bind();
    void createSession();
    void sessionCreated(uint response, const QVariantMap& results);
    void bindShortcuts();
    void shortcutsBound(uint response, const QVariantMap& results);
    void closeSession();
    void takeBound(const std::map<QString, QString>& triggers);
    void refuseAll();
    void setPortal(Portal portal);
    QDBusMessage portalCall(const QString& method) const;

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    Portal m_portal = Portal::Asking;
    std::map<Id, Registration> m_registrations;
    Id m_lastId = 0;
    QString m_session;
    // The identifiers the desktop bound, with the trigger it reports; refused ones are absent.
    std::map<QString, QString> m_bound;
    bool m_answered = false;
    bool m_bindQueued = false;
    bool m_bindAgain = false;
    QPointer<PortalRequest> m_request;
};

} // namespace platform
