/*
 * Reads JSON on demand: the caller asks for the value it expects and the reader moves forward
 * through the bytes without building a tree. The first mismatch sets a failure flag that stays
 * set. Loops over members or elements stop both at the closing bracket and on failure, so the flag
 * tells the two apart. Strings and lists that repeat are looked up in tables, so that equal ones
 * can share their storage.
 */
#include "VKLCompactJsonReader.h"

#include "Platform/Files/Utf8Sequence.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Past the run of printable ASCII without quote or backslash that starts at `p`: a string
// that ends there needs no decoding.
const char* plainEnd(const char* p, const char* end)
{
    while (p != end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20 &&
           static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

} // namespace

// Keeps pointers into the array, not a copy, so the data must stay alive and unchanged while the
// reader is in use.
VKLCompactJsonReader::VKLCompactJsonReader(const QByteArray& data)
    : m_at(data.constData())
    , m_end(data.constData() + data.size())
{}

// Returns false so that callers can fail and leave in one statement.
bool VKLCompactJsonReader::fail()
{
    m_ok = false;
    return false;
}

char VKLCompactJsonReader::peek()
{
    while (m_at != m_end && isSpace(*m_at))
        ++m_at;
    // Skips white space but does not consume the character. Zero stands for the end, though a zero
    // byte in the data looks the same.
    return m_at != m_end ? *m_at : '\0';
}

bool VKLCompactJsonReader::expect(char c)
{
    if (!m_ok || peek() != c)
        return fail();
    ++m_at;
    return true;
}

bool VKLCompactJsonReader::atEnd()
{
    // The position is compared as well, so a zero byte in the data is not taken for the end.
    return m_ok && peek() == '\0' && m_at == m_end;
}

bool VKLCompactJsonReader::beginObject()
{
    m_first = true;
    return expect('{');
}

bool VKLCompactJsonReader::itemFollows(char closing)
{
    if (!m_ok)
        return false;
    if (peek() == closing) {
        ++m_at;
        // One flag serves every nesting level. In [[],3] the inner array sets it and closes
        // without an element; clearing it here makes the outer array expect the comma before 3.
        m_first = false;
        return false;
    }
    // A comma promises another item: after [1,] this returns true, and reading the value then
    // fails on the bracket.
    if (!m_first && !expect(','))
        return false;
    m_first = false;
    return true;
}

bool VKLCompactJsonReader::nextMember(std::string& key)
{
    if (!itemFollows('}'))
        return false;
    if (peek() != '"')
        return fail();
    // Member names are short and plain: compared as their bytes. One with an escape or a byte
    // outside printable ASCII is read as text.
    const char* start = m_at + 1;
    const char* p = plainEnd(start, m_end);
    if (p != m_end && *p == '"') {
        key.assign(start, size_t(p - start));
        // The position moves only when the short way worked; otherwise readString() starts again
        // from the opening quote.
        m_at = p + 1;
    } else {
        QString name;
        if (!readString(name))
            return false;
        key = name.toStdString();
    }
    return expect(':');
}

bool VKLCompactJsonReader::beginArray()
{
    m_first = true;
    return expect('[');
}

bool VKLCompactJsonReader::nextElement()
{
    return itemFollows(']');
}

bool VKLCompactJsonReader::takeNull()
{
    // Anything that does not begin with n is left unread and is no failure, so the caller can go
    // on to read the real value.
    if (!m_ok || peek() != 'n')
        return false;
    return readLiteral("null");
}

// White space is not skipped here, so the position must already be on the first letter; callers
// peek first. What follows the word is left for the next read to judge.
bool VKLCompactJsonReader::readLiteral(const char* word)
{
    const size_t length = std::strlen(word);
    if (size_t(m_end - m_at) < length || std::memcmp(m_at, word, length) != 0)
        return fail();
    m_at += length;
    return true;
}

bool VKLCompactJsonReader::readEscape(QString& into)
{
    // m_at is just past the backslash.
    if (m_at == m_end)
        return fail();
    const char c = *m_at++;
    switch (c) {
    case '"':
    case '\\':
    case '/':
        into.append(QLatin1Char(c));
        return true;
    case 'b':
        into.append(u'\b');
        return true;
    case 'f':
        into.append(u'\f');
        return true;
    case 'n':
        into.append(u'\n');
        return true;
    case 'r':
        into.append(u'\r');
        return true;
    case 't':
        into.append(u'\t');
        return true;
    case 'u': {
        if (m_end - m_at < 4)
            return fail();
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_at[i]);
            if (digit < 0)
                return fail();
            // Four hex digits build one unit: 0041 goes 0, 0, 4, then 4 * 16 + 1 = 65, the letter
            // A.
            unit = unit * 16 + digit;
        }
        m_at += 4;
        // Surrogates come as two escapes; each is one UTF-16 unit, as they join in the text.
        into.append(QChar(char16_t(unit)));
        return true;
    }
    default:
        return fail();
    }
}

