#include "Collation.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <memory>
#include <unicode/ucol.h>

namespace platform {

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// Case ignored (secondary strength: accents still count), digits by value, punctuation kept,
// text normalised first.
Collator openCollator()
{
    QLocale locale;
    // The C locale's collator ignores numeric mode; English keeps the order people expect.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(locale.name().toLatin1().constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    const std::pair<UColAttribute, UColAttributeValue> attributes[] = {
        {UCOL_NORMALIZATION_MODE, UCOL_ON},
        {UCOL_STRENGTH, UCOL_SECONDARY},
        {UCOL_NUMERIC_COLLATION, UCOL_ON},
        {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE},
    };
    for (const auto& [attribute, value] : attributes)
        ucol_setAttribute(collator.get(), attribute, value, &status);
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// None where ICU has no collator for the locale: names then go by case-folded code points.
const UCollator* threadCollator()
{
    thread_local const Collator collator = openCollator();
    return collator.get();
}

const UChar* utf16(QStringView text)
{
    return reinterpret_cast<const UChar*>(text.utf16());
}

} // namespace

int localizedStandardCompare(QStringView a, QStringView b)
{
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    const UCollator* collator = threadCollator();
    if (!collator)
        return a.compare(b, Qt::CaseInsensitive);
    return ucol_strcoll(collator, utf16(a), int32_t(a.size()), utf16(b), int32_t(b.size()));
}

int caseInsensitiveCompare(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

void CollationKeys::reserve(qsizetype keys)
{
    // Most names' keys take a little more than a byte a character.
    m_bytes.reserve(size_t(keys) * 32);
    m_ends.reserve(size_t(keys));
}

void CollationKeys::append(QStringView text)
{
    const size_t start = m_bytes.size();
    const UCollator* collator = threadCollator();
    if (!collator || text.isEmpty()) {
        const QByteArray folded = text.toString().toCaseFolded().toUtf8();
        m_bytes.insert(m_bytes.end(), folded.begin(), folded.end());
        m_ends.push_back(quint32(m_bytes.size()));
        return;
    }
    // ucol_getSortKey answers the length it needs (its terminating zero included), writing
    // what fits: a short guess first, once more with room when it did not fit.
    size_t room = 16 + size_t(text.size()) + size_t(text.size()) / 2;
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_bytes.resize(start + room);
        const int32_t needed =
            ucol_getSortKey(collator, utf16(text), int32_t(text.size()),
                            reinterpret_cast<uint8_t*>(m_bytes.data() + start), int32_t(room));
        if (needed <= 0) {
            room = 0;
            break;
        }
        const bool fitted = size_t(needed) <= room;
        room = size_t(needed);
        if (fitted)
            break;
    }
    // The terminating zero is left out: keys compare as byte strings of their own length.
    m_bytes.resize(start + (room > 0 ? room - 1 : 0));
    m_ends.push_back(quint32(m_bytes.size()));
}

std::string_view CollationKeys::operator[](qsizetype index) const
{
    const size_t begin = index == 0 ? 0 : m_ends[size_t(index) - 1];
    return {m_bytes.data() + begin, m_ends[size_t(index)] - begin};
}

int compareCollationKeys(std::string_view a, std::string_view b)
{
    return a.compare(b);
}

std::string localizedStandardSortKey(QStringView text)
{
    CollationKeys keys;
    keys.append(text);
    return std::string(keys[0]);
}

} // namespace platform
