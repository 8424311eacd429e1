#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Text as a person reads it. Positions, counts and searches step over user-perceived
// characters (extended grapheme clusters), so an accent never separates from its letter, and
// two strings are equal when they are canonically equivalent (a precomposed "é" equals "e"
// followed by a combining acute accent). Positions are QString indexes (UTF-16 code units).

// Whether a character starts at `position`; the two ends of the text always count.
bool isCharacterBoundary(const QString& text, qsizetype position);

// The number of user-perceived characters.
qsizetype characterCount(const QString& text);

// The position `offset` characters from the start, or for a negative offset that many
// characters back from the end (-1 is the last character). Clamped to the ends of the text.
qsizetype characterPosition(const QString& text, qsizetype offset);

// The text in its canonical composed form (NFC).
QString canonicalForm(const QString& text);
bool isCanonicallyEqual(const QString& a, const QString& b);
// Canonically equal after simple Unicode case folding.
bool isCaseInsensitivelyEqual(const QString& a, const QString& b);

// Prefix and suffix tests by whole characters, up to canonical equivalence: "e" is no prefix
// of "e" followed by a combining accent.
bool hasCharacterPrefix(const QString& text, const QString& prefix);
bool hasCharacterSuffix(const QString& text, const QString& suffix);
// Whether the first (last) character of the text is exactly `c`.
bool startsWithCharacter(const QString& text, QChar c);
bool endsWithCharacter(const QString& text, QChar c);

// The position of the last occurrence of `c` as a character of its own that lies within
// [from, to) of the text, or -1.
qsizetype lastCharacterIndex(const QString& text, QChar c, qsizetype from, qsizetype to);

// The start of the last character (0 for the empty text).
qsizetype lastCharacterStart(const QString& text);
// The end of the first character (0 for the empty text).
qsizetype firstCharacterEnd(const QString& text);

// The pieces between occurrences of `separator` as a character of its own; empty pieces left out.
QStringList splitAtCharacter(const QString& text, QChar separator);
