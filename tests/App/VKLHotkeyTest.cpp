/*
 * Checks how hotkey text becomes a key plus modifier bits and how it is shown again. Each table
 * row runs through normalizeHotkeyText, the constructor and displayString; the plain tests cover
 * equality and the round trip from display text to hotkey.
 */
#include "App/VKLHotkey.h"

#include "Platform/Runtime/KeyEvent.h"
#include "Support/TarnixTest.h"

#include <ostream>

namespace {

using namespace platform::ModifierFlag;

struct HotkeyCase {
    const char* text;
    const char* normalized;
    const char* key;
    quint64 modifier;
    const char* display;
};

// GoogleTest finds this overload by argument type and names a failing case by its text instead of
// dumping the struct's bytes.
void PrintTo(const HotkeyCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class VKLHotkeyTextTest : public ::testing::TestWithParam<HotkeyCase> {};

TEST_P(VKLHotkeyTextTest, ParsesAndDisplays)
{
    const HotkeyCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(normalizeHotkeyText(text), QString::fromUtf8(c.normalized));
    const VKLHotkey hotkey(text);
    EXPECT_EQ(hotkey.key, QString::fromUtf8(c.key));
    EXPECT_EQ(hotkey.modifier, c.modifier);
    EXPECT_EQ(hotkey.displayString(), QString::fromUtf8(c.display));
}

// Normalizing keeps the modifiers as typed, while display puts them in a fixed order:
// "CMD+Shift+A" becomes ⌘⇧A but shows as ⇧⌘A. Of several characters the last is the key, so ⌘AB
// gives B and F21, past the last function key F20, gives 1. An unknown piece between plus signs is
// dropped: "alt+x" is a bare X, and "cmd+space" leaves ⌘ with an empty key.
INSTANTIATE_TEST_SUITE_P(
    Texts, VKLHotkeyTextTest,
    ::testing::Values(
        HotkeyCase{"cmd+c", "⌘C", "C", Command, "⌘C"},
        HotkeyCase{"ctrl+option+cmd+1", "⌃⌥⌘1", "1", Control | Option | Command, "⌥⌃⌘1"},
        HotkeyCase{"shift+cmd+.", "⇧⌘.", ".", Shift | Command, "⇧⌘."},
        HotkeyCase{"cmd+⌫", "⌘⌫", "⌫", Command, "⌘⌫"},
        HotkeyCase{" Shift + CMD + n ", "⇧⌘N", "N", Shift | Command, "⇧⌘N"},
        HotkeyCase{"CMD+Shift+A", "⌘⇧A", "A", Shift | Command, "⇧⌘A"},
        HotkeyCase{"⇧⌘a", "⇧⌘A", "A", Shift | Command, "⇧⌘A"},
        HotkeyCase{"⌘⇧n", "⌘⇧N", "N", Shift | Command, "⇧⌘N"},
        HotkeyCase{"cmd+space", "⌘", "", Command, "⌘"}, HotkeyCase{"cmd++", "⌘", "", Command, "⌘"},
        HotkeyCase{"⌘+", "⌘", "", Command, "⌘"}, HotkeyCase{"alt+x", "X", "X", 0, "X"},
        HotkeyCase{"⌘AB", "⌘AB", "B", Command, "⌘B"},
        // The function keys are the one key written with more than one character.
        HotkeyCase{"f5", "F5", "F5", 0, "F5"}, HotkeyCase{"cmd+f5", "⌘F5", "F5", Command, "⌘F5"},
        HotkeyCase{"⇧F12", "⇧F12", "F12", Shift, "⇧F12"}, HotkeyCase{"F21", "F21", "1", 0, "1"},
        HotkeyCase{"⌘FF", "⌘FF", "F", Command, "⌘F"},
        HotkeyCase{"cmd+f10", "⌘F10", "F10", Command, "⌘F10"},
        HotkeyCase{"cmd+F20", "⌘F20", "F20", Command, "⌘F20"},
        // Not function keys: no key of that name, so the piece is dropped.
        HotkeyCase{"cmd+F0", "⌘", "", Command, "⌘"}, HotkeyCase{"cmd+F05", "⌘", "", Command, "⌘"},
        HotkeyCase{"cmd+F1x", "⌘", "", Command, "⌘"}, HotkeyCase{"cmd+F-1", "⌘", "", Command, "⌘"},
        HotkeyCase{"control+command+f", "⌃⌘F", "F", Control | Command, "⌃⌘F"},
        HotkeyCase{"", "", "", 0, ""}));

TEST(VKLHotkeyTest, EqualityIsExactOnKeyAndModifiers)
{
    EXPECT_EQ(VKLHotkey(QStringLiteral("CMD+Shift+A")), VKLHotkey(QStringLiteral("⇧⌘a")));
    EXPECT_NE(VKLHotkey(QStringLiteral("cmd+a")), VKLHotkey(QStringLiteral("shift+cmd+a")));
    VKLHotkey lower;
    // Setting the field directly skips the constructor's upper-casing, so "a" stays different from
    // "A".
    lower.key = QStringLiteral("a");
    lower.modifier = Command;
    EXPECT_NE(lower, VKLHotkey(QStringLiteral("cmd+a")));
}

TEST(VKLHotkeyTest, DisplayStringParsesBackToTheSameHotkey)
{
    // The first text displays as ⌥⌃⌘7, in another order than it was written, and must still parse
    // to the same modifier bits.
    for (const char* text : {"ctrl+option+cmd+7", "shift+cmd+.", "option+cmd+⌫", "cmd+/"}) {
        const VKLHotkey hotkey(QString::fromUtf8(text));
        EXPECT_EQ(VKLHotkey(hotkey.displayString()), hotkey) << text;
    }
}

} // namespace
