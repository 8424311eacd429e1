#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

struct KeyEvent;

// Key codes: the place of a key on a US keyboard, as the program's key bindings name them.
namespace KeyCode {
inline constexpr quint16 Unknown = 0xFFFF;
inline constexpr quint16 A = 0;
inline constexpr quint16 S = 1;
inline constexpr quint16 F = 3;
inline constexpr quint16 C = 8;
inline constexpr quint16 V = 9;
inline constexpr quint16 W = 13;
inline constexpr quint16 R = 15;
inline constexpr quint16 Digit1 = 18;
inline constexpr quint16 Digit0 = 29;
inline constexpr quint16 O = 31;
inline constexpr quint16 Return = 36;
inline constexpr quint16 Period = 47;
inline constexpr quint16 Tab = 48;
inline constexpr quint16 Space = 49;
inline constexpr quint16 Delete = 51;
inline constexpr quint16 Escape = 53;
inline constexpr quint16 KeypadDecimal = 65;
inline constexpr quint16 KeypadPlus = 69;
inline constexpr quint16 KeypadClear = 71;
inline constexpr quint16 KeypadEnter = 76;
inline constexpr quint16 KeypadMinus = 78;
inline constexpr quint16 F5 = 96;
inline constexpr quint16 F1 = 122;
inline constexpr quint16 Help = 114;
inline constexpr quint16 Home = 115;
inline constexpr quint16 PageUp = 116;
inline constexpr quint16 ForwardDelete = 117;
inline constexpr quint16 End = 119;
inline constexpr quint16 PageDown = 121;
inline constexpr quint16 LeftArrow = 123;
inline constexpr quint16 RightArrow = 124;
inline constexpr quint16 DownArrow = 125;
inline constexpr quint16 UpArrow = 126;
} // namespace KeyCode

// The code of the key that types `character` without modifiers on a US keyboard (a lower-case
// letter, a digit or punctuation), on the keypad when `keypad`; Unknown for any other.
quint16 keyCodeForCharacter(QChar character, bool keypad);

// The code of a function key F1 to F20, else Unknown.
quint16 keyCodeForFunctionKey(int number);

// True for the codes of the function keys F1 to F20.
bool isFunctionKeyCode(quint16 code);
// The number (1 to 20) of a function key's code, else 0.
int functionKeyNumber(quint16 code);

// How a shortcut recorder writes the pressed keys: the held modifiers as ⌃⌥⇧⌘ in this order,
// then the key (its upper-case character, a symbol such as "⌫" or "↑" for a key that types
// none, or a function key's name "F1" to "F20"). None when the event names no such key (a lone
// modifier).
std::optional<QString> shortcutDescription(const KeyEvent& event);

} // namespace platform
