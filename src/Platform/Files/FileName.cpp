#include "FileName.h"

#include "Utf8Sequence.h"

#include <cstring>

namespace platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscape(char16_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

bool isPlainAscii(const QByteArray& bytes)
{
    // Eight bytes at a time: a listing decodes every name of a folder of thousands.
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    // A set top bit in any of the eight bytes makes the masked word non-zero, whatever the byte
    // order; memcpy allows reading from an unaligned address.
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        if (word & kHighBits)
            return false;
    }
    for (; p < end; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString decodeFileName(const QByteArray& bytes)
{
    if (isPlainAscii(bytes))
        return QString::fromLatin1(bytes);
    QString result;
    result.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        // The longest run of valid sequences is decoded in one go.
        const unsigned char* run = p;
        while (p < end) {
            const int length = utf8SequenceLength(p, end);
            if (length == 0)
                break;
            p += length;
        }
        if (p > run)
            result.append(QString::fromUtf8(reinterpret_cast<const char*>(run), p - run));
        if (p < end) {
            // Only one byte is consumed, and the next one is tried afresh as the start of a
            // sequence. Byte 0xFF becomes U+DCFF. A rejected byte is at least 0x80, so the result
            // stays within the range isEscape tests.
            result.append(QChar(char16_t(kEscapeBase + *p)));
            ++p;
        }
    }
    return result;
}

QString decodeFileName(const char* bytes)
{
    return decodeFileName(QByteArray::fromRawData(bytes, qsizetype(std::strlen(bytes))));
}

bool holdsRawBytes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A stand-in right after a high surrogate is the low half of a real character.
        if (isEscape(name[i].unicode()) && !(i > 0 && name[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

QByteArray encodeFileName(const QString& name)
{
    bool escaped = false;
    for (QChar c : name) {
        if (isEscape(c.unicode())) {
            escaped = true;
            break;
        }
    }
    // The scan above ignores pairing, so a name with a character such as U+1F480 also takes the
    // slower path below, which checks for pairs and gives the same bytes.
    if (!escaped)
        return name.toUtf8();
    QByteArray result;
    result.reserve(name.size() * 3);
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name.at(i).unicode();
        const bool pairedLow = i > 0 && name.at(i - 1).isHighSurrogate();
        if (isEscape(c) && !pairedLow) {
            result.append(char(c - kEscapeBase));
            continue;
        }
        // Copy the run up to the next escape in one go (keeps surrogate pairs together).
        qsizetype j = i + 1;
        while (j < n && !(isEscape(name.at(j).unicode()) && !name.at(j - 1).isHighSurrogate()))
            ++j;
        result.append(QStringView(name).mid(i, j - i).toUtf8());
        i = j - 1;
    }
    return result;
}

QUrl fileUrlFromPath(const QString& path)
{
    // Escaping everything special except the slash keeps a “?” or “#” in a name from starting a
    // query or fragment; a raw byte 0xFF travels as %FF.
    const QByteArray encoded = encodeFileName(path).toPercentEncoding("/");
    return QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode);
}

QString pathFromFileUrl(const QUrl& url)
{
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    return decodeFileName(QByteArray::fromPercentEncoding(encoded));
}

// Gives the length of the valid sequence at p, or 0 if there is none; p must be before end, as the
// first byte is read unchecked.
int utf8SequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned char b = *p;
    if (b < 0x80)
        return 1;
    int length = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        length = 2, min = 0x80, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, min = 0x800, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, cp = b & 0x07;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past Unicode's end. C0 AF has the right bit
    // pattern but yields 0x2F, below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

} // namespace platform
