#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace platform {

// A thumbnail file of the shared cache, read with care: the cache is writable by every program
// of the user, so a file there may be a pipe, huge, or made to exhaust memory. Only a regular
// file of modest size is read (never blocking), its text chunks are read with bounded lengths
// before any pixel is decoded, and decoding is capped.
class ThumbnailPng {
public:
    // The cache file's bytes; none when it is missing, not a regular file or too large.
    static std::optional<ThumbnailPng> read(const QString& file);
    static std::optional<ThumbnailPng> fromBytes(QByteArray bytes);

    // The text of the "tEXt", "zTXt" or "iTXt" chunk with that keyword, before or after the
    // image data (a compressed one inflated to a bounded length); none when there is none.
    std::optional<QByteArray> text(const QByteArray& keyword) const;
    // The stored pixel size.
    QSize size() const { return m_size; }
    // The pixels, decoded at the fitting size inside `box` (never enlarged); null when the
    // data is damaged or its full size would take more than the allocation limit.
    QImage decode(const QSize& box) const;

    static constexpr qint64 maximumFileSize = 32 << 20;
    static constexpr int maximumTextLength = 64 << 10;
    // Texts stop being read once they hold this much, however many chunks follow.
    static constexpr qint64 maximumTextsLength = 1 << 20;
    static constexpr int allocationLimitMegabytes = 64;

private:
    bool parseChunks();

    QByteArray m_bytes;
    QSize m_size;
    QHash<QByteArray, QByteArray> m_texts;
};

// `size` shrunk to fit inside `box` with its aspect ratio kept; never enlarged.
QSize fittingSize(const QSize& size, const QSize& box);

} // namespace platform
