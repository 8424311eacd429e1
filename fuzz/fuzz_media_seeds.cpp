// Writes the media fuzz target's starting corpus into the folder named: a few packets of
// uncompressed video or PCM sound in each common container, written by libavformat's own
// muxers, a YUV4MPEG2 film, and the playlists and manifests that name other files.

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// One container file to write. The muxer is chosen by format and not by the file's extension,
// which is how matroska can serve both film.mkv and sound.mka.
struct Seed {
    const char* format;
    const char* name;
    AVMediaType kind;
    AVCodecID codec;
};

// The PCM byte order follows the container: AIFF and AU take big-endian samples, the other PCM
// rows little-endian. Nothing is encoded, so the MPEG4 and MP2 rows only put their codec id on the
// same filler bytes.
constexpr Seed kSeeds[] = {
    {"matroska", "film.mkv", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_MPEG4},
    {"mov", "film.mov", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO},
    {"avi", "film.avi", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO},
    {"nut", "film.nut", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO},
    {"wav", "sound.wav", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE},
    {"w64", "sound.w64", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE},
    {"aiff", "sound.aiff", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16BE},
    {"au", "sound.au", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16BE},
    {"caf", "sound.caf", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE},
    {"flv", "sound.flv", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE},
    {"asf", "sound.asf", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE},
    {"matroska", "sound.mka", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE},
    {"mpegts", "sound.ts", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP2},
    {"mpeg", "sound.mpg", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP2},
};

// Both sides are even, as 4:2:0 video halves them for its chroma planes.
constexpr int kWidth = 32;
constexpr int kHeight = 24;
constexpr int kRate = 8000;
constexpr int kPackets = 10;

// Fills in what the muxer needs to know about the stream, so it has to run before
// avformat_write_header.
void describe(AVStream& stream, const Seed& seed)
{
    AVCodecParameters& codec = *stream.codecpar;
    codec.codec_type = seed.kind;
    codec.codec_id = seed.codec;
    if (seed.kind == AVMEDIA_TYPE_VIDEO) {
        codec.width = kWidth;
        codec.height = kHeight;
        codec.format = AV_PIX_FMT_YUV420P;
        stream.time_base = {1, 25};
        return;
    }
    codec.sample_rate = kRate;
    av_channel_layout_default(&codec.ch_layout, 1);
    codec.format = AV_SAMPLE_FMT_S16;
    codec.bits_per_coded_sample = 16;
    // One channel of 16-bit samples makes 2 bytes per sample frame; this must change together with
    // the channel count or the sample size.
    codec.block_align = 2;
    stream.time_base = {1, kRate};
}

// Writes one seed and answers whether every step succeeded. A failure skips the remaining writes
// but still reaches the clean-up at the end.
bool write(const std::string& folder, const Seed& seed)
{
    const std::string path = folder + "/" + seed.name;
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, seed.format, path.c_str()) < 0)
        return false;
    AVStream* stream = avformat_new_stream(out, nullptr);
    describe(*stream, seed);
    // The time one packet covers: 1/25 s of video, or 400 / 8000 = 0.05 s of sound.
    const AVRational step =
        seed.kind == AVMEDIA_TYPE_VIDEO ? AVRational{1, 25} : AVRational{400, kRate};
    // A YUV420P frame is 32 * 24 luma bytes plus half as many for chroma, 1152 in all; 400 mono
    // samples of 2 bytes are 800.
    const int bytes = seed.kind == AVMEDIA_TYPE_VIDEO ? kWidth * kHeight * 3 / 2 : 800;
    bool written = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                   avformat_write_header(out, nullptr) >= 0;
    for (int i = 0; written && i < kPackets; ++i) {
        AVPacket* packet = av_packet_alloc();
        written = av_new_packet(packet, bytes) == 0;
        if (written) {
            for (int b = 0; b < bytes; ++b)
                packet->data[b] = uint8_t(b * 7 + i);
            // avformat_write_header may replace the time base set in describe, so times are
            // converted to the stream's present one. Matroska counts in milliseconds, so video
            // packet 3 gets 3 * 40 = 120.
            packet->pts = packet->dts = av_rescale_q(i, step, stream->time_base);
            packet->duration = av_rescale_q(1, step, stream->time_base);
            packet->flags |= AV_PKT_FLAG_KEY;
            // This call takes over the packet's data even when it fails and leaves the packet
            // blank, so av_packet_free below releases just the shell.
            written = av_interleaved_write_frame(out, packet) >= 0;
        }
        av_packet_free(&packet);
    }
    // The trailer is valid only after a successful header, which the short circuit ensures.
    written = written && av_write_trailer(out) >= 0;
    avio_closep(&out->pb);
    avformat_free_context(out);
    return written;
}

void writeBytes(const std::string& folder, const char* name, const std::string& bytes)
{
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // The folder must exist already, as nothing here creates it.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    int failed = 0;
    for (const Seed& seed : kSeeds) {
        // A muxer absent from the local libavformat fails its own seed only; the others are still
        // written and the exit code becomes 1.
        if (!write(folder, seed)) {
            std::fprintf(stderr, "%s: not written\n", seed.name);
            ++failed;
        }
    }
    // W32 H24 must match kWidth and kHeight, since a reader takes the size of each frame's data
    // from this header: 1152 bytes, here all 0x80, a plain grey.
    std::string film = "YUV4MPEG2 W32 H24 F25:1 Ip A1:1 C420jpeg\n";
    for (int i = 0; i < 5; ++i)
        film += "FRAME\n" + std::string(kWidth * kHeight * 3 / 2, '\x80');
    writeBytes(folder, "film.y4m", film);
    writeBytes(folder, "list.ffconcat", "ffconcat version 1.0\nfile film.mkv\nduration 1\n");
    writeBytes(folder, "playlist.m3u8",
               "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nfilm.ts\n#EXT-X-ENDLIST\n");
    writeBytes(folder, "stream.mpd",
               "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
               "type=\"static\" mediaPresentationDuration=\"PT10S\"><Period><AdaptationSet "
               "mimeType=\"video/mp4\"><Representation id=\"1\" bandwidth=\"1\"><BaseURL>film.mp4"
               "</BaseURL></Representation></AdaptationSet></Period></MPD>\n");
    return failed == 0 ? 0 : 1;
}
