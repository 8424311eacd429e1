#include "ThumbnailPng.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/SmallFile.h"

#include <QBuffer>
#include <QImageReader>
#include <zlib.h>

namespace platform {

namespace {

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

quint32 bigEndian32(const char* at)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
}

// zlib data inflated to at most `limit` bytes; none when damaged or longer.
std::optional<QByteArray> inflated(const QByteArray& data, int limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    QByteArray output(limit + 1, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    const int status = inflate(&stream, Z_FINISH);
    const qsizetype produced = qsizetype(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced > limit)
        return std::nullopt;
    output.truncate(produced);
    return output;
}

// "tEXt": keyword NUL text. "zTXt": keyword NUL method compressed-text. "iTXt": keyword NUL
// flag method language NUL translated-keyword NUL text (compressed when the flag is 1).
std::optional<std::pair<QByteArray, QByteArray>> textOf(const QByteArray& type,
                                                        const QByteArray& data, int limit)
{
    const qsizetype end = data.indexOf('\0');
    if (end <= 0)
        return std::nullopt;
    const QByteArray keyword = data.left(end);
    std::optional<QByteArray> text;
    if (type == "tEXt") {
        text = data.mid(end + 1);
    } else if (type == "zTXt") {
        if (data.size() > end + 1 && data[end + 1] == '\0')
            text = inflated(data.mid(end + 2), limit);
    } else if (data.size() >= end + 3) {
        const bool compressed = data[end + 1] == '\1';
        const qsizetype languageEnd = data.indexOf('\0', end + 3);
        const qsizetype translatedEnd = languageEnd < 0 ? -1 : data.indexOf('\0', languageEnd + 1);
        if (translatedEnd >= 0) {
            const QByteArray body = data.mid(translatedEnd + 1);
            text = compressed ? inflated(body, limit) : std::optional(body);
        }
    }
    if (!text || text->size() > limit)
        return std::nullopt;
    return std::pair(keyword, *text);
}

} // namespace

QSize fittingSize(const QSize& size, const QSize& box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

std::optional<ThumbnailPng> ThumbnailPng::read(const QString& file)
{
    auto bytes = readSmallRegularFile(encodeFileName(file), maximumFileSize);
    if (!bytes)
        return std::nullopt;
    return fromBytes(std::move(*bytes));
}

std::optional<ThumbnailPng> ThumbnailPng::fromBytes(QByteArray bytes)
{
    ThumbnailPng png;
    png.m_bytes = std::move(bytes);
    if (!png.parseChunks())
        return std::nullopt;
    return png;
}

// Walks the chunks. Every length is checked against what the file holds, so a chunk that claims
// gigabytes costs nothing. Texts count wherever they stand (many writers put them after the
// image data, which PNG allows), each and all together bounded; the decoder later sees the
// chunks that make the pixels and nothing else, so no compressed text or profile can expand
// inside it.
bool ThumbnailPng::parseChunks()
{
    static const QList<QByteArray> pixelChunks{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
    if (!m_bytes.startsWith(kSignature))
        return false;
    QByteArray pixels = kSignature;
    qint64 textsLength = 0;
    qsizetype at = kSignature.size();
    while (at + 12 <= m_bytes.size()) {
        const quint32 length = bigEndian32(m_bytes.constData() + at);
        const QByteArray type = m_bytes.mid(at + 4, 4);
        const qsizetype dataStart = at + 8;
        if (length > quint32(m_bytes.size() - dataStart - 4))
            return false;
        const qsizetype next = dataStart + qsizetype(length) + 4; // the data, then its CRC
        if (type == "IHDR" && length >= 8) {
            m_size = QSize(int(bigEndian32(m_bytes.constData() + dataStart)),
                           int(bigEndian32(m_bytes.constData() + dataStart + 4)));
        } else if ((type == "tEXt" || type == "zTXt" || type == "iTXt") &&
                   length <= quint32(maximumTextLength) && textsLength < maximumTextsLength) {
            if (const auto text = textOf(type, m_bytes.mid(dataStart, length), maximumTextLength)) {
                textsLength += text->second.size();
                m_texts.insert(text->first, text->second);
            }
        }
        if (pixelChunks.contains(type))
            pixels += m_bytes.mid(at, next - at);
        if (type == "IEND")
            break;
        at = next;
    }
    m_bytes = std::move(pixels);
    return m_size.width() > 0 && m_size.height() > 0;
}

std::optional<QByteArray> ThumbnailPng::text(const QByteArray& keyword) const
{
    const auto found = m_texts.constFind(keyword);
    if (found == m_texts.constEnd())
        return std::nullopt;
    return *found;
}

QImage ThumbnailPng::decode(const QSize& box) const
{
    // The decoder makes the full image before scaling it: refuse what would be too large.
    if (qint64(m_size.width()) * m_size.height() * 4 > qint64(allocationLimitMegabytes) << 20)
        return {};
    QBuffer buffer;
    buffer.setData(m_bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    const QSize target = fittingSize(m_size, box);
    if (target != m_size)
        reader.setScaledSize(target);
    return reader.read();
}

} // namespace platform
