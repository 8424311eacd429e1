#include "VKLMediaContainer.h"

#include "Platform/Files/FileName.h"
#include "Platform/Runtime/LateLibrary.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace {

// libavformat is opened on the first read, not linked: with its codecs it brings a hundred
// libraries whose loading and relocation made up much of the program's start, for facts only
// some folders ever ask for. The version the headers name keeps the structures' layout.
#define TARNIX_AV_NAME(library, major) #library ".so." #major
#define TARNIX_AV_SONAME(library, major) TARNIX_AV_NAME(library, major)

struct AvCalls {
    decltype(&::av_malloc) malloc = nullptr;
    decltype(&::av_free) free = nullptr;
    decltype(&::av_freep) freep = nullptr;
    decltype(&::av_log_set_level) setLogLevel = nullptr;
    decltype(&::avio_alloc_context) allocIo = nullptr;
    decltype(&::avio_context_free) freeIo = nullptr;
    decltype(&::avformat_alloc_context) allocFormat = nullptr;
    decltype(&::avformat_open_input) openInput = nullptr;
    decltype(&::avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&::avformat_close_input) closeInput = nullptr;
};

// Null when the library is missing: the files then have no media facts, as damaged ones.
const AvCalls* avCalls()
{
    static const AvCalls* const calls = platform::lateCalls<AvCalls>(
        TARNIX_AV_SONAME(libavformat, LIBAVFORMAT_VERSION_MAJOR),
        [](platform::LateLibrary& library, AvCalls& found) {
            // The libavutil calls come through libavformat, which depends on it.
            library.resolve("av_malloc", found.malloc);
            library.resolve("av_free", found.free);
            library.resolve("av_freep", found.freep);
            library.resolve("av_log_set_level", found.setLogLevel);
            library.resolve("avio_alloc_context", found.allocIo);
            library.resolve("avio_context_free", found.freeIo);
            library.resolve("avformat_alloc_context", found.allocFormat);
            library.resolve("avformat_open_input", found.openInput);
            library.resolve("avformat_find_stream_info", found.findStreamInfo);
            library.resolve("avformat_close_input", found.closeInput);
            // A damaged file is an ordinary case here, not worth a line on standard error.
            if (found.setLogLevel)
                found.setLogLevel(AV_LOG_QUIET);
        });
    return calls;
}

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
    Demuxer(const AvCalls& av, Source& source)
        : m_av(av)
    {
        auto* buffer = static_cast<unsigned char*>(av.malloc(kBufferSize));
        if (!buffer)
            return;
        m_io = av.allocIo(buffer, kBufferSize, 0, &source, readPacket, nullptr, seekTo);
        if (!m_io) {
            av.free(buffer);
            return;
        }
        m_format = av.allocFormat();
        if (!m_format)
            return;
        m_format->pb = m_io;
        m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
        m_format->probesize = kProbeBytes;
        m_format->max_analyze_duration = kAnalyzeMicroseconds;
        // On failure the context is freed by avformat_open_input itself.
        if (av.openInput(&m_format, "", nullptr, nullptr) < 0)
            m_format = nullptr;
    }
    ~Demuxer()
    {
        if (m_format)
            m_av.closeInput(&m_format);
        if (m_io) {
            m_av.freep(&m_io->buffer);
            m_av.freeIo(&m_io);
        }
    }
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    AVFormatContext* format() const { return m_format; }

private:
    const AvCalls& m_av;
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
    const AvCalls* av = avCalls();
    if (!av)
        return std::nullopt;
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
        const Demuxer demuxer(*av, source);
        if (AVFormatContext* format = demuxer.format()) {
            av->findStreamInfo(format, nullptr);
            result = VKLMediaContainer{durationOf(*format), videoSizeOf(*format)};
        }
    }
    ::close(source.fd);
    return result;
}
