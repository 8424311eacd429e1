#pragma once

#include <cstdint>

// The media module (MediaModule.cpp, libtarnix_media.so), the only code that links FFmpeg's
// libavformat: the program opens it on the first media file it reads facts of, since the
// library and its codecs' hundred libraries made up much of every start's loading and
// relocation. The module reads only the container's and streams' headers, never decodes,
// opens nothing but the descriptor it is given (a playlist or manifest naming other files or
// URLs gets nothing opened), and stops at a small probe size or a time limit, whichever comes
// first, so a damaged or hostile file neither hangs nor floods the reader.
struct MediaProbe {
    // What the headers say; negative where they say nothing.
    struct Facts {
        double durationSeconds = -1;
        int videoWidth = -1; // of the main video stream (cover art left out)
        int videoHeight = -1;
    };
    // Reads the regular file open at `fd`, `size` bytes long, from its start, for at most
    // `timeLimitMs`. False when no demuxer understands it or the time ran out.
    using Probe = bool (*)(int fd, std::int64_t size, int timeLimitMs, Facts* facts);

    Probe probe = nullptr;

    // The module's one function, `const MediaProbe* tarnix_media_calls()`.
    static constexpr char moduleEntry[] = "tarnix_media_calls";
};
