/*
 * Finds a MIME type in steps of rising cost. ofFile() asks stat() for the kind of item, then
 * ofName() for the patterns its name matches, and opens the file for firstBytes() and ofData()
 * when the name leaves doubt. Results are not kept between calls.
 */
#include "ContentType.h"

#include "Platform/Files/FactReads.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"

#include <QMimeDatabase>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QMimeType named(const char* name)
{
    return QMimeDatabase().mimeTypeForName(QLatin1String(name));
}

// Absent for a regular file, which tells the caller to go on by name and content.
std::optional<QMimeType> specialType(mode_t mode)
{
    if (S_ISDIR(mode))
        return named("inode/directory");
    if (S_ISCHR(mode))
        return named("inode/chardevice");
    if (S_ISBLK(mode))
        return named("inode/blockdevice");
    if (S_ISFIFO(mode))
        return named("inode/fifo");
    if (S_ISSOCK(mode))
        return named("inode/socket");
    return std::nullopt;
}

// The first bytes of a regular file, or none. The access time is left alone where the file is
// ours, as GIO does; a file swapped for a pipe between the look and the opening is not read.
std::optional<QByteArray> firstBytes(const QByteArray& path)
{
    // O_NONBLOCK keeps the opening of a pipe without a writer from waiting, and O_NOCTTY keeps a
    // terminal from becoming the controlling one of this process.
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.constData(), flags | O_NOATIME);
    // Linux refuses O_NOATIME with EPERM on a file of another owner, so the opening is repeated
    // without it.
    if (fd < 0 && errno == EPERM)
        fd = ::open(path.constData(), flags);
    if (fd < 0)
        return std::nullopt;
    struct stat facts {};
    QByteArray data;
    // The opened descriptor is examined, not the path, which may name another item by now.
    if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode)) {
        data.resize(ContentType::sniffLength);
        qsizetype filled = 0;
        // read() may deliver less than asked. For a 1000-byte file the first round gets 1000, the
        // second asks for 3096 and gets 0, and the buffer is cut to 1000.
        while (filled < data.size()) {
            const ssize_t got = ::read(fd, data.data() + filled, size_t(data.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += got;
        }
        data.truncate(filled);
    } else {
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    return data;
}

} // namespace

ContentType::ByName ContentType::ofName(const QString& name)
{
    const QMimeDatabase database;
    const QList<QMimeType> types = database.mimeTypesForFileName(name);
    if (types.isEmpty())
        return {database.mimeTypeForName(QStringLiteral("application/octet-stream")), false};
    return {types.front(), types.size() == 1};
}

QMimeType ContentType::ofFile(const QString& path)
{
    return ofFile(path, nameOfPath(path));
}

QMimeType ContentType::ofFile(const QString& path, const QString& name)
{
    const QByteArray bytes = encodeFileName(path);
    struct stat facts {};
    FactReads::note();
    // A NUL would end the C string early and make stat() look at another path.
    if (bytes.contains('\0') || ::stat(bytes.constData(), &facts) != 0)
        return ofName(name).type;
    // The kind comes before the name, so a folder called "photo.png" is still a folder.
    if (const auto special = specialType(facts.st_mode))
        return *special;
    const ByName byName = ofName(name);
    if (byName.decides)
        return byName.type;
    if (facts.st_size == 0)
        return named("text/plain");
    const auto data = firstBytes(bytes);
    return data ? ofData(name, *data) : byName.type;
}

QMimeType ContentType::ofData(const QString& name, const QByteArray& data)
{
    if (data.isEmpty())
        return named("text/plain");
    return QMimeDatabase().mimeTypeForFileNameAndData(name, data);
}

} // namespace platform
