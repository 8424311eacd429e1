/*
 * Builds a neutral key event in two steps. Keys with a name get their code from a table or the
 * function-key range; for the rest the unshifted character is found first, and the code is derived
 * from it. That character comes from the X11 keysym where there is one, otherwise from Qt's key
 * value read as on a US keyboard.
 */
#include "VKLKeyEventAdapter.h"

#include "Platform/Runtime/KeyCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>
#include <chrono>
#include <utility>

#if defined(TARNIX_HAVE_XCB_KEYSYMS) && defined(QT_FEATURE_xcb) && QT_FEATURE_xcb == 1
#include <xcb/xcb_keysyms.h>
#define TARNIX_KEYSYMS_FROM_X11 1
#endif

namespace {

using namespace platform;

// Qt reports Shift+Tab as Backtab, so both lead to Tab. The code called Delete belongs to
// Backspace; Qt's Delete key is ForwardDelete.
constexpr std::array<std::pair<int, quint16>, 18> namedKeys{{
    {Qt::Key_Return, KeyCode::Return},
    {Qt::Key_Enter, KeyCode::KeypadEnter},
    {Qt::Key_Tab, KeyCode::Tab},
    {Qt::Key_Backtab, KeyCode::Tab},
    {Qt::Key_Space, KeyCode::Space},
    {Qt::Key_Backspace, KeyCode::Delete},
    {Qt::Key_Escape, KeyCode::Escape},
    {Qt::Key_Clear, KeyCode::KeypadClear},
    {Qt::Key_Help, KeyCode::Help},
    {Qt::Key_Home, KeyCode::Home},
    {Qt::Key_PageUp, KeyCode::PageUp},
    {Qt::Key_Delete, KeyCode::ForwardDelete},
    {Qt::Key_End, KeyCode::End},
    {Qt::Key_PageDown, KeyCode::PageDown},
    {Qt::Key_Left, KeyCode::LeftArrow},
    {Qt::Key_Right, KeyCode::RightArrow},
    {Qt::Key_Down, KeyCode::DownArrow},
    {Qt::Key_Up, KeyCode::UpArrow},
}};

// US keyboard: the character each shifted symbol is typed on.
constexpr char16_t shiftedSymbols[] = u"~!@#$%^&*()_+{}|:\"<>?";
// Runs parallel to the string above, 21 characters each: ">" at index 19 there is "." at index 19
// here. A change to one needs the same change in the other.
constexpr char16_t unshiftedSymbols[] = u"`1234567890-=[]\\;',./";

#ifdef TARNIX_KEYSYMS_FROM_X11
// The first keysym of the key, asked afresh each time so a layout switch is seen at once.
quint32 levelZeroKeysym(quint32 keycode)
{
    if (keycode == 0 || !qGuiApp)
        return 0;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return 0;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(x11->connection());
    if (!symbols)
        return 0;
    // Column 0 is the key without shift. The symbol table belongs to the caller and is freed here;
    // the keysym is a plain number and outlasts it.
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(keycode), 0);
    xcb_key_symbols_free(symbols);
    return keysym;
}
#endif

} // namespace

