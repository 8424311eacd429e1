/*
 * Delivers system-wide key presses to callbacks. create picks the monitor: key grabs where the
 * application has an X connection, the desktop portal on Wayland with a session bus, otherwise one
 * that refuses every key. For a grab, add turns the key into a keysym and then a keycode, and
 * grabs that with its modifiers on the root window. Qt's native events then reach handleEvent,
 * which finds the press in the same list of grabs and runs its callbacks.
 */
#include "GlobalShortcutMonitor.h"

#include "Platform/Desktop/PortalShortcutMonitor.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Platform/Runtime/Logging.h"

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace platform {

namespace {

xcb_key_symbols_t* keySymbols(void* symbols)
{
    return static_cast<xcb_key_symbols_t*>(symbols);
}

constexpr quint32 kNumLockKeysym = 0xff7f;

// Keys written with a symbol, and the X keysyms they stand for.
constexpr std::pair<char16_t, quint32> symbolKeys[] = {
    {u'↩', 0xff0d}, {u'⇥', 0xff09}, {u'␣', 0x0020}, {u'⌫', 0xff08}, {u'⎋', 0xff1b}, {u'⌧', 0xff0b},
    {u'⌅', 0xff8d}, {u'↖', 0xff50}, {u'⇞', 0xff55}, {u'⌦', 0xffff}, {u'↘', 0xff57}, {u'⇟', 0xff56},
    {u'←', 0xff51}, {u'→', 0xff53}, {u'↓', 0xff54}, {u'↑', 0xff52},
};

// The result is both what gets grabbed and what handleEvent compares with, so a modifier added
// here must also go into kHotkeyModifiers or its presses would never match. Command with Option
// gives 0x04 | 0x08 = 0x0c.
quint16 xModifiers(quint64 flags)
{
    quint16 mask = 0;
    if (flags & ModifierFlag::Shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (flags & ModifierFlag::Command) // the Ctrl key
        mask |= XCB_MOD_MASK_CONTROL;
    if (flags & ModifierFlag::Option) // Alt
        mask |= XCB_MOD_MASK_1;
    if (flags & ModifierFlag::Control) // Meta, the Super key
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The modifiers that decide a match. Masking an event's state with them drops CapsLock and the
// mouse buttons: Ctrl with CapsLock on arrives as 0x06 and compares as 0x04.
constexpr quint16 kHotkeyModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// The keyboard mapping decides which modifier NumLock sits on, so it is looked up. The reply holds
// eight rows of keycodes_per_modifier keycodes, with 0 in unused slots. A NumLock keycode in row 4
// gives 1 << 4 = 0x10. The result is 0 when there is no NumLock key or no reply.
quint16 findNumLockMask(xcb_connection_t* connection, xcb_key_symbols_t* symbols)
{
    xcb_keycode_t* numLock = xcb_key_symbols_get_keycode(symbols, kNumLockKeysym);
    if (!numLock)
        return 0;
    quint16 mask = 0;
    auto* reply =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (reply) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                for (xcb_keycode_t* n = numLock; code && *n != XCB_NO_SYMBOL; ++n) {
                    if (*n == code)
                        mask |= quint16(1u << modifier);
                }
            }
        }
        free(reply);
    }
    free(numLock);
    return mask;
}

// Refuses every key: there is no way to grab keys system-wide here.
class RefusingMonitor : public GlobalShortcutMonitor {
public:
    bool knowsKey(const QString& key) const override { return keysymForKey(key).has_value(); }
    std::optional<Id> add(const QString& key, quint64, std::function<void()>) override
    {
        qCWarning(lcApp).noquote()
            << "system-wide shortcuts need X11 or a session bus; the shortcut with" << key
            << "is not registered";
        return std::nullopt;
    }
    void remove(Id) override {}
};

// The grabber on the application's own X connection, fed by Qt's native events.
class X11ShortcutMonitor : public X11KeyGrabber, public QAbstractNativeEventFilter {
public:
    X11ShortcutMonitor(xcb_connection_t* connection, quint32 root)
        : X11KeyGrabber(connection, root)
    {
        qApp->installNativeEventFilter(this);
    }
    ~X11ShortcutMonitor() override
    {
        // The application may be gone before the monitor is.
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // Only messages of this type have the layout handleEvent casts to. Returning true keeps Qt
        // from processing the press any further.
        return type == "xcb_generic_event_t" && handleEvent(message);
    }
};

} // namespace

GlobalShortcutMonitor::~GlobalShortcutMonitor() = default;

void GlobalShortcutMonitor::describe(Id, const QString&, const QString&) {}

bool GlobalShortcutMonitor::canNameKey(const QString& key) const
{
    return keysymForKey(key).has_value();
}

GlobalShortcutStatus GlobalShortcutMonitor::status() const
{
    return {};
}

std::unique_ptr<GlobalShortcutMonitor> GlobalShortcutMonitor::create()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 =
        application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        // Only a desktop session has a portal to ask (an offscreen run has no desktop); without
        // a session bus nothing can offer it: said at once, not after a call that cannot go.
        const bool desktop = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (desktop && QDBusConnection::sessionBus().isConnected())
            return std::make_unique<PortalShortcutMonitor>(QDBusConnection::sessionBus());
        return std::make_unique<RefusingMonitor>();
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return std::make_unique<X11ShortcutMonitor>(connection, screen->root);
}

// Takes exactly one UTF-16 unit. "↑" gives 0xff52 from the table, "A" is lower-cased to 0x61, and
// "€" (0x20ac) is neither in the table nor in Latin-1, so it gives none.
std::optional<quint32> keysymForKey(const QString& key)
{
    if (key.size() != 1)
        return std::nullopt;
    const char16_t c = key.at(0).unicode();
    for (const auto& [symbol, keysym] : symbolKeys) {
        if (symbol == c)
            return keysym;
    }
    // Latin-1 characters are their own keysyms (letters in their lower-case form).
    const QChar lower = key.at(0).toLower();
    if (lower.unicode() >= 0x20 && lower.unicode() <= 0xff && lower.isPrint())
        return lower.unicode();
    return std::nullopt;
}

