/*
 * Tests the translation of Qt key events into the platform-neutral `KeyEvent`. A table feeds in Qt
 * keys, modifiers and text, and checks the key code, flags, unshifted character and printed
 * shortcut that come out. Two further tests cover the characters of X keysyms and the whole way
 * from a Qt event through the adapter to an action of the shared hotkey manager.
 */
#include "UI/Basic/VKLKeyEventAdapter.h"

#include "App/VKLHotkeyManager.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Support/TarnixTest.h"

#include <QKeyEvent>
#include <ostream>

namespace {

using namespace platform;
using namespace platform::ModifierFlag;

// The first three fields build the Qt event; the others are what the adapter and
// `shortcutDescription` must make of it. `text` serves both ways, as it must pass through
// unchanged.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    quint16 code;
    quint64 flags;
    const char* unshifted;
    const char* description; // nullptr: none
};

// GoogleTest finds this function by its name and parameter types and uses it to print a failing
// case, instead of dumping the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << "key 0x" << std::hex << c.qtKey << " modifiers 0x" << c.modifiers.toInt();
}

class VKLKeyEventAdapterTableTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VKLKeyEventAdapterTableTest, MakesTheNeutralEvent)
{
    const KeyCase& c = GetParam();
    const QKeyEvent qtEvent(QEvent::KeyPress, c.qtKey, c.modifiers, QString::fromUtf8(c.text));
    const KeyEvent event = VKLKeyEventAdapter::keyEvent(qtEvent);
    EXPECT_EQ(event.keyCode, c.code);
    EXPECT_EQ(event.modifierFlags, c.flags);
    EXPECT_EQ(event.unshiftedKey, QString::fromUtf8(c.unshifted));
    EXPECT_EQ(event.characters, QString::fromUtf8(c.text));
    // The description is made from the neutral event alone, so a wrong code, flag or unshifted key
    // tends to show up here too.
    const auto description = shortcutDescription(event);
    if (c.description)
        EXPECT_EQ(description, QString::fromUtf8(c.description));
    else
        EXPECT_FALSE(description.has_value());
}

// Short names for the Qt side of the table. `ShiftKey` is not called `Shift` because that name
// already comes from `ModifierFlag`, where it means the neutral flag.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto ShiftKey = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Meta = Qt::MetaModifier;
constexpr auto Keypad = Qt::KeypadModifier;
constexpr auto NoKeys = Qt::NoModifier;

// Qt's Ctrl becomes Command, Alt becomes Option and Meta becomes Control. For Shift+Ctrl+">" the
// code is that of the period key, the unshifted key is "." and the shortcut reads "⇧⌘.". Keypad
// keys carry the `NumericPad` flag, which has no symbol of its own: keypad minus is just "-".
// Shift pressed alone gives no flags and no description, while "ä" has no known code yet is still
// described, by its capital letter.
INSTANTIATE_TEST_SUITE_P(
    Keys, VKLKeyEventAdapterTableTest,
    ::testing::Values(
        KeyCase{Qt::Key_Greater, ShiftKey | Ctrl, ">", KeyCode::Period, Shift | Command, ".",
                "⇧⌘."},
        KeyCase{Qt::Key_C, Ctrl, "\x03", KeyCode::C, Command, "c", "⌘C"},
        KeyCase{Qt::Key_A, ShiftKey, "A", KeyCode::A, Shift, "a", "⇧A"},
        KeyCase{Qt::Key_Exclam, ShiftKey, "!", KeyCode::Digit1, Shift, "1", "⇧1"},
        KeyCase{Qt::Key_1, Meta | Alt | Ctrl, "1", KeyCode::Digit1, Control | Option | Command, "1",
                "⌃⌥⌘1"},
        KeyCase{Qt::Key_Question, ShiftKey, "?", 44, Shift, "/", "⇧/"},
        KeyCase{Qt::Key_Backspace, Ctrl, "", KeyCode::Delete, Command, "", "⌘⌫"},
        KeyCase{Qt::Key_Backspace, Ctrl | Alt, "", KeyCode::Delete, Command | Option, "", "⌥⌘⌫"},
        KeyCase{Qt::Key_Delete, NoKeys, "", KeyCode::ForwardDelete, 0, "", "⌦"},
        KeyCase{Qt::Key_Up, Ctrl, "", KeyCode::UpArrow, Command, "", "⌘↑"},
        KeyCase{Qt::Key_Down, Ctrl | Alt | Meta, "", KeyCode::DownArrow, Command | Option | Control,
                "", "⌃⌥⌘↓"},
        KeyCase{Qt::Key_Return, NoKeys, "\r", KeyCode::Return, 0, "", "↩"},
        KeyCase{Qt::Key_Enter, Keypad, "\r", KeyCode::KeypadEnter, NumericPad, "", "⌅"},
        KeyCase{Qt::Key_Plus, Keypad | Ctrl, "+", KeyCode::KeypadPlus, NumericPad | Command, "+",
                "⌘+"},
        KeyCase{Qt::Key_Minus, Keypad, "-", KeyCode::KeypadMinus, NumericPad, "-", "-"},
        KeyCase{Qt::Key_Escape, NoKeys, "\x1b", KeyCode::Escape, 0, "", "⎋"},
        KeyCase{Qt::Key_Space, NoKeys, " ", KeyCode::Space, 0, " ", "␣"},
        KeyCase{Qt::Key_Backtab, ShiftKey, "", KeyCode::Tab, Shift, "", "⇧⇥"},
        KeyCase{Qt::Key_F5, Ctrl, "", KeyCode::F5, Command, "", "⌘F5"},
        KeyCase{Qt::Key_F12, NoKeys, "", keyCodeForFunctionKey(12), 0, "", "F12"},
        KeyCase{Qt::Key_Shift, ShiftKey, "", KeyCode::Unknown, 0, "", nullptr},
        KeyCase{Qt::Key_Adiaeresis, NoKeys, "ä", KeyCode::Unknown, 0, "ä", "Ä"}));

