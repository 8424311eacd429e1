#include "ThumbnailPng.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/SmallFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Input {
    const png_byte* data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

void readInput(png_structp png, png_bytep out, size_t length)
{
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    if (length > input->size - input->at)
        png_error(png, "cut short");
    std::memcpy(out, input->data + input->at, length);
    input->at += length;
}

// libpng sizes a chunk's buffer by the length the chunk declares before it reads the data, and
// holds that length to png_set_chunk_malloc_max() only as a benign error, which it reports as a
// warning and reads on. Walking the chunks first refuses a file whose chunk claims more than the
// file holds, so no buffer is ever larger than the file.
bool chunksLieWithin(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    for (size_t at = 8; at + 8 <= size;) {
        const size_t length = (size_t(data[at]) << 24) | (size_t(data[at + 1]) << 16) |
                              (size_t(data[at + 2]) << 8) | size_t(data[at + 3]);
        if (length > size - at - 8 || size - at - 8 - length < 4)
            return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += length + 12;
    }
    // Cut short inside a chunk's header: libpng finds that out itself.
    return true;
}

struct Heap {
    ThumbnailPng::HeapUse use;
    size_t allowance = 0;
};

png_voidp allocate(png_structp png, png_alloc_size_t size)
{
    auto* heap = static_cast<Heap*>(png_get_mem_ptr(png));
    heap->use.largestRequest = std::max(heap->use.largestRequest, size_t(size));
    return size <= heap->allowance ? std::malloc(size) : nullptr;
}

void release(png_structp, png_voidp block)
{
    std::free(block);
}

// A damaged ancillary chunk, or one over a limit, is skipped; the cache is anyone's to litter,
// so that is no news for the log.
void ignoreWarning(png_structp, png_const_charp) {}

// What one reading fills in. It lives outside readPng(): libpng leaves by longjmp on an error,
// which must not pass over any object with a destructor.
struct Decoded {
    QImage image;
    std::vector<png_bytep> rows;
    QHash<QByteArray, QByteArray> texts;
};

void keepTexts(png_structp png, png_infop info, Decoded& out)
{
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    qint64 kept = 0;
    for (const QByteArray& text : std::as_const(out.texts))
        kept += text.size();
    for (int i = 0; i < count && kept < ThumbnailPng::maximumTextsLength; ++i) {
        const png_text& text = texts[i];
        const size_t length = text.compression >= PNG_ITXT_COMPRESSION_NONE ? text.itxt_length
                                                                             : text.text_length;
        if (length > size_t(ThumbnailPng::maximumTextLength))
            continue;
        out.texts.insert(QByteArray(text.key), QByteArray(text.text, qsizetype(length)));
        kept += qsizetype(length);
    }
}

// Sets libpng to hand over 8-bit BGRA, as QImage's 32-bit formats lie in memory here; answers
// whether the image has an alpha channel.
bool setOutputForm(png_structp png, png_infop info)
{
    const int colorType = png_get_color_type(png, info);
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
    png_set_swap_alpha(png);
    png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#endif
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return alpha;
}

// False when libpng gave up (damaged data, a limit passed) or the image is too large.
bool readPng(png_structp png, png_infop info, png_infop end, Input* input, Decoded* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, input, readInput);
    png_set_user_limits(png, ThumbnailPng::maximumSide, ThumbnailPng::maximumSide);
    png_set_chunk_cache_max(png, ThumbnailPng::maximumKeptChunks);
    // Bounds every ancillary chunk's buffer and every inflated text; the image data is read
    // piece by piece and not held to it.
    png_set_chunk_malloc_max(png, png_alloc_size_t(ThumbnailPng::maximumTextLength) + 1024);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (qint64(width) * height * 4 > qint64(ThumbnailPng::allocationLimitMegabytes) << 20)
        return false;
    const bool alpha = setOutputForm(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    out->image = QImage(int(width), int(height),
                        alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out->image.isNull())
        return false;
    out->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        out->rows[y] = out->image.scanLine(int(y));
    png_read_image(png, out->rows.data());
    png_read_end(png, end);
    keepTexts(png, info, *out);
    keepTexts(png, end, *out);
    return true;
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
    const auto bytes = readSmallRegularFile(encodeFileName(file), maximumFileSize);
    if (!bytes)
        return std::nullopt;
    return fromBytes(*bytes);
}

size_t ThumbnailPng::allocationAllowance(qsizetype fileSize)
{
    // A suggested palette's entries take under twice its bytes once unpacked; 256 KiB holds
    // libpng's and zlib's state, two rows of the widest image at 16 bits a channel and an inflated
    // text.
    return 2 * size_t(std::max<qsizetype>(fileSize, 0)) + (256 << 10);
}

std::optional<ThumbnailPng> ThumbnailPng::fromBytes(const QByteArray& bytes, HeapUse* use)
{
    if (bytes.size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) ||
        !chunksLieWithin(bytes))
        return std::nullopt;
    Heap heap{{}, allocationAllowance(bytes.size())};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr,
                                               ignoreWarning, &heap, allocate, release);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    png_infop end = png_create_info_struct(png);
    Input input{reinterpret_cast<const png_byte*>(bytes.constData()), size_t(bytes.size()), 0};
    Decoded decoded;
    const bool read = info && end && readPng(png, info, end, &input, &decoded);
    png_destroy_read_struct(&png, info ? &info : nullptr, end ? &end : nullptr);
    if (use)
        *use = heap.use;
    if (!read)
        return std::nullopt;
    ThumbnailPng result;
    result.m_image = std::move(decoded.image);
    result.m_texts = std::move(decoded.texts);
    return result;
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
    const QSize target = fittingSize(m_image.size(), box);
    if (target == m_image.size())
        return m_image;
    return m_image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace platform