X11KeyGrabber::X11KeyGrabber(xcb_connection_t* connection, quint32 rootWindow)
    : m_connection(connection)
    , m_root(rootWindow)
    , m_symbols(xcb_key_symbols_alloc(connection))
{
    // Searches m_symbols, so it comes after that is allocated, and before any grab, since
    // lockVariants needs the mask.
    m_numLockMask = findNumLockMask(m_connection, keySymbols(m_symbols));
}

X11KeyGrabber::~X11KeyGrabber()
{
    // The connection is borrowed and stays open, so the server would keep the grabs if they were
    // not released one by one.
    for (const Grab& grab : m_grabs)
        ungrab(grab.keycode, grab.modifiers);
    xcb_flush(m_connection);
    xcb_key_symbols_free(keySymbols(m_symbols));
}

bool X11KeyGrabber::knowsKey(const QString& key) const
{
    const auto keysym = keysymForKey(key);
    if (!keysym)
        return false;
    // The keycode list is allocated for the caller and ends with XCB_NO_SYMBOL, so a first entry
    // of that value means no key.
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(keySymbols(m_symbols), *keysym);
    const bool known = codes && codes[0] != XCB_NO_SYMBOL;
    free(codes);
    return known;
}

// X matches a grab's modifiers exactly, so each state of the locks needs its own grab. With
// NumLock on 0x10 the variants are 0, 0x02, 0x10 and 0x12. grab and ungrab both go through this
// list, so what one takes the other releases.
std::vector<quint16> X11KeyGrabber::lockVariants() const
{
    std::vector<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (m_numLockMask)
        variants.insert(variants.end(),
                        {m_numLockMask, quint16(m_numLockMask | XCB_MOD_MASK_LOCK)});
    return variants;
}

bool X11KeyGrabber::grab(quint8 keycode, quint16 modifiers)
{
    std::vector<xcb_void_cookie_t> cookies;
    // All requests are sent before the first answer is awaited, which spares a round trip for each
    // variant.
    for (quint16 variant : lockVariants()) {
        cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, modifiers | variant,
                                               keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool granted = true;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            granted = false;
            free(error);
        }
    }
    // One refused variant refuses the whole shortcut; the variants that were granted are given
    // back.
    if (!granted)
        ungrab(keycode, modifiers);
    return granted;
}

void X11KeyGrabber::ungrab(quint8 keycode, quint16 modifiers)
{
    // Ungrabbing a combination another client holds does not touch that client's grab.
    for (quint16 variant : lockVariants())
        xcb_ungrab_key(m_connection, keycode, m_root, modifiers | variant);
    xcb_flush(m_connection);
}

std::optional<GlobalShortcutMonitor::Id>
X11KeyGrabber::add(const QString& key, quint64 modifierFlags, std::function<void()> pressed)
{
    const auto keysym = keysymForKey(key);
    xcb_keycode_t* codes =
        keysym ? xcb_key_symbols_get_keycode(keySymbols(m_symbols), *keysym) : nullptr;
    // A keysym may sit on several keys; the first one is grabbed.
    const quint8 keycode = codes ? codes[0] : XCB_NO_SYMBOL;
    free(codes);
    if (keycode == XCB_NO_SYMBOL) {
        qCWarning(lcApp).noquote() << "no key on this keyboard for the shortcut key" << key;
        return std::nullopt;
    }
    const quint16 modifiers = xModifiers(modifierFlags);
    // Compared by keycode and modifiers. A first registration grabs the combination and gets id 1;
    // a second for the same one joins its users as id 2 without another grab.
    auto found = std::find_if(m_grabs.begin(), m_grabs.end(), [&](const Grab& grab) {
        return grab.keycode == keycode && grab.modifiers == modifiers;
    });
    if (found == m_grabs.end()) {
        if (!grab(keycode, modifiers)) {
            qCWarning(lcApp).noquote()
                << "another program holds the shortcut key" << key << "; it is not registered";
            return std::nullopt;
        }
        m_grabs.push_back({keycode, modifiers, {}});
        // push_back may move the elements, so the iterator is taken anew.
        found = m_grabs.end() - 1;
    }
    const Id id = ++m_lastId;
    found->users[id] = std::move(pressed);
    return id;
}

void X11KeyGrabber::remove(Id id)
{
    // An id belongs to one grab only, so the search ends at the first hit, and an unknown id
    // changes nothing. The key is released with its last user.
    for (auto grab = m_grabs.begin(); grab != m_grabs.end(); ++grab) {
        if (grab->users.erase(id) == 0)
            continue;
        if (grab->users.empty()) {
            ungrab(grab->keycode, grab->modifiers);
            m_grabs.erase(grab);
        }
        return;
    }
}

bool X11KeyGrabber::handleEvent(const void* message)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by a client and is not part of the type.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (press->event != m_root)
        return false;
    const quint16 modifiers = press->state & kHotkeyModifiers;
    for (const Grab& grab : m_grabs) {
        if (grab.keycode != press->detail || grab.modifiers != modifiers)
            continue;
        // A registration may remove itself or others while it runs.
        const auto users = grab.users;
        for (const auto& [id, pressed] : users) {
            if (pressed)
                pressed();
        }
        // A callback may have added or erased grabs, which leaves both the reference and the
        // loop's iterators unusable, so nothing here touches them again.
        return true;
    }
    return false;
}

} // namespace platform
