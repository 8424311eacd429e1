#include "VKLMediaContainer.h"

#include "Platform/Files/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int kBufferSize = 64 * 1024;
constexpr int64_t kProbeBytes = 1 << 20;
constexpr int64_t kAnalyzeMicroseconds = AV_TIME_BASE / 2;

struct Source {
    int fd = -1;
    int64_t size = 0;
};

int readPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* source = static_cast<Source*>(opaque);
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
        // On failure the context is freed by avformat_open_input itself.
        if (avformat_open_input(&m_format, "", nullptr, nullptr) < 0)
            m_format = nullptr;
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

std::optional<double> durationOf(const AVFormatContext& format)
{
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return double(format.duration) / AV_TIME_BASE;
    std::optional<double> longest;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream& stream = *format.streams[i];
        if (stream.duration == AV_NOPTS_VALUE || stream.duration <= 0)
            continue;
        const double seconds = double(stream.duration) * av_q2d(stream.time_base);
        if (!longest || seconds > *longest)
            longest = seconds;
    }
    return longest;
}

std::optional<QSize> videoSizeOf(const AVFormatContext& format)
{
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream& stream = *format.streams[i];
        const AVCodecParameters& codec = *stream.codecpar;
        if (codec.codec_type != AVMEDIA_TYPE_VIDEO ||
            (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) || codec.width <= 0 ||
            codec.height <= 0)
            continue;
        return QSize(codec.width, codec.height);
    }
    return std::nullopt;
}

} // namespace

std::optional<VKLMediaContainer> VKLMediaContainer::read(const QString& path)
{
    static std::once_flag quiet;
    // A damaged file is an ordinary case here, not worth a line on standard error.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    const QByteArray native = platform::encodeFileName(path);
    if (native.isEmpty() || native.contains('\0'))
        return std::nullopt;
    Source source;
    source.fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (source.fd < 0)
        return std::nullopt;
    struct stat facts {};
    std::optional<VKLMediaContainer> result;
    if (::fstat(source.fd, &facts) == 0 && S_ISREG(facts.st_mode)) {
        source.size = int64_t(facts.st_size);
        const Demuxer demuxer(source);
        if (AVFormatContext* format = demuxer.format()) {
            avformat_find_stream_info(format, nullptr);
            result = VKLMediaContainer{durationOf(*format), videoSizeOf(*format)};
        }
    }
    ::close(source.fd);
    return result;
}
