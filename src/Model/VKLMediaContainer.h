#pragma once

#include <QSize>
#include <QString>
#include <optional>

// What the header of a sound or film file says, read with FFmpeg's libavformat (opened when
// first needed): the container and its stream headers only, with small probe limits, through
// our own descriptor (the name's exact bytes; only regular files, so a pipe never blocks; no URL
// is ever interpreted). Thread-safe: each call has its own demuxer.
struct VKLMediaContainer {
    std::optional<double> duration; // seconds
    std::optional<QSize> videoSize; // of the main video stream (cover art left out)

    // None when the file cannot be opened or no demuxer understands it.
    static std::optional<VKLMediaContainer> read(const QString& path);
};
