/*
 * Answers questions about grapheme clusters in UTF-16 text and compares texts after composing
 * them. Counting and stepping take a shortcut when each code unit is a character of its own, and
 * otherwise walk a QTextBoundaryFinder. The search and the split let QString find the code unit
 * first and then ask Boundaries about both of its sides, so a separator that carries a combining
 * mark is passed over. Prefix and suffix tests compose both texts and then check the seam inside
 * the composed one.
 */
#include "StringCharacters.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <optional>

namespace {

// Answers "does a character start here?" for one text. Between two ASCII code units the
// answer is plain (only CR LF stays together); elsewhere the text is analysed once, on the
// first question that needs it.
class Boundaries {
public:
    explicit Boundaries(const QString& text)
        : m_text(text)
    {}

    bool at(qsizetype position)
    {
        if (position <= 0 || position >= m_text.size())
            return true;
        const char16_t before = m_text[position - 1].unicode();
        const char16_t after = m_text[position].unicode();
        if (before < 0x80 && after < 0x80)
            return !(before == u'\r' && after == u'\n');
        if (!m_finder)
            m_finder.emplace(QTextBoundaryFinder::Grapheme, m_text);
        m_finder->setPosition(position);
        return m_finder->isAtBoundary();
    }

private:
    // A reference, not a copy: the text must outlive this object and stay unchanged while it is
    // asked.
    const QString& m_text;
    std::optional<QTextBoundaryFinder> m_finder;
};

// Every code unit is a character of its own.
bool isOneUnitPerCharacter(const QString& text)
{
    for (QChar c : text) {
        // CR is turned away because CR LF forms one character; a lone CR merely takes the slower
        // path.
        if (c.unicode() >= 0x80 || c == u'\r')
            return false;
    }
    return true;
}

} // namespace

bool isCharacterBoundary(const QString& text, qsizetype position)
{
    return Boundaries(text).at(position);
}

qsizetype characterCount(const QString& text)
{
    if (isOneUnitPerCharacter(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

qsizetype characterPosition(const QString& text, qsizetype offset)
{
    if (isOneUnitPerCharacter(text)) {
        // For "abc", -1 gives 3 - 1 = 2, while -5 gives -2, which the clamp raises to 0.
        const qsizetype position = offset >= 0 ? offset : text.size() + offset;
        return std::clamp<qsizetype>(position, 0, text.size());
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    if (offset >= 0) {
        for (qsizetype step = 0; step < offset; ++step) {
            position = finder.toNextBoundary();
            if (position == -1)
                return text.size();
        }
        return position;
    }
    finder.toEnd();
    position = text.size();
    // For "a", "e" and a combining accent (size 3), -1 steps from 3 back to 1, keeping the accent
    // with its letter.
    for (qsizetype step = 0; step < -offset; ++step) {
        position = finder.toPreviousBoundary();
        if (position == -1)
            return 0;
    }
    return position;
}

QString canonicalForm(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool isCanonicallyEqual(const QString& a, const QString& b)
{
    return a == b || canonicalForm(a) == canonicalForm(b);
}

bool isCaseInsensitivelyEqual(const QString& a, const QString& b)
{
    return QString::compare(canonicalForm(a), canonicalForm(b), Qt::CaseInsensitive) == 0;
}

bool hasCharacterPrefix(const QString& text, const QString& prefix)
{
    if (prefix.isEmpty())
        return true;
    const QString t = canonicalForm(text);
    const QString p = canonicalForm(prefix);
    // Composing is not enough: "x" with a combining acute has no single-unit form, so it still
    // starts with "x", and just the boundary test at 1 refuses it.
    return t.startsWith(p) && isCharacterBoundary(t, p.size());
}

bool hasCharacterSuffix(const QString& text, const QString& suffix)
{
    if (suffix.isEmpty())
        return true;
    const QString t = canonicalForm(text);
    const QString s = canonicalForm(suffix);
    return t.endsWith(s) && isCharacterBoundary(t, t.size() - s.size());
}

bool startsWithCharacter(const QString& text, QChar c)
{
    return !text.isEmpty() && text.front() == c && isCharacterBoundary(text, 1);
}

bool endsWithCharacter(const QString& text, QChar c)
{
    return !text.isEmpty() && text.back() == c && isCharacterBoundary(text, text.size() - 1);
}

qsizetype lastCharacterIndex(const QString& text, QChar c, qsizetype from, qsizetype to)
{
    // Leaves early because lastIndexOf would read a start of -1 as the last position and search
    // the whole text.
    if (to - 1 < from || to - 1 < 0)
        return -1;
    Boundaries boundaries(text);
    // After a hit at 0 the search has to end here, since going on from -1 would begin again at the
    // end.
    for (qsizetype i = text.lastIndexOf(c, to - 1); i >= from && i >= 0;
         i = i == 0 ? -1 : text.lastIndexOf(c, i - 1)) {
        if (boundaries.at(i) && boundaries.at(i + 1))
            return i;
    }
    return -1;
}

qsizetype lastCharacterStart(const QString& text)
{
    Boundaries boundaries(text);
    qsizetype position = text.size() - 1;
    // The empty text starts at -1, skips the loop and is raised to 0 below.
    while (position > 0 && !boundaries.at(position))
        --position;
    return std::max<qsizetype>(position, 0);
}

qsizetype firstCharacterEnd(const QString& text)
{
    Boundaries boundaries(text);
    qsizetype position = std::min<qsizetype>(1, text.size());
    while (position < text.size() && !boundaries.at(position))
        ++position;
    return position;
}

QStringList splitAtCharacter(const QString& text, QChar separator)
{
    QStringList pieces;
    Boundaries boundaries(text);
    qsizetype pieceStart = 0;
    for (qsizetype i = text.indexOf(separator); i != -1; i = text.indexOf(separator, i + 1)) {
        // pieceStart stays put, so a separator with a mark attached remains part of the current
        // piece.
        if (!boundaries.at(i) || !boundaries.at(i + 1))
            continue;
        // For "a//b/" the second slash finds i equal to pieceStart (2) and adds nothing, which
        // leaves "a" and "b".
        if (i > pieceStart)
            pieces << text.mid(pieceStart, i - pieceStart);
        pieceStart = i + 1;
    }
    if (pieceStart < text.size())
        pieces << text.mid(pieceStart);
    return pieces;
}
