#include "SparePartFile.h"

#include "FilePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SparePartFile::~SparePartFile()
{
    drop();
}

bool SparePartFile::keep(const QString& path, const FileAttributes& placeholder)
{
    drop();
    // Not blocking: should a FIFO have taken the name meanwhile, the open must not wait for a
    // reader.
    posix::UniqueFd fd(::open(posix::encodePath(path).constData(),
                              O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat facts {};
    if (!fd.valid() || ::fstat(fd.get(), &facts) != 0)
        return false;
    const bool ours = quint64(facts.st_dev) == placeholder.device &&
                      quint64(facts.st_ino) == placeholder.inode && S_ISREG(facts.st_mode) &&
                      facts.st_uid == ::geteuid();
    // Anyone who could open it while it stood under the target's name could read what is
    // written into it next; anything written into it meanwhile is not ours to write over.
    const bool privateAndEmpty =
        (facts.st_mode & 077) == 0 && facts.st_size == 0 && facts.st_nlink == 1;
    if (!ours || !privateAndEmpty)
        return false;
    m_path = path;
    m_folder = parentFolder(path);
    m_fd = std::move(fd);
    m_device = placeholder.device;
    m_inode = placeholder.inode;
    return true;
}

std::optional<SparePartFile::Taken> SparePartFile::takeFor(const QString& folder)
{
    if (!m_fd.valid())
        return std::nullopt;
    if (folder != m_folder) {
        drop();
        return std::nullopt;
    }
    Taken taken{std::move(m_path), std::move(m_fd)};
    m_path.clear();
    m_folder.clear();
    return taken;
}

void SparePartFile::drop()
{
    if (!m_fd.valid())
        return;
    const QByteArray native = posix::encodePath(m_path);
    struct stat facts {};
    // Only while the name is still our file: another item under it stays.
    if (::lstat(native.constData(), &facts) == 0 && quint64(facts.st_dev) == m_device &&
        quint64(facts.st_ino) == m_inode)
        ::unlink(native.constData());
    m_fd.closeChecked();
    m_path.clear();
    m_folder.clear();
}

} // namespace platform
