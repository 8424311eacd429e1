/*
 * Plays the desktop's global shortcuts portal on a given bus, so a client can be tested without a
 * real desktop. Calls arrive in handleMessage, which answers each portal method with a request
 * path at once and sends the actual result later as a Response signal on that path. Sessions and
 * their bound triggers live in m_sessions, which binding fills and press, changeTrigger and
 * listing read. Tests steer the answers through the refusal and replacement fields, and call
 * appear() before a client can reach it.
 */
#include "FakeShortcutPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTimer>
#include <atomic>

namespace tarnix::test {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kRoot = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One entry of the portal's shortcut list, sent over D-Bus as a structure of a string and a
// property map.
struct Shortcut {
    QString identifier;
    QVariantMap properties;
};

} // namespace

} // namespace tarnix::test

// The declaration has to stand at global scope, and before the type is used in a QVariant, which
// is why the namespace is closed and opened again around it.
Q_DECLARE_METATYPE(tarnix::test::Shortcut)

namespace tarnix::test {

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.identifier << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Must read the fields in the order in which the operator above writes them.
const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.identifier >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Turns a unique bus name into a path element as the portal rules ask: ":1.42" loses its colon and
// becomes "1_42".
QString senderElement(const QDBusMessage& message)
{
    QString sender = message.service();
    sender.remove(0, sender.startsWith(u':') ? 1 : 0);
    return sender.replace(u'.', u'_');
}

} // namespace

QString nextConnectionName()
{
    // Qt keeps connections by name, and a reused name would give back an existing connection
    // instead of a new one.
    static std::atomic<int> counter{0};
    return QStringLiteral("fake-shortcut-portal-%1").arg(++counter);
}

FakeShortcutPortal::FakeShortcutPortal(const QString& address)
    : m_connectionName(nextConnectionName())
    , m_bus(QDBusConnection::connectToBus(address, m_connectionName))
{
    // Both the structure and its list need registering before they can be marshalled or read with
    // qdbus_cast.
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
}

FakeShortcutPortal::~FakeShortcutPortal()
{
    // The name and object are withdrawn while the connection is still there.
    vanish();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool FakeShortcutPortal::appear()
{
    // The object is registered before the service name, so a client that sees the name appear
    // finds something that answers. A failed step stops the chain and returns false.
    return m_bus.isConnected() &&
           m_bus.registerVirtualObject(kRoot, this, QDBusConnection::SubPath) &&
           m_bus.registerService(kService);
}

void FakeShortcutPortal::vanish()
{
    // The name goes first, the reverse of appear(). Open sessions are forgotten, but the recorded
    // binds and closed sessions stay for the test to read.
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
    m_sessions.clear();
}

QStringList FakeShortcutPortal::openSessions() const
{
    QStringList sessions;
    for (const auto& [session, shortcuts] : m_sessions)
        sessions << session;
    return sessions;
}

QStringList FakeShortcutPortal::boundIdentifiers() const
{
    QStringList identifiers;
    // Only the latest bind counts. It lists what the client asked for, including shortcuts that
    // were then refused.
    if (!m_binds.empty()) {
        for (const auto& [identifier, properties] : m_binds.back().shortcuts)
            identifiers << identifier;
    }
    return identifiers;
}

QString FakeShortcutPortal::introspect(const QString&) const
{
    return {};
}

bool FakeShortcutPortal::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    const QString member = message.member();
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
        member == QLatin1String("Get") && message.path() == kRoot) {
        // The property name isn't looked at: any Get for the shortcuts interface is answered with
        // 2.
        if (message.arguments().value(0).toString() != kInterface)
            return false;
        m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(2)))));
        return true;
    }
    if (message.interface() == QLatin1String("org.freedesktop.portal.Session") &&
        member == QLatin1String("Close")) {
        // Only a session that was open is recorded as closed, but the caller gets its reply either
        // way.
        if (m_sessions.erase(message.path()))
            m_closed << message.path();
        m_bus.send(message.createReply());
        return true;
    }
    // Returning false tells Qt that the message was not handled here.
    if (message.interface() != kInterface || message.path() != kRoot)
        return false;
    if (member == QLatin1String("CreateSession"))
        createSession(message);
    else if (member == QLatin1String("BindShortcuts"))
        bindShortcuts(message);
    else if (member == QLatin1String("ListShortcuts"))
        listShortcuts(message);
    else
        return false;
    return true;
}

// The client can work out this path itself and listen on it before it calls. For sender ":1.42"
// and token "t1" it ends in "/request/1_42/t1".
QString FakeShortcutPortal::requestPath(const QDBusMessage& message,
                                        const QVariantMap& options) const
{
    return QStringLiteral("%1/request/%2/%3")
        .arg(kRoot, senderElement(message),
             options.value(QStringLiteral("handle_token")).toString());
}

// A response of 0 means success. The values are captured by copy because the caller has returned
// by the time the timer fires, and using this object as context drops the timer if the object is
// destroyed first.
void FakeShortcutPortal::respondLater(const QString& request, uint response,
                                      const QVariantMap& results)
{
    // The answer follows the method's reply, as a portal's dialog would.
    QTimer::singleShot(0, this, [this, request, response, results] {
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        m_bus.send(signal);
    });
}

