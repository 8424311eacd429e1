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
// file of modest size is read (never blocking), and libpng reads it under limits: no chunk
// buffer or inflated text above the text limit, a bounded number of kept chunks, no image above
// the allocation limit. Texts count wherever they stand, before or after the image data. A file
// with a chunk that claims more bytes than follow it is damaged and refused before libpng sizes
// a buffer by that claim, so a reading costs memory bounded by the file's size.
class ThumbnailPng {
public:
    // What one reading asked of the heap through libpng.
    struct HeapUse {
        size_t largestRequest = 0;
    };

    // The cache file read whole; none when it is missing, not a regular file, too large,
    // damaged, or its pixels would pass the allocation limit.
    static std::optional<ThumbnailPng> read(const QString& file);
    static std::optional<ThumbnailPng> fromBytes(const QByteArray& bytes, HeapUse* use = nullptr);
    // The largest block a reading of `fileSize` bytes asks for: libpng's own state, a row, a
    // text within the text limit, or a chunk of the file itself. A larger request is refused.
    static size_t allocationAllowance(qsizetype fileSize);

    // The bytes of the "tEXt", "zTXt" or "iTXt" chunk with that keyword (the last one when
    // there are several); none when there is none or it was longer than the text limit.
    std::optional<QByteArray> text(const QByteArray& keyword) const;
    // The stored pixel size.
    QSize size() const { return m_image.size(); }
    // The pixels at the fitting size inside `box` (never enlarged).
    QImage decode(const QSize& box) const;

    static constexpr qint64 maximumFileSize = 32 << 20;
    static constexpr int maximumTextLength = 64 << 10;
    // Texts stop being read once they hold this much, however many chunks follow.
    static constexpr qint64 maximumTextsLength = 1 << 20;
    // The largest thumbnails the shared cache holds are 1024 pixels square; twice that each way
    // leaves room for a thumbnailer's rounding and keeps a damaged header from claiming more
    // (a larger image a thumbnailer wrote is read, scaled down, by the generator instead).
    static constexpr int maximumSide = 2048;
    static constexpr int allocationLimitMegabytes = 64;

    // Text chunks kept at most (libpng counts every ancillary chunk it keeps).
    static constexpr int maximumKeptChunks = 64;

private:
    QImage m_image;
    QHash<QByteArray, QByteArray> m_texts;
};

// `size` shrunk to fit inside `box` with its aspect ratio kept; never enlarged.
QSize fittingSize(const QSize& size, const QSize& box);

} // namespace platform
