// Built as a module of its own (libtarnix_media.so), the only code that links libavformat.
// VKLMediaContainer opens it on the first media file; the fuzz target (fuzz/) builds it in.

#include "Model/MediaProbe.h"

#include <cerrno>
#include <chrono>
#include <sys/types.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int kBufferSize = 64 * 1024;
constexpr int64_t kProbeBytes = 1 << 20;
constexpr int64_t kAnalyzeMicroseconds = AV_TIME_BASE / 2;
// No protocol and no decoder has this name: a demuxer that would open another file or URL (a
// concat list, an HLS or DASH manifest: a FIFO or a network address named there would block
// the reader for good) gets none opened, and stream facts come from headers and parsers only.
constexpr char kNothing[] = "none";

using Clock = std::chrono::steady_clock;

struct Source {
    int fd = -1;
    int64_t size = 0;
    Clock::time_point deadline;

    bool expired() const { return Clock::now() >= deadline; }
};

int readPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* source = static_cast<Source*>(opaque);
    if (source->expired())
        return AVERROR_EXIT;
    while (true) {
        const ssize_t got = ::read(source->fd, buffer, size_t(size));
        if (got > 0)
            return int(got);
        if (got == 0)
            return AVERROR_EOF;
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

int64_t seekTo(void* opaque, int64_t offset, int whence)
{
    auto* source = static_cast<Source*>(opaque);
    if (whence & AVSEEK_SIZE)
        return source->size;
    const off_t position = ::lseek(source->fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : int64_t(position);
}

// Demuxers that loop without reading (over a header's tables, say) ask this between steps.
int interrupted(void* opaque)
{
    return static_cast<const Source*>(opaque)->expired() ? 1 : 0;
}

// The demuxer and its input, released together.
class Demuxer {
public:
    explicit Demuxer(Source& source)
    {
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
        if (!buffer)
            return;
        m_io = avio_alloc_context(buffer, kBufferSize, 0, &source, readPacket, nullptr, seekTo);
        if (!m_io) {
            av_free(buffer);
            return;
        }
        m_format = avformat_alloc_context();
        if (!m_format)
            return;
        m_format->pb = m_io;
        m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
        m_format->probesize = kProbeBytes;
        m_format->max_analyze_duration = kAnalyzeMicroseconds;
        m_format->interrupt_callback = {interrupted, &source};
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", kNothing, 0);
        av_dict_set(&options, "codec_whitelist", kNothing, 0);
        // On failure the context is freed by avformat_open_input itself.
        if (avformat_open_input(&m_format, "", nullptr, &options) < 0)
            m_format = nullptr;
        av_dict_free(&options);
    }
    ~Demuxer()
    {
        if (m_format)
            avformat_close_input(&m_format);
        if (m_io) {
            av_freep(&m_io->buffer);
            avio_context_free(&m_io);
        }
    }
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    AVFormatContext* format() const { return m_format; }

private:
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
};

double durationOf(const AVFormatContext& format)
{
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return double(format.duration) / AV_TIME_BASE;
    double longest = -1;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream& stream = *format.streams[i];
        if (stream.duration == AV_NOPTS_VALUE || stream.duration <= 0)
            continue;
        const double seconds = double(stream.duration) * av_q2d(stream.time_base);
        if (seconds > longest)
            longest = seconds;
    }
    return longest;
}

void readVideoSize(const AVFormatContext& format, MediaProbe::Facts& facts)
{
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream& stream = *format.streams[i];
        const AVCodecParameters& codec = *stream.codecpar;
        if (codec.codec_type != AVMEDIA_TYPE_VIDEO ||
            (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) || codec.width <= 0 ||
            codec.height <= 0)
            continue;
        facts.videoWidth = codec.width;
        facts.videoHeight = codec.height;
        return;
    }
}

bool probe(int fd, std::int64_t size, int timeLimitMs, MediaProbe::Facts* facts)
{
    Source source{fd, size, Clock::now() + std::chrono::milliseconds(timeLimitMs)};
    const Demuxer demuxer(source);
    AVFormatContext* format = demuxer.format();
    if (!format)
        return false;
    avformat_find_stream_info(format, nullptr);
    if (source.expired())
        return false;
    *facts = {};
    facts->durationSeconds = durationOf(*format);
    readVideoSize(*format, *facts);
    return true;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const MediaProbe* tarnix_media_calls()
{
    static const MediaProbe calls = [] {
        // A damaged file is an ordinary case here, not worth a line on standard error.
        av_log_set_level(AV_LOG_QUIET);
        return MediaProbe{probe};
    }();
    return &calls;
}