void FakeShortcutPortal::createSession(const QDBusMessage& message)
{
    const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(0));
    const QString request = requestPath(message, options);
    m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    // The refusal still comes as a Response after a normal reply, and no session is stored.
    if (refuseSessions) {
        respondLater(request, 2, {});
        return;
    }
    const QString session =
        QStringLiteral("%1/session/%2/%3")
            .arg(kRoot, senderElement(message),
                 options.value(QStringLiteral("session_handle_token")).toString());
    // The lookup alone creates the entry: the session is now open with nothing bound.
    m_sessions[session];
    respondLater(request, 0, {{QStringLiteral("session_handle"), session}});
}

void FakeShortcutPortal::bindShortcuts(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    const QString session = qdbus_cast<QDBusObjectPath>(arguments.value(0)).path();
    const auto shortcuts = qdbus_cast<QList<Shortcut>>(arguments.value(1));
    // The options are the fourth argument; the third, the parent window, is not used here.
    const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(3));
    const QString request = requestPath(message, options);
    m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    Bind bind{session, {}};
    for (const Shortcut& shortcut : shortcuts)
        bind.shortcuts[shortcut.identifier] = shortcut.properties;
    // Recorded before the outcome is decided, so tests also see binds that are turned down.
    m_binds.push_back(bind);
    const auto open = m_sessions.find(session);
    // An unknown session gives 2 whatever bindResponse says; for an open one, a nonzero
    // bindResponse is passed on and its earlier bindings stay.
    if (open == m_sessions.end() || bindResponse != 0) {
        respondLater(request, open == m_sessions.end() ? 2 : bindResponse, {});
        return;
    }
    std::map<QString, QString> bound;
    // Refused shortcuts are simply missing from a successful answer. For the rest a replaced
    // trigger wins over the preferred one, as when a user picks other keys.
    for (const auto& [identifier, properties] : bind.shortcuts) {
        if (refused.count(identifier))
            continue;
        const auto replaced = replacedTriggers.find(identifier);
        bound[identifier] = replaced != replacedTriggers.end()
                                ? replaced->second
                                : properties.value(QStringLiteral("preferred_trigger")).toString();
    }
    // Replaces the session's whole set, so a shortcut bound earlier and not asked for again is
    // gone.
    open->second = bound;
    respondLater(request, 0, {{QStringLiteral("shortcuts"), shortcutsArgument(bound)}});
}

void FakeShortcutPortal::listShortcuts(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    const QString session = qdbus_cast<QDBusObjectPath>(arguments.value(0)).path();
    const QString request = requestPath(message, qdbus_cast<QVariantMap>(arguments.value(1)));
    m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    const auto open = m_sessions.find(session);
    // An unknown session is answered with 2 and an empty list.
    respondLater(request, open == m_sessions.end() ? 2 : 0,
                 {{QStringLiteral("shortcuts"),
                   shortcutsArgument(open == m_sessions.end() ? std::map<QString, QString>{}
                                                              : open->second)}});
}

QVariant FakeShortcutPortal::shortcutsArgument(const std::map<QString, QString>& triggers) const
{
    QList<Shortcut> list;
    // The trigger goes back as its description, the only property sent.
    for (const auto& [identifier, trigger] : triggers)
        list.push_back({identifier, {{QStringLiteral("trigger_description"), trigger}}});
    return QVariant::fromValue(list);
}

void FakeShortcutPortal::press(const QString& identifier, const QString& activationToken)
{
    QVariantMap options;
    // Without a token the key is left out altogether rather than sent empty.
    if (!activationToken.isEmpty())
        options[QStringLiteral("activation_token")] = activationToken;
    for (const auto& [session, shortcuts] : m_sessions) {
        // Every session that bound the shortcut gets the signals; if none did, nothing is sent.
        if (!shortcuts.count(identifier))
            continue;
        // Press and release follow each other directly, with the same options in both.
        for (const char* name : {"Activated", "Deactivated"}) {
            QDBusMessage signal =
                QDBusMessage::createSignal(kRoot, kInterface, QString::fromLatin1(name));
            signal << QVariant::fromValue(QDBusObjectPath(session)) << identifier
                   << qulonglong(1000) << options;
            m_bus.send(signal);
        }
    }
}

void FakeShortcutPortal::changeTrigger(const QString& identifier, const QString& triggerDescription)
{
    for (auto& [session, shortcuts] : m_sessions) {
        // This check must come first, because the assignment below would otherwise add the
        // shortcut to sessions that never bound it.
        if (!shortcuts.count(identifier))
            continue;
        // Stored before the signal is built, so the signal and a later ListShortcuts agree.
        shortcuts[identifier] = triggerDescription;
        QDBusMessage signal =
            QDBusMessage::createSignal(kRoot, kInterface, QStringLiteral("ShortcutsChanged"));
        // Carries the session's full list, not just the changed shortcut.
        signal << QVariant::fromValue(QDBusObjectPath(session)) << shortcutsArgument(shortcuts);
        m_bus.send(signal);
    }
}

} // namespace tarnix::test
