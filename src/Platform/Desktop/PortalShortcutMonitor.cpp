/*
 * Binds system-wide shortcuts through the desktop portal and runs their callbacks when it reports
 * them pressed. askPortal() learns whether the portal is there, bind() opens a session, and its
 * answer leads to bindShortcuts(), whose own answer ends in takeBound(). These steps are
 * asynchronous D-Bus calls, so m_portal, m_request and m_bindAgain record where the exchange
 * stands and keep it to one request at a time. add(), remove() and describe() change
 * m_registrations at once and leave the binding to a later turn of the event loop, which must
 * therefore be running.
 */
#include "PortalShortcutMonitor.h"

#include "Platform/Desktop/ActivationToken.h"
#include "Platform/Desktop/PortalRequest.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Platform/Runtime/Logging.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace platform {

// One element of the portal's shortcut lists, on the bus a structure of a string and a
// string-to-variant map. Both operators below must keep this field order, as it makes up the D-Bus
// signature.
struct PortalShortcut {
    QString identifier;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.identifier << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.identifier >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace platform

// Lets QVariant carry the type; the macro has to stand outside the namespace, after the full
// definition.
Q_DECLARE_METATYPE(platform::PortalShortcut)

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// Keys written with a symbol, and their key names in the shortcuts notation (xkb keysym names).
constexpr std::pair<char16_t, const char*> symbolNames[] = {
    {u'↩', "Return"}, {u'⇥', "Tab"},    {u'␣', "space"},    {u'⌫', "BackSpace"},
    {u'⎋', "Escape"}, {u'⌧', "Clear"},  {u'⌅', "KP_Enter"}, {u'↖', "Home"},
    {u'⇞', "Prior"},  {u'⌦', "Delete"}, {u'↘', "End"},      {u'⇟', "Next"},
    {u'←', "Left"},   {u'→', "Right"},  {u'↓', "Down"},     {u'↑', "Up"},
};

// ASCII punctuation by keysym name.
constexpr std::pair<char, const char*> punctuationNames[] = {
    {' ', "space"},      {'!', "exclam"},       {'"', "quotedbl"},    {'#', "numbersign"},
    {'$', "dollar"},     {'%', "percent"},      {'&', "ampersand"},   {'\'', "apostrophe"},
    {'(', "parenleft"},  {')', "parenright"},   {'*', "asterisk"},    {'+', "plus"},
    {',', "comma"},      {'-', "minus"},        {'.', "period"},      {'/', "slash"},
    {':', "colon"},      {';', "semicolon"},    {'<', "less"},        {'=', "equal"},
    {'>', "greater"},    {'?', "question"},     {'@', "at"},          {'[', "bracketleft"},
    {'\\', "backslash"}, {']', "bracketright"}, {'^', "asciicircum"}, {'_', "underscore"},
    {'`', "grave"},      {'{', "braceleft"},    {'|', "bar"},         {'}', "braceright"},
    {'~', "asciitilde"},
};

// Tries the key symbols first, then ASCII letters and digits, then punctuation, then the Unicode
// form. The result is empty for anything but a single UTF-16 unit, and for a control character
// without a symbol, which makes add() turn the key down.
QString keyName(const QString& key)
{
    if (key.size() != 1)
        return {};
    const char16_t c = key.at(0).unicode();
    for (const auto& [symbol, name] : symbolNames) {
        if (symbol == c)
            return QString::fromLatin1(name);
    }
    // Letters lose their case, so "K" and "k" both give "k" and Shift is told by the modifier
    // alone. A letter outside ASCII passes on to the last rule: "É" is lowered to U+00E9 and gives
    // "U00E9".
    const QChar lower = key.at(0).toLower();
    if (lower.isLetterOrNumber() && lower.unicode() < 0x80)
        return QString(lower);
    for (const auto& [character, name] : punctuationNames) {
        if (character == c)
            return QString::fromLatin1(name);
    }
    // Other characters by their Unicode keysym name, which xkb reads for any character.
    if (lower.isPrint() && !lower.isSurrogate())
        return QStringLiteral("U%1").arg(lower.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return {};
}

std::vector<PortalShortcut> readShortcuts(const QVariant& value)
{
    std::vector<PortalShortcut> shortcuts;
    // Qt hands over a nested D-Bus value still packed in a QDBusArgument. A missing or differently
    // typed value gives an empty list, which the callers take as nothing bound.
    if (!value.canConvert<QDBusArgument>())
        return shortcuts;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::ArrayType)
        return shortcuts;
    argument.beginArray();
    while (!argument.atEnd()) {
        PortalShortcut shortcut;
        argument >> shortcut;
        shortcuts.push_back(shortcut);
    }
    argument.endArray();
    return shortcuts;
}

std::map<QString, QString> boundTriggers(const std::vector<PortalShortcut>& shortcuts)
{
    // A shortcut without a trigger description still gets a key here, with an empty text: status()
    // counts it as bound because the identifier is present. If an identifier comes twice, the
    // later one stays.
    std::map<QString, QString> triggers;
    for (const PortalShortcut& shortcut : shortcuts)
        triggers[shortcut.identifier] =
            shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    return triggers;
}

// The session handle of a CreateSession answer: the interface gives it as a string, some
// portals as an object path.
QString sessionHandle(const QVariantMap& results)
{
    const QVariant value = results.value(QStringLiteral("session_handle"));
    // Asks for the exact type as well, so that only a value really holding an object path is read
    // as one; the rest goes through toString().
    if (value.canConvert<QDBusObjectPath>() &&
        value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

// Builds the trigger in a fixed order of modifiers: "K" with Command and Shift becomes
// "CTRL+SHIFT+k". An unknown key gives an empty string whatever the modifiers.
QString portalTrigger(const QString& key, quint64 modifierFlags)
{
    const QString name = keyName(key);
    if (name.isEmpty())
        return {};
    QStringList parts;
    if (modifierFlags & ModifierFlag::Command) // the Ctrl key
        parts << QStringLiteral("CTRL");
    if (modifierFlags & ModifierFlag::Option)
        parts << QStringLiteral("ALT");
    if (modifierFlags & ModifierFlag::Shift)
        parts << QStringLiteral("SHIFT");
    if (modifierFlags & ModifierFlag::Control) // Meta, the Super key
        parts << QStringLiteral("LOGO");
    parts << name;
    return parts.join(u'+');
}

PortalShortcutMonitor::PortalShortcutMonitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    // Both types must be registered before the first message with shortcuts is built, or Qt D-Bus
    // cannot marshal the list.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_watcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // An empty new owner means the service left the bus. With a new owner the exchange starts
    // over, so a portal that starts late or restarts gets the kept registrations.
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (owner.isEmpty())
                    portalVanished();
                else
                    askPortal();
            });
    // These subscriptions are not tied to a session, so they outlast each rebinding; the handlers
    // compare the session handle themselves.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusMessage)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ShortcutsChanged"), this,
                  SLOT(onShortcutsChanged(QDBusMessage)));
    askPortal();
}

