#include "VKLGlobalShortcutMonitor.h"

#include "Platform/Desktop/GlobalShortcutMonitor.h"

namespace {

// The program's hotkeys on the desktop's own monitor (key grabs on X11; elsewhere every
// registration is refused with one printed line).
class SystemShortcutMonitor : public VKLGlobalShortcutMonitor {
public:
    explicit SystemShortcutMonitor(std::unique_ptr<platform::GlobalShortcutMonitor> monitor)
        : m_monitor(std::move(monitor))
    {}

    bool canMakeShortcut(const VKLHotkey& hotkey) const override
    {
        return !hotkey.key.isEmpty() && platform::keysymForKey(hotkey.key).has_value();
    }
    std::optional<Registration> add(const VKLHotkey& hotkey,
                                    std::function<void(Registration)> pressed) override
    {
        if (!canMakeShortcut(hotkey))
            return std::nullopt;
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

private:
    std::unique_ptr<platform::GlobalShortcutMonitor> m_monitor;
};

} // namespace

VKLGlobalShortcutMonitor::~VKLGlobalShortcutMonitor() = default;

std::unique_ptr<VKLGlobalShortcutMonitor> VKLGlobalShortcutMonitor::makeDefault()
{
    return std::make_unique<SystemShortcutMonitor>(platform::GlobalShortcutMonitor::create());
}