namespace {

// Events made by the program itself carry no time stamp.
quint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

platform::KeyEvent VKLKeyEventAdapter::keyEvent(const QKeyEvent& event)
{
    platform::KeyEvent result;
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    result.modifierFlags = modifierFlags(event.modifiers());
    result.characters = event.text();
    result.isRepeat = event.isAutoRepeat();
    result.timestampMs = event.timestamp() ? quint64(event.timestamp()) : steadyMilliseconds();
    result.keyCode = keyCodeOfNamedKey(event.key(), keypad);
    // Space is the one named key that gets an unshifted character; the others leave it empty.
    if (result.keyCode == KeyCode::Space)
        result.unshiftedKey = QStringLiteral(" ");
    else if (result.keyCode == KeyCode::Unknown)
        result.unshiftedKey = unshiftedKey(event);
    // Second chance for keys without a name: a key whose unshifted character is "." gets the code
    // of ".". Without a character the code stays Unknown.
    if (result.keyCode == KeyCode::Unknown && !result.unshiftedKey.isEmpty())
        result.keyCode = keyCodeForCharacter(result.unshiftedKey.at(0), keypad);
    return result;
}

quint64 VKLKeyEventAdapter::modifierFlags(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    const std::array<std::pair<Qt::KeyboardModifier, quint64>, 5> table{{
        {Qt::ShiftModifier, ModifierFlag::Shift},
        {Qt::ControlModifier, ModifierFlag::Command},
        {Qt::AltModifier, ModifierFlag::Option},
        {Qt::MetaModifier, ModifierFlag::Control},
        {Qt::KeypadModifier, ModifierFlag::NumericPad},
    }};
    for (const auto& [modifier, flag] : table) {
        if (modifiers.testFlag(modifier))
            flags |= flag;
    }
    return flags;
}

quint16 VKLKeyEventAdapter::keyCodeOfNamedKey(int qtKey, bool keypad)
{
    // Qt numbers the function keys in sequence, so F5 gives 4 + 1 = 5. Keys above F20 fall through
    // and end as Unknown.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F20)
        return keyCodeForFunctionKey(qtKey - Qt::Key_F1 + 1);
    // Has to come before the table, where Return would match as the main key.
    if (qtKey == Qt::Key_Return && keypad)
        return KeyCode::KeypadEnter;
    for (const auto& [key, code] : namedKeys) {
        if (key == qtKey)
            return code;
    }
    return KeyCode::Unknown;
}

QString VKLKeyEventAdapter::unshiftedKey(const QKeyEvent& event)
{
    // The keypad's first keysyms are its navigation keys; its typed character is the key.
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
#ifdef TARNIX_KEYSYMS_FROM_X11
    // Only on the xcb platform is the native scan code an X keycode. A keysym without a character
    // falls through to Qt's key value.
    if (!keypad && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QString text = textOfKeysym(levelZeroKeysym(event.nativeScanCode()));
        if (!text.isEmpty())
            return text;
    }
#endif
    // Returned as it is, because unshiftedText() would take the keypad's "+" for a shifted "=" and
    // its "*" for a shifted "8".
    if (keypad && event.key() > 0x20 && event.key() <= 0x7e)
        return QString(QChar(char16_t(event.key())));
    return unshiftedText(event.key());
}

QString VKLKeyEventAdapter::textOfKeysym(quint32 keysym)
{
    // In these two ranges the keysym equals the Latin-1 character: 0x61 is "a".
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return QString(QChar(char16_t(keysym)));
    // Unicode keysyms are the code point plus 0x01000000, so 0x010020ac gives 0x20ac, the euro
    // sign.
    if (keysym >= 0x01000100 && keysym <= 0x0110ffff) {
        const char32_t code = keysym - 0x01000000;
        return QString::fromUcs4(&code, 1);
    }
    return {};
}

QString VKLKeyEventAdapter::unshiftedText(int qtKey)
{
    // Qt names letter keys by their capitals, with or without shift; Key_C is 2 past Key_A and
    // gives "c".
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return QString(QChar(char16_t(u'a' + (qtKey - Qt::Key_A))));
    // From 0x01000000 on Qt numbers keys that are no characters, such as Escape; the two lower
    // gaps are control characters.
    if (qtKey < 0x20 || qtKey >= 0x01000000 || (qtKey > 0x7e && qtKey < 0xa0))
        return {};
    for (std::size_t i = 0; shiftedSymbols[i]; ++i) {
        if (shiftedSymbols[i] == qtKey)
            return QString(QChar(unshiftedSymbols[i]));
    }
    // For what remains the key value is the code point itself. Digits stay as they are, and a
    // capital such as "Ä" becomes "ä".
    const char32_t code = char32_t(qtKey);
    return QString::fromUcs4(&code, 1).toLower();
}
