#include "VKLCompactJsonWriter.h"

namespace {

// The escape of a byte JSON does not allow bare: quote, backslash and control characters.
void appendEscaped(QByteArray& out, unsigned char c)
{
    static const char hex[] = "0123456789abcdef";
    switch (c) {
    case '"':
        out.append("\\\"");
        return;
    case '\\':
        out.append("\\\\");
        return;
    case '\n':
        out.append("\\n");
        return;
    case '\t':
        out.append("\\t");
        return;
    case '\r':
        out.append("\\r");
        return;
    default:
        if (c < 0x20) {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(escape, sizeof escape);
        } else {
            out.append(char(c));
        }
    }
}

// Whether the text goes out as it stands: ASCII with nothing to escape. Checked without an
// early exit, so the compiler tests many characters at once.
bool isPlainAscii(const char16_t* begin, const char16_t* end)
{
    unsigned special = 0;
    for (const char16_t* c = begin; c != end; ++c) {
        const unsigned code = *c;
        special |=
            unsigned(code - 0x20u > 0x5Fu) | unsigned(code == u'"') | unsigned(code == u'\\');
    }
    return special == 0;
}

} // namespace

void VKLCompactJsonWriter::separate(const char* key)
{
    if (!m_first)
        m_data.append(',');
    m_first = false;
    if (key) {
        m_data.append('"');
        m_data.append(key);
        m_data.append("\":");
    }
}

void VKLCompactJsonWriter::quoted(const QString& text)
{
    // Most text is ASCII without anything to escape: copied as it stands, straight into room
    // made at the end (constData() never copies, as utf16() may for a literal).
    const char16_t* begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = begin + text.size();
    if (isPlainAscii(begin, end)) {
        const qsizetype at = m_data.size();
        m_data.resize(at + text.size() + 2);
        char* out = m_data.data() + at;
        *out++ = '"';
        for (const char16_t* c = begin; c != end; ++c)
            *out++ = char(*c);
        *out = '"';
        return;
    }
    m_data.append('"');
    // UTF-8 bytes of non-ASCII characters are all 0x80 or above: none needs escaping.
    for (const char c : text.toUtf8())
        appendEscaped(m_data, static_cast<unsigned char>(c));
    m_data.append('"');
}

void VKLCompactJsonWriter::beginObject()
{
    separate(nullptr);
    m_data.append('{');
    m_first = true;
}

void VKLCompactJsonWriter::endObject()
{
    m_data.append('}');
    m_first = false;
}

void VKLCompactJsonWriter::beginArray(const char* key)
{
    separate(key);
    m_data.append('[');
    m_first = true;
}

void VKLCompactJsonWriter::endArray()
{
    m_data.append(']');
    m_first = false;
}

void VKLCompactJsonWriter::string(const char* key, const QString& value)
{
    separate(key);
    quoted(value);
}

void VKLCompactJsonWriter::integer(const char* key, qint64 value)
{
    separate(key);
    m_data.append(QByteArray::number(value));
}

void VKLCompactJsonWriter::strings(const char* key, const QStringList& values)
{
    beginArray(key);
    for (const QString& value : values)
        string(nullptr, value);
    endArray();
}

void VKLCompactJsonWriter::stringMap(const char* key, const QMap<QString, QString>& map)
{
    separate(key);
    m_data.append('{');
    m_first = true;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        separate(nullptr);
        quoted(it.key());
        m_data.append(':');
        quoted(it.value());
    }
    endObject();
}

void VKLCompactJsonWriter::values(const QByteArray& written)
{
    if (written.isEmpty())
        return;
    separate(nullptr);
    m_data.append(written);
}
