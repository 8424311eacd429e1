#include "NamePattern.h"

#include "FileName.h"

#include <QByteArray>
#include <QChar>
#include <QList>

namespace platform {

namespace {

constexpr char32_t kAnyRun = 0xFFFFFFFF;
constexpr char32_t kAnyOne = 0xFFFFFFFE;

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

bool isMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

} // namespace

std::u32string NamePattern::fold(const QString& text)
{
    std::u32string folded;
    folded.reserve(size_t(text.size()));
    if (isAscii(text)) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            folded.push_back(u >= 'A' && u <= 'Z' ? u + 32 : u);
        }
        return folded;
    }
    if (hasLoneSurrogate(text)) {
        // Not a name Unicode can normalise: its code units are compared as they are, folded.
        for (const QChar c : text)
            folded.push_back(c.isSurrogate() ? char32_t(c.unicode())
                                             : QChar::toCaseFolded(char32_t(c.unicode())));
        return folded;
    }
    for (const uint c : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (!isMark(c))
            folded.push_back(QChar::toCaseFolded(c));
    }
    return folded;
}

NamePattern::NamePattern(const QString& pattern)
{
    // The wildcards are taken out before folding so that folding never makes or eats one.
    QString literal;
    auto flush = [&] {
        m_pattern += fold(literal);
        literal.clear();
    };
    for (const QChar c : pattern) {
        if (c == u'*' || c == u'?') {
            flush();
            m_pattern.push_back(c == u'*' ? kAnyRun : kAnyOne);
        } else {
            literal.append(c);
        }
    }
    flush();
}

template <class CharAt> bool NamePattern::walk(size_t length, CharAt at) const
{
    // The usual wildcard walk: on a mismatch, go back to the last star and let it take one
    // character more.
    size_t p = 0, t = 0, star = std::u32string::npos, resume = 0;
    while (t < length) {
        if (p < m_pattern.size() && (m_pattern[p] == kAnyOne || m_pattern[p] == at(t))) {
            ++p;
            ++t;
        } else if (p < m_pattern.size() && m_pattern[p] == kAnyRun) {
            star = p++;
            resume = t;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < m_pattern.size() && m_pattern[p] == kAnyRun)
        ++p;
    return p == m_pattern.size();
}

bool NamePattern::matches(const QString& name) const
{
    return matchesFolded(fold(name));
}

bool NamePattern::matchesNative(const char* bytes, size_t length) const
{
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] >= 0x80)
            return matches(decodeFileName(QByteArray::fromRawData(bytes, qsizetype(length))));
    }
    // An ASCII name folds to its lower case: the bytes are compared as they are read.
    return walk(length, [text](size_t i) {
        const unsigned char byte = text[i];
        return char32_t(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
    });
}

bool NamePattern::matchesFolded(const std::u32string& text) const
{
    return walk(text.size(), [&text](size_t i) { return text[i]; });
}

} // namespace platform
