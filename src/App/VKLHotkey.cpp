/*
 * Reads hotkey texts into a key plus modifier bits and writes them back in one fixed form. The
 * constructor first normalizes the text to glyphs, then walks its characters, collecting modifier
 * glyphs as bits and the rest as the key. Since parsing ignores the order of the glyphs, two
 * spellings of one hotkey compare equal.
 */
#include "VKLHotkey.h"

#include "Extension/StringCharacters.h"
#include "Platform/Runtime/KeyEvent.h"

#include <QHash>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <array>
#include <utility>

namespace {

const QHash<QString, QString>& modifierNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("cmd"), QStringLiteral("⌘")},
        {QStringLiteral("command"), QStringLiteral("⌘")},
        {QStringLiteral("shift"), QStringLiteral("⇧")},
        {QStringLiteral("option"), QStringLiteral("⌥")},
        {QStringLiteral("ctrl"), QStringLiteral("⌃")},
        {QStringLiteral("control"), QStringLiteral("⌃")},
    };
    return names;
}

// In the order the display string writes them.
const std::array<std::pair<quint64, QString>, 4>& modifierGlyphs()
{
    static const std::array<std::pair<quint64, QString>, 4> glyphs{{
        {platform::ModifierFlag::Shift, QStringLiteral("⇧")},
        {platform::ModifierFlag::Option, QStringLiteral("⌥")},
        {platform::ModifierFlag::Control, QStringLiteral("⌃")},
        {platform::ModifierFlag::Command, QStringLiteral("⌘")},
    }};
    return glyphs;
}

// The text split into user-perceived characters.
QStringList characters(const QString& text)
{
    // Splitting by grapheme keeps a surrogate pair or a letter with combining marks in one piece,
    // which a walk over QChars would cut.
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        result.append(text.mid(start, finder.position() - start));
        start = finder.position();
    }
    return result;
}

// "F1" to "F20": the function keys, the only key names longer than one character. Read by
// hand: a regular expression here is compiled on the start's main thread, as the first window's
// hotkeys are read.
bool isFunctionKeyName(const QString& text)
{
    // The test for a leading zero refuses "F0" and "F05" before any digit is read.
    if (text.size() < 2 || text.size() > 3 || text.front().toUpper() != u'F' || text[1] == u'0')
        return false;
    int number = 0;
    for (const QChar digit : QStringView(text).mid(1)) {
        if (digit < u'0' || digit > u'9')
            return false;
        number = number * 10 + (digit.unicode() - u'0');
    }
    // "F20" gives 2 * 10 + 0 = 20 and passes; "F21" gives 21 and does not.
    return number <= 20;
}

// Single characters and function keys pass in upper case; anything else must be a modifier name.
// An unknown name yields an empty string from value() and so vanishes from the result.
QString normalizedPiece(const QString& piece)
{
    const QString trimmed = piece.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (characterCount(trimmed) == 1 || isFunctionKeyName(trimmed))
        return trimmed.toUpper();
    return modifierNames().value(trimmed.toLower());
}

} // namespace

QString normalizeHotkeyText(const QString& text)
{
    // Without a plus the text counts as glyph form already, so modifier words are not translated
    // here. With one, "shift+cmd+." becomes "⇧⌘.".
    if (!text.contains(QLatin1Char('+')))
        return text.toUpper();
    QString result;
    for (const QString& piece : text.split(QLatin1Char('+'), Qt::SkipEmptyParts))
        result += normalizedPiece(piece);
    return result;
}

VKLHotkey::VKLHotkey(const QString& text)
{
    QString rest;
    for (const QString& character : characters(normalizeHotkeyText(text))) {
        bool isModifier = false;
        for (const auto& [flag, glyph] : modifierGlyphs()) {
            if (character == glyph) {
                modifier |= flag;
                isModifier = true;
            }
        }
        // Each plain character overwrites key, so the last one stays, while rest gathers them all.
        if (!isModifier) {
            key = character.toUpper();
            rest += key;
        }
    }
    // For "⌘F12" the loop leaves key as "2" and rest as "F12"; the whole name is put back here.
    if (isFunctionKeyName(rest))
        key = rest;
}

QString VKLHotkey::displayString() const
{
    QString text;
    for (const auto& [flag, glyph] : modifierGlyphs()) {
        // The order of the glyph table decides, not that of the parsed text: "⌘⇧N" is written
        // "⇧⌘N".
        if (modifier & flag)
            text += glyph;
    }
    return text + key;
}

bool VKLHotkey::suitsWholeDesktop() const
{
    using namespace platform::ModifierFlag;
    if (key.isEmpty())
        return false;
    // Only the function keys have names longer than one character.
    return (modifier & (Command | Option | Control)) != 0 || key.size() > 1;
}
