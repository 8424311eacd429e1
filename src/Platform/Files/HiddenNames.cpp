#include "HiddenNames.h"

#include "FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray readSmallRegularFile(int fd)
{
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode) ||
        facts.st_size > HiddenNames::maximumFileSize)
        return {};
    QByteArray content(qsizetype(facts.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t got = ::read(fd, content.data() + done, size_t(content.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    content.truncate(done);
    return content;
}

} // namespace

QSet<QByteArray> HiddenNames::readAt(int folderFd)
{
    const int fd = ::openat(folderFd, ".hidden", O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const QByteArray content = readSmallRegularFile(fd);
    ::close(fd);
    QSet<QByteArray> names;
    for (const QByteArray& line : content.split('\n')) {
        if (!line.isEmpty())
            names.insert(line);
    }
    return names;
}

bool HiddenNames::listsItem(const QString& path)
{
    QByteArray native = encodeFileName(path);
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0 || slash + 1 >= native.size())
        return false;
    const QByteArray folder = slash == 0 ? QByteArray("/") : native.left(slash);
    const int folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    const bool listed = readAt(folderFd).contains(native.mid(slash + 1));
    ::close(folderFd);
    return listed;
}

} // namespace platform
