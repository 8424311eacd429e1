#pragma once

#include <QSize>
#include <QString>
#include <chrono>
#include <optional>

// What the header of a sound or film file says, read by the media module (MediaProbe.h, opened
// when first needed): the container and its stream headers only, never decoded, with small
// probe limits and a time limit, through our own descriptor (the name's exact bytes; only
// regular files, so a pipe never blocks; no URL or other file the file names is ever opened).
// Thread-safe: each call has its own demuxer.
struct VKLMediaContainer {
    std::optional<double> duration; // seconds
    std::optional<QSize> videoSize; // of the main video stream (cover art left out)

    // Long enough for a header on a slow disk; a reader stuck longer is on a hostile file.
    static constexpr std::chrono::milliseconds kTimeLimit{3000};

    // None when the file cannot be opened, no demuxer understands it or the time ran out.
    static std::optional<VKLMediaContainer> read(const QString& path,
                                                 std::chrono::milliseconds timeLimit = kTimeLimit);
};