PortalShortcutMonitor::~PortalShortcutMonitor()
{
    // The session lives on the portal's side and needs a call to end it, while a pending request
    // is a child object and goes with this one.
    closeSession();
}

bool PortalShortcutMonitor::knowsKey(const QString& key) const
{
    return !keyName(key).isEmpty();
}

std::optional<GlobalShortcutMonitor::Id>
PortalShortcutMonitor::add(const QString& key, quint64 modifierFlags, std::function<void()> pressed)
{
    const QString trigger = portalTrigger(key, modifierFlags);
    if (trigger.isEmpty())
        return std::nullopt;
    // remove() does not give numbers back, so an old ID cannot hit a later registration. The
    // number also makes the first identifier, such as "shortcut-3", which holds until describe()
    // sets another.
    const Id id = ++m_lastId;
    m_registrations[id] = {trigger, QStringLiteral("shortcut-%1").arg(id), {}, std::move(pressed)};
    if (m_portal == Portal::Absent)
        qCWarning(lcApp).noquote() << "the desktop offers no global shortcuts portal; the shortcut"
                                   << trigger << "is kept but does not reach the program";
    scheduleBind();
    return id;
}

void PortalShortcutMonitor::remove(Id id)
{
    // An unknown ID erases nothing and so causes no new binding.
    if (m_registrations.erase(id))
        scheduleBind();
}

void PortalShortcutMonitor::describe(Id id, const QString& identifier, const QString& description)
{
    const auto found = m_registrations.find(id);
    if (found == m_registrations.end())
        return;
    found->second.identifier = identifier;
    found->second.description = description;
    scheduleBind();
}

