/*
 * Sends single key presses through VKLSpaceKeySteps::handleKeyDown and checks which step takes
 * them. The target is a fake that answers from plain fields and notes the calls made on it, so
 * each case compares both the result and the exact order of calls. The window is asked first, then
 * the hotkeys, then the built-in keys; a key nobody took ends at the window's second say, whose
 * answer is the result. The last test adds a clock to tell a Space within a typed name from one
 * that previews.
 */
#include "SpaceView/VKLSpaceKeySteps.h"

#include "Core/VKLConf.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLSpaceKeyTarget.h"
#include "SpaceView/VKLTypeAheadClock.h"
#include "Support/TarnixTest.h"

namespace {

namespace Key = platform::KeyCode;
namespace Flag = platform::ModifierFlag;

// The window, hotkeys and content view of a pane, recording each call as a word.
class RecordingKeyTarget : public VKLSpaceKeyTarget {
public:
    // Not recorded, so a key the window takes here leaves calls empty.
    bool windowHandleKeyDown(const platform::KeyEvent&) override { return windowTakes; }
    // The word holds the direction's number, with "swap" added for a swap: FocusPaneDown gives
    // "focus3" and SwapPaneLeft gives "focus0swap".
    void focusPane(VKLSpaceSquareViewMoveDirection direction, bool swap) override
    {
        calls << QString("focus%1%2").arg(int(direction)).arg(swap ? "swap" : "");
    }
    bool editingFilename() const override { return editing; }
    void endRename() override { calls << "endRename"; }
    int selectionCount() const override { return selected; }
    void deselectAll() override { calls << "deselect"; }
    bool statusNormal() const override { return normal; }
    std::optional<VKLActionType> hotkeyAction(const platform::KeyEvent&) const override
    {
        // The same answer for any key: a case sets the action a key is bound to, without real key
        // bindings.
        return hotkey;
    }
    bool performAction(VKLActionType) override
    {
        // Noted even when the answer is false, so a case can show that an action was tried and the
        // key then went on to a later step.
        calls << "action";
        return actionPerformed;
    }
    void deleteImmediately() override { calls << "deleteNow"; }
    void openSelection() override { calls << "open"; }
    void renameSingleSelection() override { calls << "rename"; }
    void toggleQuickLook() override { calls << "quicklook"; }
    bool closePreviewPanel() override
    {
        // Recorded only when a preview was really open; otherwise merely asking would add a word
        // to the Escape cases that have none.
        if (previewShown)
            calls << "closePreview";
        return previewShown;
    }
    void zoom(int step) override { calls << QString("zoom%1").arg(step); }
    void trashSelection() override { calls << "trash"; }
    void goBack() override { calls << "back"; }
    void goForward() override { calls << "forward"; }
    bool windowHandleSaveOrExitFullScreenKey(const platform::KeyEvent&) override
    {
        // Noted whatever the answer, so "window2" in a case's calls shows that the key got as far
        // as this last step.
        calls << "window2";
        return windowLastSay;
    }
    // Points into this object, and is null until a test fills clock; the table's cases run without
    // one.
    VKLTypeAheadClock* typeAhead() override { return clock ? &*clock : nullptr; }

