/*
 * Adapts the platform's shortcut monitor to the interface the hotkey classes use.
 * SystemShortcutMonitor owns the platform object, checks a hotkey before passing it on and
 * forwards the rest. Status changes leave through VKLGlobalShortcutChanges, so followers need no
 * pointer to this object.
 */
#include "VKLGlobalShortcutMonitor.h"

#include "App/VKLGlobalShortcutChanges.h"
#include "Platform/Desktop/GlobalShortcutMonitor.h"

namespace {

// The program's hotkeys on the desktop's own monitor (key grabs on X11; elsewhere every
// registration is refused with one printed line).
class SystemShortcutMonitor : public VKLGlobalShortcutMonitor {
public:
    explicit SystemShortcutMonitor(std::unique_ptr<platform::GlobalShortcutMonitor> monitor)
        : m_monitor(std::move(monitor))
    {
        // The observer captures nothing and so does not depend on this object's lifetime.
        m_monitor->setStatusObserver(
            [] { Q_EMIT VKLGlobalShortcutChanges::shared().statusChanged(); });
    }

    bool canMakeShortcut(const VKLHotkey& hotkey) const override
    {
        return !hotkey.key.isEmpty() && m_monitor->canNameKey(hotkey.key);
    }
    std::optional<Registration> add(const VKLHotkey& hotkey,
                                    std::function<void(Registration)> pressed) override
    {
        if (!canMakeShortcut(hotkey))
            return std::nullopt;
        // The callback must report an id that exists only once add() has returned, so both share
        // this box and it is filled afterwards. A refused key leaves it unused.
        auto id = std::make_shared<Registration>(0);
        const auto added = m_monitor->add(hotkey.key, hotkey.modifier, [id, pressed] {
            if (pressed)
                pressed(*id);
        });
        if (added)
            *id = *added;
        return added;
    }
    void remove(Registration registration) override { m_monitor->remove(registration); }
    void describe(Registration registration, const QString& identifier,
                  const QString& description) override
    {
        m_monitor->describe(registration, identifier, description);
    }
    platform::GlobalShortcutStatus status() const override { return m_monitor->status(); }

private:
    std::unique_ptr<platform::GlobalShortcutMonitor> m_monitor;
};

} // namespace

VKLGlobalShortcutMonitor::~VKLGlobalShortcutMonitor() = default;

// Does nothing by default, so a monitor whose desktop lists no shortcuts need not override it.
void VKLGlobalShortcutMonitor::describe(Registration, const QString&, const QString&) {}

platform::GlobalShortcutStatus VKLGlobalShortcutMonitor::status() const
{
    // A default-constructed status stands for a monitor that has none to report.
    return {};
}

std::unique_ptr<VKLGlobalShortcutMonitor>
VKLGlobalShortcutMonitor::onDesktop(std::unique_ptr<platform::GlobalShortcutMonitor> monitor)
{
    return std::make_unique<SystemShortcutMonitor>(std::move(monitor));
}

std::unique_ptr<VKLGlobalShortcutMonitor> VKLGlobalShortcutMonitor::makeDefault()
{
    return onDesktop(platform::GlobalShortcutMonitor::create());
}
