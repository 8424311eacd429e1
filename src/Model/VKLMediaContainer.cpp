/*
 * Opens the path itself, hands the descriptor, size and time limit to the media module, and turns
 * the numbers it reports into optional values. Each early return comes before a file is open, so
 * the single close covers every path after that.
 */
#include "VKLMediaContainer.h"

#include "MediaProbe.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/OwnModule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null when the module is missing: the files then have no media facts, as damaged ones.
const MediaProbe* mediaModule()
{
    // Looked up once, on the first call from any thread; a null result is kept too.
    static const MediaProbe* const calls =
        platform::ownModuleCalls<MediaProbe>("media", MediaProbe::moduleEntry);
    return calls;
}

} // namespace

std::optional<VKLMediaContainer> VKLMediaContainer::read(const QString& path,
                                                         std::chrono::milliseconds timeLimit)
{
    const MediaProbe* module = mediaModule();
    if (!module)
        return std::nullopt;
    const QByteArray native = platform::encodeFileName(path);
    // A zero byte would end the C string early and open a different, shorter name.
    if (native.isEmpty() || native.contains('\0'))
        return std::nullopt;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat facts {};
    std::optional<VKLMediaContainer> result;
    MediaProbe::Facts found;
    // The type can only be checked once the file is open, so O_NONBLOCK above keeps a pipe from
    // stalling the open.
    if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) &&
        module->probe(fd, int64_t(facts.st_size), int(timeLimit.count()), &found)) {
        result.emplace();
        if (found.durationSeconds >= 0)
            result->duration = found.durationSeconds;
        if (found.videoWidth > 0 && found.videoHeight > 0)
            result->videoSize = QSize(found.videoWidth, found.videoHeight);
    }
    ::close(fd);
    return result;
}
