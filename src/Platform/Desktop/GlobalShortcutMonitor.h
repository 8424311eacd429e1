#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace platform {

// How system-wide shortcuts reach the program, and what the desktop made of each one.
struct GlobalShortcutStatus {
    enum class Road {
        None,          // the desktop offers no way: every shortcut stays unregistered
        KeyGrabs,      // X11 key grabs: a registered shortcut is the key asked for
        PortalWaiting, // the desktop portal is being asked
        Portal,        // the desktop portal's global shortcuts
    };
    struct Entry {
        QString description;
        // The trigger asked for, in the portal's notation ("CTRL+ALT+a").
        QString requested;
        // The trigger the desktop reports it bound, as the desktop writes it; none while it
        // has not answered or when it refused.
        std::optional<QString> accepted;
        bool refused = false;
    };
    Road road = Road::None;
    std::vector<Entry> entries;
};

// Keys that reach the program while another application is in front. A key is given as the
// program's hotkey key (one upper-case character or a key symbol such as "↑") with the
// program's modifier bits (ModifierFlag). Main thread; `pressed` runs on the main thread.
class GlobalShortcutMonitor {
public:
    using Id = int;

    // On X11 the key-grabbing monitor on the application's own connection; elsewhere (Wayland)
    // the desktop portal's global shortcuts on the session bus, which refuses every key with
    // one logged line when no portal offers them.
    static std::unique_ptr<GlobalShortcutMonitor> create();
    virtual ~GlobalShortcutMonitor();

    // Whether the key is one this monitor can grab at all.
    virtual bool knowsKey(const QString& key) const = 0;
    // Whether the key can be written for this monitor at all, whatever the keyboard has.
    virtual bool canNameKey(const QString& key) const;
    // Registers the key; none when it cannot be grabbed (another program holds it), said in
    // one logged line.
    virtual std::optional<Id> add(const QString& key, quint64 modifierFlags,
                                  std::function<void()> pressed) = 0;
    virtual void remove(Id id) = 0;

    // Names a registration for a desktop that lists shortcuts to the user: a stable
    // identifier (kept across launches) and what the shortcut does.
    virtual void describe(Id id, const QString& identifier, const QString& description);
    virtual GlobalShortcutStatus status() const;
    // Called on the main thread whenever status() may have changed.
    void setStatusObserver(std::function<void()> observer)
    {
        m_statusObserver = std::move(observer);
    }

protected:
    void statusChanged() const
    {
        if (m_statusObserver)
            m_statusObserver();
    }

private:
    std::function<void()> m_statusObserver;
};

// The X keysym of a hotkey key; none for a key X has no symbol for.
std::optional<quint32> keysymForKey(const QString& key);

// Grabs keys on the root window of an X connection: each combination once, however many
// registrations share it, and also with NumLock and CapsLock held, so those locks do not
// swallow the shortcut. Grabs are checked: a key another client holds is refused.
class X11KeyGrabber : public GlobalShortcutMonitor {
public:
    X11KeyGrabber(xcb_connection_t* connection, quint32 rootWindow);
    ~X11KeyGrabber() override;

    bool knowsKey(const QString& key) const override;
    std::optional<Id> add(const QString& key, quint64 modifierFlags,
                          std::function<void()> pressed) override;
    void remove(Id id) override;
    GlobalShortcutStatus status() const override
    {
        return {GlobalShortcutStatus::Road::KeyGrabs, {}};
    }

    // Runs the registrations of a key press on a grabbed combination; true when it was one.
    // `event` is an xcb_generic_event_t of the connection.
    bool handleEvent(const void* event);

private:
    struct Grab {
        quint8 keycode;
        quint16 modifiers;
        std::map<Id, std::function<void()>> users;
    };

    bool grab(quint8 keycode, quint16 modifiers);
    void ungrab(quint8 keycode, quint16 modifiers);
    std::vector<quint16> lockVariants() const;

    xcb_connection_t* m_connection;
    quint32 m_root;
    // The connection's xcb_key_symbols_t.
    void* m_symbols;
    quint16 m_numLockMask = 0;
    std::vector<Grab> m_grabs;
    Id m_lastId = 0;
};

} // namespace platform