// Latin-1 keysyms equal their character codes, so 0xe4 is "ä". Others are the Unicode code point
// plus 0x1000000: 0x10003b1 gives U+03B1, and 0x101f600 gives U+1F600, which needs two UTF-16
// units in a QString. Keys without a printable character, and zero, give an empty string.
TEST(VKLKeyEventAdapterTest, KeysymsGiveTheirCharacters)
{
    EXPECT_EQ(VKLKeyEventAdapter::textOfKeysym(0x2e), QStringLiteral("."));
    EXPECT_EQ(VKLKeyEventAdapter::textOfKeysym(0x61), QStringLiteral("a"));
    EXPECT_EQ(VKLKeyEventAdapter::textOfKeysym(0xe4), QStringLiteral("ä"));
    EXPECT_EQ(VKLKeyEventAdapter::textOfKeysym(0x10003b1), QStringLiteral("α"));
    EXPECT_EQ(VKLKeyEventAdapter::textOfKeysym(0x101f600), QStringLiteral("😀"));
    EXPECT_TRUE(VKLKeyEventAdapter::textOfKeysym(0xff0d).isEmpty()); // Return
    EXPECT_TRUE(VKLKeyEventAdapter::textOfKeysym(0).isEmpty());
}

class VKLKeyEventAdapterHotkeyTest : public tarnix::test::TarnixTest {};

// A hotkey has to be found although Shift changes the key Qt reports: Shift+Ctrl+Period arrives as
// `Key_Greater` with the text ">".
TEST_F(VKLKeyEventAdapterHotkeyTest, ShiftedKeysMatchTheirHotkeys)
{
    // The manager is shared by the process, so the actions expected below are the bindings it
    // holds at that moment.
    auto& manager = VKLHotkeyManager::shared();
    const auto action = [&](int key, Qt::KeyboardModifiers modifiers, const char* text) {
        return manager.action(VKLKeyEventAdapter::keyEvent(
            QKeyEvent(QEvent::KeyPress, key, modifiers, QString::fromUtf8(text))));
    };
    EXPECT_EQ(action(Qt::Key_Greater, ShiftKey | Ctrl, ">"), VKLActionType::HiddenFiles);
    EXPECT_EQ(action(Qt::Key_Equal, Ctrl, "="), VKLActionType::ZoomIn);
    EXPECT_EQ(action(Qt::Key_Z, ShiftKey | Ctrl, "Z"), VKLActionType::Redo);
    EXPECT_EQ(action(Qt::Key_7, Alt | Ctrl, "7"), VKLActionType::SortByTags);
    // The same key without Ctrl must not match, so modifiers are compared as well as the key.
    EXPECT_FALSE(action(Qt::Key_Greater, ShiftKey, ">").has_value());
}

} // namespace
