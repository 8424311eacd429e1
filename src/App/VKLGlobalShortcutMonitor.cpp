#include "VKLGlobalShortcutMonitor.h"

#include "Platform/Runtime/Logging.h"

namespace {

class AbsentShortcutMonitor : public VKLGlobalShortcutMonitor {
public:
    bool canMakeShortcut(const VKLHotkey&) const override { return false; }
    std::optional<Registration> add(const VKLHotkey& hotkey,
                                    std::function<void(Registration)>) override
    {
        qCWarning(lcApp).noquote()
            << "no system-wide shortcuts here:" << hotkey.displayString() << "is not registered";
        return std::nullopt;
    }
    void remove(Registration) override {}
};

} // namespace

VKLGlobalShortcutMonitor::~VKLGlobalShortcutMonitor() = default;

std::unique_ptr<VKLGlobalShortcutMonitor> VKLGlobalShortcutMonitor::makeDefault()
{
    return std::make_unique<AbsentShortcutMonitor>();
}
