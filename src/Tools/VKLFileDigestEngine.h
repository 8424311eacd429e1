#pragma once

#include "VKLFileHashDelegate.h"

#include <QByteArray>
#include <functional>
#include <sys/types.h>
#include <vector>

// Computes every requested checksum of one file in a single sequential read, in chunks of one
// mebibyte, reporting to a delegate on the calling thread. Only regular files are read (a link
// counts by its target); a pipe, socket or device would block or never end and is refused with
// an error, as is a read that fails midway: no digest of part of a file ever leaves the engine.
// One engine serves one thread; its buffer is reused from file to file.
class VKLFileDigestEngine {
public:
    static constexpr qint64 chunkLength = 1 << 20;

    // read(2) by default; tests put a failing one in its place.
    using ReadFunction = std::function<ssize_t(int fd, void* buffer, size_t length)>;
    explicit VKLFileDigestEngine(ReadFunction read = {});

    void computeFileDigests(const QString& path, const VKLFileHashTypes& types,
                            VKLFileHashDelegate& delegate);

private:
    ssize_t readChunk(int fd);

    ReadFunction m_read;
    std::vector<char> m_buffer;
};
