/*
 * Translates between key codes and the characters or function-key numbers behind them, and spells
 * a key event out as shortcut text. The lookups scan small constant tables and keep no state, so
 * they can be called in any order and from any thread. The shortcut text draws on the same
 * function-key table first, then on the symbols, and falls back to the event's own character.
 */
#include "KeyCodes.h"

#include "KeyEvent.h"

#include <array>
#include <utility>

namespace platform {

namespace {

struct CharacterKey {
    char16_t character;
    quint16 code;
};

// Letters must stay lower case here: the lookup lowers its input first, so an upper-case entry
// would never match.
constexpr std::array<CharacterKey, 47> mainKeys{{
    {u'a', 0},  {u's', 1},  {u'd', 2},   {u'f', 3},  {u'h', 4},  {u'g', 5},   {u'z', 6},
    {u'x', 7},  {u'c', 8},  {u'v', 9},   {u'b', 11}, {u'q', 12}, {u'w', 13},  {u'e', 14},
    {u'r', 15}, {u'y', 16}, {u't', 17},  {u'1', 18}, {u'2', 19}, {u'3', 20},  {u'4', 21},
    {u'6', 22}, {u'5', 23}, {u'=', 24},  {u'9', 25}, {u'7', 26}, {u'-', 27},  {u'8', 28},
    {u'0', 29}, {u']', 30}, {u'o', 31},  {u'u', 32}, {u'[', 33}, {u'i', 34},  {u'p', 35},
    {u'l', 37}, {u'j', 38}, {u'\'', 39}, {u'k', 40}, {u';', 41}, {u'\\', 42}, {u',', 43},
    {u'/', 44}, {u'n', 45}, {u'm', 46},  {u'.', 47}, {u'`', 50},
}};

// Kept apart from the main keys because the same character has another code here: '1' is 83 on the
// keypad but 18 on the main block.
constexpr std::array<CharacterKey, 16> keypadKeys{{
    {u'.', 65},
    {u'*', 67},
    {u'+', 69},
    {u'/', 75},
    {u'-', 78},
    {u'=', 81},
    {u'0', 82},
    {u'1', 83},
    {u'2', 84},
    {u'3', 85},
    {u'4', 86},
    {u'5', 87},
    {u'6', 88},
    {u'7', 89},
    {u'8', 91},
    {u'9', 92},
}};

// F1 to F20 in order.
constexpr std::array<quint16, 20> functionKeys{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                               103, 111, 105, 107, 113, 106, 64, 79,  80,  90};

// Keys that type no character of their own are written with a symbol.
constexpr std::array<std::pair<quint16, char16_t>, 16> keySymbols{{
    {KeyCode::Return, u'↩'},
    {KeyCode::Tab, u'⇥'},
    {KeyCode::Space, u'␣'},
    {KeyCode::Delete, u'⌫'},
    {KeyCode::Escape, u'⎋'},
    {KeyCode::KeypadClear, u'⌧'},
    {KeyCode::KeypadEnter, u'⌅'},
    {KeyCode::Home, u'↖'},
    {KeyCode::PageUp, u'⇞'},
    {KeyCode::ForwardDelete, u'⌦'},
    {KeyCode::End, u'↘'},
    {KeyCode::PageDown, u'⇟'},
    {KeyCode::LeftArrow, u'←'},
    {KeyCode::RightArrow, u'→'},
    {KeyCode::DownArrow, u'↓'},
    {KeyCode::UpArrow, u'↑'},
}};

} // namespace

quint16 keyCodeForCharacter(QChar character, bool keypad)
{
    const char16_t wanted = character.toLower().unicode();
    const auto find = [wanted](const auto& table) {
        for (const CharacterKey& key : table) {
            if (key.character == wanted)
                return key.code;
        }
        return KeyCode::Unknown;
    };
    return keypad ? find(keypadKeys) : find(mainKeys);
}

quint16 keyCodeForFunctionKey(int number)
{
    // Checked before indexing: 0 or 21 would read outside the table.
    if (number < 1 || number > int(functionKeys.size()))
        return KeyCode::Unknown;
    // Numbers start at 1 and the table at 0, so 5 reads element 4, which is 96.
    return functionKeys[number - 1];
}

int functionKeyNumber(quint16 code)
{
    for (std::size_t i = 0; i < functionKeys.size(); ++i) {
        if (functionKeys[i] == code)
            return int(i) + 1;
    }
    // Free to mean "none", since the numbers start at 1.
    return 0;
}

bool isFunctionKeyCode(quint16 code)
{
    return functionKeyNumber(code) != 0;
}

std::optional<QString> shortcutDescription(const KeyEvent& event)
{
    QString key;
    if (const int number = functionKeyNumber(event.keyCode))
        key = QLatin1Char('F') + QString::number(number);
    // No code is in both this table and the function keys', so a symbol never replaces a name set
    // above.
    for (const auto& [code, symbol] : keySymbols) {
        if (code == event.keyCode)
            key = QChar(symbol);
    }
    if (key.isEmpty()) {
        // The typed character, which a function key has none of.
        const QString typed = event.unshiftedKey;
        // The emptiness test must come first, as at(0) needs a character. A lone modifier or a
        // control character ends here without a description.
        if (typed.isEmpty() || !typed.at(0).isPrint() || typed.at(0).isSpace())
            return std::nullopt;
        key = typed.toUpper();
    }
    QString text;
    // The order of this array is the order of the glyphs in the text: flags 0x120000 (Shift and
    // Command) with the key "a" give "⇧⌘A". Other bits, such as Caps Lock, add nothing.
    const std::array<std::pair<quint64, QChar>, 4> glyphs{{
        {ModifierFlag::Control, QChar(0x2303)},
        {ModifierFlag::Option, QChar(0x2325)},
        {ModifierFlag::Shift, QChar(0x21E7)},
        {ModifierFlag::Command, QChar(0x2318)},
    }};
    for (const auto& [flag, glyph] : glyphs) {
        if (event.modifierFlags & flag)
            text += glyph;
    }
    return text + key;
}

} // namespace platform