bool VKLCompactJsonReader::readString(QString& value)
{
    if (!expect('"'))
        return false;
    value.clear();
    bool ascii = true;
    // A run is the stretch of raw bytes since the opening quote or the last escape. For ab\ncd the
    // run ab is appended, then the line feed, and a new run starts at c.
    const char* run = m_at;
    const auto flushRun = [&](const char* to) {
        if (to == run)
            return;
        if (ascii)
            value.append(QLatin1StringView(run, to - run));
        else
            value.append(QString::fromUtf8(run, to - run));
    };
    while (m_at != m_end) {
        const auto byte = static_cast<unsigned char>(*m_at);
        if (byte == '"') {
            // With no escape and only ASCII the whole string is built in one step, which also
            // covers the empty string.
            if (value.isEmpty() && ascii)
                value = QString::fromLatin1(run, m_at - run);
            else
                flushRun(m_at);
            ++m_at;
            return true;
        }
        if (byte == '\\') {
            flushRun(m_at);
            ++m_at;
            if (!readEscape(value))
                return false;
            run = m_at;
            ascii = true;
            continue;
        }
        // JSON does not allow raw control characters inside a string; they have to be escaped.
        if (byte < 0x20)
            return fail();
        if (byte < 0x80) {
            ++m_at;
            continue;
        }
        const int length =
            platform::utf8SequenceLength(reinterpret_cast<const unsigned char*>(m_at),
                                         reinterpret_cast<const unsigned char*>(m_end));
        if (length == 0)
            return fail();
        // One sequence outside ASCII makes the whole run decode as UTF-8. The position moves by
        // whole sequences, so a run does not end inside a character.
        ascii = false;
        m_at += length;
    }
    return fail();
}

bool VKLCompactJsonReader::readNumber(double& value)
{
    if (!m_ok)
        return false;
    // Called only to skip white space.
    peek();
    const char* start = m_at;
    // JSON's form: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const char* p = start;
    const auto digits = [&] {
        const char* first = p;
        while (p != m_end && *p >= '0' && *p <= '9')
            ++p;
        return p != first;
    };
    if (p != m_end && *p == '-')
        ++p;
    // Nothing but a fraction or exponent may follow a leading zero: 01 is read as 0, and the 1
    // left over fails at the next read.
    if (p != m_end && *p == '0')
        ++p;
    else if (!digits())
        return fail();
    if (p != m_end && *p == '.') {
        ++p;
        if (!digits())
            return fail();
    }
    if (p != m_end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != m_end && (*p == '+' || *p == '-'))
            ++p;
        if (!digits())
            return fail();
    }
    // The form is checked first because from_chars also accepts words such as inf and nan. It does
    // not depend on the locale, and it must use up exactly the checked bytes.
    const auto [end, error] = std::from_chars(start, p, value);
    // A number past the range of a double is no value this file holds.
    if (end != p || error != std::errc())
        return fail();
    m_at = p;
    return true;
}

