/*
 * Checks which key combinations count as taken by the desktop, first against a fixed table and
 * then against the default hotkey of each action. Both tests ask the same isReserved(), and a
 * failure prints the readable shortcut beside the symbols or the action's identifier.
 */
#include "App/VKLReservedKeys.h"

#include "App/VKLAppMenus.h"
#include "App/VKLHotkeyManager.h"
#include "Support/TarnixTest.h"

namespace {

using enum VKLActionType;

class VKLReservedKeysTest : public tarnix::test::TarnixTest {};

VKLHotkey hotkey(const char* text)
{
    return VKLHotkey(QString::fromUtf8(text));
}

// What GNOME, Plasma and Xfce take before any window sees it (⌘ Ctrl, ⌥ Alt, ⌃ Super).
TEST_F(VKLReservedKeysTest, TheDesktopsKeysAreReservedAndOthersAreNot)
{
    // Near misses matter here: ⌥⌘1 is free, yet adding Super makes ⌃⌥⌘1 reserved, and ⌥⌘⌫ is
    // reserved while ⌘⌫ is not.
    const struct {
        const char* text;
        bool reserved;
    } cases[] = {
        {"⌥⌘⌦", true},  {"⌥⌘⌫", true},  {"⌥⌘T", true}, {"⌥⌘L", true},  {"⌥⌘←", true},
        {"⌥⌘↓", true},  {"⇧⌥⌘→", true}, {"⌥⇥", true},  {"⌃⌘N", true},  {"⌃E", true},
        {"⌃⌥⌘1", true}, {"⌥␣", true},   {"⌘⎋", true},  {"⌥⌘1", false}, {"⌥⌘W", false},
        {"⇧⌦", false},  {"⌘⌫", false},  {"⌥←", false}, {"⇧⌥→", false}, {"⇧⌘F", false},
        {"⌘C", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLReservedKeys::isReserved(hotkey(c.text)), c.reserved)
            << c.text << " " << VKLAppMenus::shortcutText(hotkey(c.text)).toStdString();
}

// No default hotkey is one a desktop keeps; the ones that moved off such keys show where to.
TEST_F(VKLReservedKeysTest, NoDefaultHotkeyIsReserved)
{
    const VKLHotkeyManager& manager = VKLHotkeyManager::shared();
    for (VKLActionType action : VKLAction::allActions()) {
        // An action may have no default hotkey, and then there is nothing to check.
        if (const auto key = manager.defaultHotkey(action)) {
            EXPECT_FALSE(VKLReservedKeys::isReserved(*key))
                << VKLAction::identifier(action).toStdString() << " "
                << VKLAppMenus::shortcutText(key).toStdString();
        }
    }
    // These texts pin the exact defaults, so changing one of them in the manager means changing
    // its row here too.
    const struct {
        VKLActionType action;
        const char* shown;
    } moved[] = {
        {Remove, "Shift+Del"},
        {ActivateWorkspaces, "Ctrl+Alt+W"},
        {NewFolderWithSelection, "Ctrl+Alt+N"},
        {Sidebar, "Ctrl+Alt+S"},
        {FullScreen, "Ctrl+Shift+F"},
        {GoDownloads, "Ctrl+Shift+L"},
        {SortByName, "Ctrl+Alt+1"},
        {SortByTags, "Ctrl+Alt+7"},
    };
    for (const auto& m : moved)
        EXPECT_EQ(VKLAppMenus::shortcutText(manager.defaultHotkey(m.action)), m.shown)
            << VKLAction::identifier(m.action).toStdString();
}

} // namespace
