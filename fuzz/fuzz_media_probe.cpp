// libFuzzer target over the media module's probe, fed through a memory file as the program
// feeds it a file's descriptor.

#include "Model/MediaProbe.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" const MediaProbe* tarnix_media_calls();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MediaProbe* const module = tarnix_media_calls();
    const int fd = ::memfd_create("media", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    size_t written = 0;
    while (written < size) {
        const ssize_t got = ::write(fd, data + written, size - written);
        if (got <= 0)
            std::abort();
        written += size_t(got);
    }
    ::lseek(fd, 0, SEEK_SET);
    MediaProbe::Facts facts;
    // The program's limit is longer; a probe that outlives libFuzzer's -timeout is a hang.
    module->probe(fd, int64_t(size), 1000, &facts);
    ::close(fd);
    return 0;
}