GlobalShortcutStatus PortalShortcutMonitor::status() const
{
    GlobalShortcutStatus status;
    status.road = m_portal == Portal::Offered  ? GlobalShortcutStatus::Road::Portal
                  : m_portal == Portal::Asking ? GlobalShortcutStatus::Road::PortalWaiting
                                               : GlobalShortcutStatus::Road::None;
    for (const auto& [id, registration] : m_registrations) {
        GlobalShortcutStatus::Entry entry{
            registration.description, registration.trigger, {}, false};
        // An entry has three outcomes: bound with the desktop's trigger text, refused when an
        // answer came without its identifier, or neither while the answer is still due.
        // Registrations that share an identifier share the outcome.
        if (const auto bound = m_bound.find(registration.identifier); bound != m_bound.end())
            entry.accepted = bound->second;
        else
            entry.refused = m_answered && m_portal == Portal::Offered;
        status.entries.push_back(entry);
    }
    return status;
}

QDBusMessage PortalShortcutMonitor::portalCall(const QString& method) const
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

void PortalShortcutMonitor::askPortal()
{
    setPortal(Portal::Asking);
    // Reading the interface's version property shows whether the portal offers it: only success or
    // failure counts here, the number itself is not used.
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << kInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError()) {
            qCWarning(lcApp).noquote()
                << "the desktop offers no global shortcuts portal (" << reply.error().message()
                << "); system-wide shortcuts are kept but do not reach the program";
            setPortal(Portal::Absent);
            return;
        }
        setPortal(Portal::Offered);
        // A handle from before this answer is forgotten without a Close call, so bind() starts
        // with a new session. Shortcuts added while the portal was being asked are bound now,
        // since bind() did nothing for them until Offered was set.
        m_session.clear();
        bind();
    });
}

void PortalShortcutMonitor::portalVanished()
{
    qCWarning(lcApp) << "the global shortcuts portal went away; system-wide shortcuts are off";
    // Deleting the request ends its subscription, so no late answer can reach this object. The
    // session is only forgotten, as the service that would close it is gone.
    delete m_request;
    m_session.clear();
    m_bound.clear();
    m_answered = false;
    setPortal(Portal::Absent);
}

void PortalShortcutMonitor::setPortal(Portal portal)
{
    // Stored before statusChanged(), so that a status() call made from there sees the new state.
    m_portal = portal;
    statusChanged();
}

void PortalShortcutMonitor::scheduleBind()
{
    statusChanged();
    if (m_bindQueued)
        return;
    // Changes made in the same turn of the event loop share one binding: two add() calls, each
    // followed by describe(), open one session instead of four. The timer has this object as its
    // context and does not fire after its destruction.
    m_bindQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_bindQueued = false;
        bind();
    });
}

void PortalShortcutMonitor::bind()
{
    if (m_portal != Portal::Offered)
        return;
    // A request under way is not interrupted; the flag makes its answer handler call bind() again
    // with the registrations of that moment.
    if (m_request) {
        m_bindAgain = true;
        return;
    }
    m_bindAgain = false;
    // The portal lets a session bind its shortcuts only once, so a changed set needs a new session
    // and the old one is closed first.
    closeSession();
    // With nothing to bind no session is opened, and the earlier results are dropped.
    if (m_registrations.empty()) {
        m_bound.clear();
        statusChanged();
        return;
    }
    // Until the desktop answers, a shortcut it has not bound yet is waiting, not refused.
    m_answered = false;
    statusChanged();
    createSession();
}

void PortalShortcutMonitor::createSession()
{
    // The request is made and connected before the message, because its token goes into the
    // options and it must be listening when the call is sent.
    m_request = new PortalRequest(m_bus, this);
    connect(m_request, &PortalRequest::finished, this, &PortalShortcutMonitor::sessionCreated);
    QDBusMessage call = portalCall(QStringLiteral("CreateSession"));
    // One token can serve both options, since the request and the session are separate objects
    // under separate paths.
    call << QVariantMap{{QStringLiteral("handle_token"), m_request->token()},
                        {QStringLiteral("session_handle_token"), m_request->token()}};
    m_request->follow(call);
}

void PortalShortcutMonitor::sessionCreated(uint response, const QVariantMap& results)
{
    // This runs inside the request's own signal, so it is deleted later, not here. The pointer is
    // cleared first because bind() would otherwise take the request for one still under way.
    m_request->deleteLater();
    m_request = nullptr;
    // A success without a handle ends like a failure, as there would be no session to bind in.
    m_session = response == 0 ? sessionHandle(results) : QString();
    if (m_session.isEmpty()) {
        qCWarning(lcApp).noquote()
            << "the global shortcuts portal made no session (response" << response
            << results.value(QStringLiteral("error")).toString() << ")";
        refuseAll();
        return;
    }
    // The registrations changed while the session was being made: bind() closes it and opens
    // another, or none if no registration is left.
    if (m_bindAgain) {
        bind();
        return;
    }
    bindShortcuts();
}