// Goes through a double, so 1e3 and 5.0 count as integers while 5.5 fails. Whole numbers are exact
// up to 2^53; beyond that they may be rounded.
bool VKLCompactJsonReader::readInteger(qint64& value)
{
    double number = 0;
    if (!readNumber(number))
        return false;
    // 2^63 is the first double past the range.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9223372036854775808.0 ||
        number >= 9223372036854775808.0)
        return fail();
    // Converting a double outside the range would be undefined, so the test has to come first.
    value = qint64(number);
    return true;
}

bool VKLCompactJsonReader::readSharedString(QString& value)
{
    if (!m_ok || peek() != '"')
        return fail();
    // Plain ASCII up to the closing quote is looked up by its bytes; anything else is read
    // as any string.
    const char* start = m_at + 1;
    const char* p = plainEnd(start, m_end);
    // The position has not moved yet, so readString() sees the opening quote. Strings read this
    // way do not enter the table.
    if (p == m_end || *p != '"')
        return readString(value);
    const QByteArrayView bytes(start, p - start);
    m_at = p + 1;
    const auto known = m_strings.constFind(bytes);
    if (known != m_strings.constEnd()) {
        // QString shares its data between copies, so a text that occurs many times is stored once.
        value = *known;
        return true;
    }
    value = QString::fromLatin1(bytes);
    m_strings.insert(bytes, value);
    return true;
}

bool VKLCompactJsonReader::readStrings(QStringList& values)
{
    values.clear();
    if (!m_ok || peek() != '[')
        return fail();
    const char* start = m_at;
    beginArray();
    // A buffer kept between calls so that its memory is reused; the list itself is made only when
    // it is new.
    m_items.clear();
    while (nextElement()) {
        QString value;
        if (!readSharedString(value))
            return false;
        m_items.push_back(std::move(value));
    }
    if (!m_ok)
        return false;
    // The raw text from bracket to bracket is the key, so ["a","b"] and ["a", "b"] are two entries
    // with equal values. The items are parsed even for a known list, because that is how its end
    // is found.
    const QByteArrayView bytes(start, m_at - start);
    const auto known = m_lists.constFind(bytes);
    if (known != m_lists.constEnd()) {
        values = *known;
    } else {
        values = QStringList(std::make_move_iterator(m_items.begin()),
                             std::make_move_iterator(m_items.end()));
        m_lists.insert(bytes, values);
    }
    m_items.clear();
    return true;
}

bool VKLCompactJsonReader::readStringMap(QMap<QString, QString>& map)
{
    map.clear();
    if (!beginObject())
        return false;
    while (itemFollows('}')) {
        QString key;
        QString value;
        if (!readSharedString(key) || !expect(':') || !readSharedString(value))
            return false;
        // When a key occurs twice the later value replaces the earlier one.
        map.insert(key, value);
    }
    // The loop ends at the brace or on failure, and the flag decides which it was.
    return m_ok;
}

bool VKLCompactJsonReader::skipValue(int depth)
{
    // Deeper nesting than any file of ours has is refused rather than recursed into.
    if (depth > 64)
        return fail();
    // Only looks at the character; the branch taken reads it again. At the end of the data the
    // default branch is taken and fails, as no number starts there.
    switch (peek()) {
    case '{': {
        beginObject();
        std::string key;
        while (nextMember(key)) {
            if (!skipValue(depth + 1))
                return false;
        }
        return m_ok;
    }
    case '[':
        beginArray();
        while (nextElement()) {
            if (!skipValue(depth + 1))
                return false;
        }
        return m_ok;
    case '"': {
        QString ignored;
        return readString(ignored);
    }
    case 't':
        return readLiteral("true");
    case 'f':
        return readLiteral("false");
    case 'n':
        return readLiteral("null");
    default: {
        double ignored = 0;
        return readNumber(ignored);
    }
    }
}