    // The defaults describe a loaded folder with nothing selected, no hotkey and a window that
    // declines, so a case sets only what differs.
    bool windowTakes = false;
    bool editing = false;
    int selected = 0;
    bool normal = true;
    std::optional<VKLActionType> hotkey;
    bool actionPerformed = true;
    bool windowLastSay = false;
    bool previewShown = false;
    std::optional<VKLTypeAheadClock> clock;
    QStringList calls;
};

// One key press, the state it meets, and what must come of it: taken is the value handleKeyDown
// returns, calls the recorded words in order.
struct KeyCase {
    const char* name;
    quint16 code;
    quint64 flags;
    std::function<void(RecordingKeyTarget&)> setUp;
    bool taken;
    QStringList calls;
};

class VKLSpaceKeyStepsTest : public tarnix::test::TarnixTest,
                             public ::testing::WithParamInterface<KeyCase> {};

TEST_P(VKLSpaceKeyStepsTest, RunsTheFirstStepThatTakesTheKey)
{
    RecordingKeyTarget target;
    // Cases that need no special state give {}, and calling an empty std::function would throw.
    if (GetParam().setUp)
        GetParam().setUp(target);
    platform::KeyEvent event;
    event.keyCode = GetParam().code;
    event.modifierFlags = GetParam().flags;
    EXPECT_EQ(VKLSpaceKeySteps::handleKeyDown(event, target), GetParam().taken);
    EXPECT_EQ(target.calls, GetParam().calls);
}

const quint64 cmd = Flag::Command;
const quint64 cmdAlt = Flag::Command | Flag::Option;
const quint64 alt = Flag::Option;
// Captures n by value, since the returned function runs long after this call has ended.
auto selection(int n)
{
    return [n](RecordingKeyTarget& t) { t.selected = n; };
}

// The hotkey cases come out by the action, not the key: Alt+Left bound to GoBack runs that action,
// while Alt+Right with no hotkey falls through to the window. Extra modifiers don't stop a
// built-in key: Down with Command and Option opens as it does with Command alone, and Right with
// Command and Shift still goes forward. Only Shift with ForwardDelete deletes at once; the Command
// combinations move to the trash.
INSTANTIATE_TEST_SUITE_P(
    Keys, VKLSpaceKeyStepsTest,
    ::testing::Values(
        KeyCase{"WindowFirst", Key::Return, 0, [](auto& t) { t.windowTakes = true; }, true, {}},
        KeyCase{"PaneBelow",
                Key::DownArrow,
                alt,
                [](auto& t) { t.hotkey = VKLActionType::FocusPaneDown; },
                true,
                {"focus3"}},
        // Alt+Left is Back, as in the desktop's file managers: no pane is moved by a key alone.
        KeyCase{"ActionOnAltArrowBeforeThePanes",
                Key::LeftArrow,
                alt,
                [](auto& t) { t.hotkey = VKLActionType::GoBack; },
                true,
                {"action"}},
        KeyCase{"AltArrowWithoutAHotkeyMovesNoPane", Key::RightArrow, alt, {}, false, {"window2"}},
        KeyCase{"SwapByItsHotkey",
                Key::LeftArrow,
                cmd | Flag::Shift,
                [](auto& t) { t.hotkey = VKLActionType::SwapPaneLeft; },
                true,
                {"focus0swap"}},
        // Ctrl+Alt with an arrow switches the desktop's workspaces; it moves no pane here.
        KeyCase{"CtrlAltArrowMovesNoPane", Key::DownArrow, cmdAlt, {}, true, {"open"}},
        KeyCase{"PaneSwitchWhileNotLoaded",
                Key::UpArrow,
                cmd | Flag::Shift,
                [](auto& t) {
                    // Moving between panes doesn't depend on the folder being loaded, so this
                    // still gives "focus2".
                    t.normal = false;
                    t.hotkey = VKLActionType::FocusPaneUp;
                },
                true,
                {"focus2"}},
        KeyCase{"CommandDownOpens", Key::DownArrow, cmd, {}, true, {"open"}},
        KeyCase{"DownAloneGoesToTheTable", Key::DownArrow, 0, {}, false, {"window2"}},
        KeyCase{"EscapeEndsRenameFirst",
                Key::Escape,
                0,
                [](auto& t) {
                    // Both are set to show the order: Escape ends the rename and stops there, so
                    // the selected item stays selected.
                    t.editing = true;
                    t.selected = 1;
                },
                true,
                {"endRename"}},
        KeyCase{"EscapeDeselects", Key::Escape, 0, selection(2), true, {"deselect"}},
        // An open preview closes and the selection it shows stays, whatever the setting says.
        KeyCase{"EscapeClosesThePreviewAlone",
                Key::Escape,
                0,
                [](auto& t) {
                    // With a preview open and items selected, one Escape does one thing;
                    // "deselect" must not follow.
                    t.selected = 2;
                    t.previewShown = true;
                },
                true,
                {"closePreview"}},
        KeyCase{"EscapeClosesThePreviewWithTheSettingOff",
                Key::Escape,
                0,
                [](auto& t) {
                    // The setting governs deselecting only, so turning it off must not keep the
                    // preview open.
                    t.previewShown = true;
                    VKLConf::escapeToDeselect().set(false);
                },
                true,
                {"closePreview"}},
        KeyCase{"EscapeWithNothingGoesToTheWindow",
                Key::Escape,
                0,
                [](auto& t) { t.windowLastSay = true; },
                true,
                {"window2"}},
        KeyCase{"EscapeSettingOff",
                Key::Escape,
                0,
                [](auto& t) {
                    // With the setting off the selected item is left alone and Escape goes on to
                    // the window, which declines, so the key isn't taken.
                    t.selected = 1;
                    VKLConf::escapeToDeselect().set(false);
                },
                false,
                {"window2"}},
        KeyCase{"HotkeyBeforeBuiltIn",
                Key::LeftArrow,
                cmd,
                [](auto& t) { t.hotkey = VKLActionType::GoForward; },
                true,
                {"action"}},
        KeyCase{"HotkeyNotPerformedGoesOn",
                Key::LeftArrow,
                cmd,
                [](auto& t) {
                    // An action that isn't performed doesn't use up the key: Command+Left goes on
                    // to its built-in meaning, so "back" follows "action".
                    t.hotkey = VKLActionType::Copy;
                    t.actionPerformed = false;
                },
                true,
                {"action", "back"}},
        KeyCase{"NotLoadedTakesNoBuiltInKey",
                Key::Return,
                0,
                [](auto& t) { t.normal = false; },
                false,
                {"window2"}},
        // Saving and leaving full screen are the window's, whatever the folder's state.
        KeyCase{"NotLoadedStillSaves",
                Key::S,
                cmd,
                [](auto& t) {
                    t.normal = false;
                    // Save never reaches performAction, or "action" would be in the calls; the
                    // window's last step takes the key instead.
                    t.hotkey = VKLActionType::Save;
                    t.windowLastSay = true;
                },
                true,
                {"window2"}},
        // A folder still loading, gone or denied is left by the keys that leave any other.
        KeyCase{"NotLoadedStillGoesBack",
                Key::Delete,
                0,
                [](auto& t) {
                    // GoBack is let through while the folder isn't loaded; Copy, in the case after
                    // this one, is not.
                    t.normal = false;
                    t.hotkey = VKLActionType::GoBack;
                },
                true,
                {"action"}},
        KeyCase{"NotLoadedTakesNoCopy",
                Key::C,
                cmd,
                [](auto& t) {
                    // The hotkey is found but not tried, hence no "action", and the key goes on to
                    // the window.
                    t.normal = false;
                    t.hotkey = VKLActionType::Copy;
                },
                false,
                {"window2"}},
        KeyCase{"ReturnRenames", Key::Return, 0, selection(1), true, {"rename"}},
        KeyCase{"KeypadEnterWithCommand", Key::KeypadEnter, cmd, selection(1), true, {"rename"}},
        KeyCase{"ReturnOpensBySetting",
                Key::Return,
                0,
                [](auto&) { VKLConf::pressEnterKey().set(1); },
                true,
                {"open"}},
        KeyCase{"SpacePreviews", Key::Space, 0, {}, true, {"quicklook"}},
        KeyCase{"ZoomIn", Key::KeypadPlus, cmd, {}, true, {"zoom1"}},
        KeyCase{"ZoomOut", Key::KeypadMinus, cmd, {}, true, {"zoom-1"}},
        KeyCase{"PlusWithoutCommand", Key::KeypadPlus, 0, {}, false, {"window2"}},
        KeyCase{"ForwardDeleteTrashes", Key::ForwardDelete, cmd, {}, true, {"trash"}},
        KeyCase{
            "ShiftForwardDeleteDeletes", Key::ForwardDelete, Flag::Shift, {}, true, {"deleteNow"}},
        KeyCase{"CtrlAltForwardDeleteOnlyTrashes", Key::ForwardDelete, cmdAlt, {}, true, {"trash"}},
        KeyCase{
            "CommandRightGoesForward", Key::RightArrow, cmd | Flag::Shift, {}, true, {"forward"}}),
    [](const auto& info) { return std::string(info.param.name); });

// While a name is being typed a Space belongs to it (the view's type-to-select takes it); once
// the keyboard interval passed, or a key that types nothing came between, Space previews.
TEST(VKLSpaceKeyStepsTypingTest, SpaceJoinsANameBeingTyped)
{
    RecordingKeyTarget target;
    // A pause longer than 500 ms ends the typed name.
    target.clock.emplace(500);
    // Each press carries its own time, so the pauses are exact and the test never has to wait.
    const auto press = [&](quint16 code, const QString& text, quint64 at) {
        platform::KeyEvent event;
        event.keyCode = code;
        event.characters = text;
        event.unshiftedKey = text;
        event.timestampMs = at;
        return VKLSpaceKeySteps::handleKeyDown(event, target);
    };
    // Typed letters are not taken, which leaves them to the view. The Space at 1300 comes 300 ms
    // after the "c" and the one at 2100 comes 400 ms after the "o", so both belong to the name.
    EXPECT_FALSE(press(Key::C, "c", 1000));
    EXPECT_FALSE(press(Key::Space, " ", 1300));
    EXPECT_FALSE(press(Key::O, "o", 1700));
    // This is 1100 ms after the first letter: the pause counts from the latest key, not from the
    // start of the name.
    EXPECT_FALSE(press(Key::Space, " ", 2100));
    EXPECT_FALSE(target.calls.contains("quicklook")) << target.calls.join(',').toStdString();
    // 600 ms after the last key the name is over, so Space previews again.
    EXPECT_TRUE(press(Key::Space, " ", 2700));
    EXPECT_EQ(target.calls.count("quicklook"), 1);
    EXPECT_FALSE(press(Key::C, "c", 5000));
    // The arrow types nothing and ends the name, so the Space at 5200 previews although the "c" is
    // only 200 ms old.
    EXPECT_FALSE(press(Key::DownArrow, {}, 5100));
    EXPECT_TRUE(press(Key::Space, " ", 5200));
    EXPECT_EQ(target.calls.count("quicklook"), 2);
}

} // namespace