void PortalShortcutMonitor::bindShortcuts()
{
    QList<PortalShortcut> shortcuts;
    for (const auto& [id, registration] : m_registrations) {
        // An identifier may stand only once in the list, so the first registration met gives the
        // trigger and description. The others still work, as onActivated() runs each callback with
        // that identifier.
        const bool taken = std::any_of(shortcuts.begin(), shortcuts.end(), [&](const auto& s) {
            return s.identifier == registration.identifier;
        });
        if (taken)
            continue;
        // The description is what the desktop can show the user; without one the trigger text,
        // such as "CTRL+k", stands in. The trigger is only a preference, and the desktop may bind
        // another.
        shortcuts.push_back({registration.identifier,
                             {{QStringLiteral("description"), registration.description.isEmpty()
                                                                  ? registration.trigger
                                                                  : registration.description},
                              {QStringLiteral("preferred_trigger"), registration.trigger}}});
    }
    m_request = new PortalRequest(m_bus, this);
    connect(m_request, &PortalRequest::finished, this, &PortalShortcutMonitor::shortcutsBound);
    QDBusMessage call = portalCall(QStringLiteral("BindShortcuts"));
    // The handle was kept as a string and is wrapped again, because the method's signature wants
    // an object path there.
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts)
         << QString() << QVariantMap{{QStringLiteral("handle_token"), m_request->token()}};
    m_request->follow(call);
}

void PortalShortcutMonitor::shortcutsBound(uint response, const QVariantMap& results)
{
    m_request->deleteLater();
    m_request = nullptr;
    if (response != 0) {
        qCWarning(lcApp).noquote()
            << "the desktop did not bind the system-wide shortcuts (response" << response << ")";
        refuseAll();
    } else {
        takeBound(boundTriggers(readShortcuts(results.value(QStringLiteral("shortcuts")))));
    }
    // Comes after the answer has been taken, with m_request already cleared, so bind() can start
    // the next round at once.
    if (m_bindAgain)
        bind();
}

void PortalShortcutMonitor::takeBound(const std::map<QString, QString>& triggers)
{
    // The map is replaced, not merged, so a shortcut missing from the new answer no longer counts
    // as bound. With m_answered set, status() reports it as refused.
    m_bound = triggers;
    m_answered = true;
    statusChanged();
}

void PortalShortcutMonitor::refuseAll()
{
    // An empty answer makes status() show each registration as refused while the portal is
    // offered.
    takeBound({});
}

void PortalShortcutMonitor::closeSession()
{
    if (m_session.isEmpty())
        return;
    // Nobody waits for the reply. Clearing the handle right away makes onActivated() ignore
    // presses still arriving for the old session.
    m_bus.asyncCall(QDBusMessage::createMethodCall(kService, m_session,
                                                   QStringLiteral("org.freedesktop.portal.Session"),
                                                   QStringLiteral("Close")));
    m_session.clear();
}

void PortalShortcutMonitor::onActivated(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // The signal carries the session, the shortcut's identifier, a timestamp and the options.
    // Presses from another session are left alone, and with no session open none are taken.
    if (arguments.size() < 4 || m_session.isEmpty() ||
        arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    const QString shortcut = arguments.at(1).toString();
    const QVariantMap options = qdbus_cast<QVariantMap>(arguments.at(3));
    // The desktop's activation token lets the window the shortcut opens come to the front on
    // Wayland, where a window may only take the focus with a token the compositor issued.
    adoptActivationToken(options.value(QStringLiteral("activation_token")).toString());
    // A registration may remove itself or others while it runs.
    std::vector<std::function<void()>> toRun;
    // Copies of the callbacks are gathered before the first one runs, so a change to
    // m_registrations cannot upset this loop. A callback already gathered still runs if an earlier
    // one removes its registration.
    for (const auto& [id, registration] : m_registrations) {
        if (registration.identifier == shortcut && registration.pressed)
            toRun.push_back(registration.pressed);
    }
    for (const auto& pressed : toRun)
        pressed();
}

void PortalShortcutMonitor::onShortcutsChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // The empty test matters because an argument that is no object path yields an empty path,
    // which would equal an empty m_session.
    if (arguments.size() < 2 || arguments.at(0).value<QDBusObjectPath>().path() != m_session ||
        m_session.isEmpty())
        return;
    // The signal brings the session's whole list, so it is taken the same way as the answer to a
    // binding.
    takeBound(boundTriggers(readShortcuts(arguments.at(1))));
}

} // namespace platform
