/*
 * Lists the children of a folder, or sums the sizes of the regular files below it by recursion.
 * walk opens the top folder and sumBelow opens each sub-folder relative to its parent's
 * descriptor, so one descriptor per level is open at a time. A failure anywhere gives no result
 * instead of a partial sum. Links met on the way are not followed; only list follows a link given
 * as the folder itself.
 */
#include "VKLFolderSizeWalker.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns a DIR stream made from a folder descriptor.
class FolderStream {
public:
    // Takes the descriptor over: closedir releases it later, or it is closed here when no stream
    // could be made.
    explicit FolderStream(int fd)
        : m_dir(fd >= 0 ? ::fdopendir(fd) : nullptr)
    {
        if (fd >= 0 && !m_dir)
            ::close(fd);
    }
    ~FolderStream()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    int fd() const { return ::dirfd(m_dir); }
    // The next item other than "." and ".."; null at the end or on an error (errno set then).
    dirent* next()
    {
        for (;;) {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart, so it is cleared before each call.
            errno = 0;
            dirent* item = ::readdir(m_dir);
            if (!item)
                return nullptr;
            const char* name = item->d_name;
            // Skips exactly "." and ".."; names such as ".git" or "..." are returned.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            return item;
        }
    }

private:
    DIR* m_dir;
};

// The kind and size of one item, its facts read only when the listing does not give its kind
// or it is a regular file. False when the facts cannot be read.
bool readChild(int folder, const dirent& item, VKLFolderSizeWalker::Child& child)
{
    unsigned char type = item.d_type;
    // Some file systems do not report the kind, and a regular file needs its size anyway.
    if (type == DT_REG || type == DT_UNKNOWN) {
        struct stat facts {};
        if (::fstatat(folder, item.d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        // Links, sockets and devices end up as neither file nor folder, so they add no bytes.
        type = S_ISREG(facts.st_mode) ? DT_REG : S_ISDIR(facts.st_mode) ? DT_DIR : DT_UNKNOWN;
        if (type == DT_REG)
            child.size = quint64(facts.st_size);
    }
    child.isDirectory = type == DT_DIR;
    child.isRegularFile = type == DT_REG;
    return true;
}

} // namespace

VKLFolderSizeWalker::VKLFolderSizeWalker(const std::atomic<bool>& stopping, FaultHook hook)
    : m_stopping(stopping)
    , m_hook(std::move(hook))
{}

int VKLFolderSizeWalker::openFolder(int parent, const QByteArray& name, const QString& path,
                                    bool follow) const
{
    if (m_hook) {
        if (const int error = m_hook(path)) {
            // Makes the hook's error look like a failed openat to the caller.
            errno = error;
            return -1;
        }
    }
    // Without follow, a folder replaced by a link after it was listed fails to open instead of
    // leading elsewhere.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    return ::openat(parent, name.constData(), flags);
}

std::optional<std::vector<VKLFolderSizeWalker::Child>>
VKLFolderSizeWalker::list(const QString& folder) const
{
    FolderStream stream(openFolder(AT_FDCWD, platform::encodeFileName(folder), folder, true));
    if (!stream.isOpen())
        return std::nullopt;
    std::vector<Child> children;
    while (const dirent* item = stream.next()) {
        Child child;
        child.name = item->d_name;
        if (!readChild(stream.fd(), *item, child))
            return std::nullopt;
        children.push_back(std::move(child));
    }
    // Tells an error from the end of the folder, so nothing that may change errno can come between
    // the last next() and this test.
    if (errno != 0)
        return std::nullopt;
    return children;
}

std::optional<VKLFolderSizeWalker::Sum> VKLFolderSizeWalker::walk(const QString& folder) const
{
    Sum sum;
    const int fd = openFolder(AT_FDCWD, platform::encodeFileName(folder), folder, false);
    if (fd < 0 || !sumBelow(fd, folder, sum))
        return std::nullopt;
    return sum;
}

// Takes the descriptor over and closes it.
bool VKLFolderSizeWalker::sumBelow(int folder, const QString& path, Sum& sum) const
{
    FolderStream stream(folder);
    // The stop flag is read once on entering each folder; the false it causes ends the whole walk.
    if (!stream.isOpen() || m_stopping.load(std::memory_order_relaxed))
        return false;
    while (const dirent* item = stream.next()) {
        // Counts every item, folders and links included, though only regular files add bytes.
        ++sum.items;
        Child child;
        if (!readChild(stream.fd(), *item, child))
            return false;
        if (child.isRegularFile) {
            sum.bytes += child.size;
        } else if (child.isDirectory) {
            const QString below = platform::childPath(path, platform::decodeFileName(item->d_name));
            // Opens by the raw name bytes, so a name that does not survive decoding still works;
            // the decoded path serves the hook.
            const int fd = openFolder(stream.fd(), QByteArray(item->d_name), below, false);
            if (fd < 0 || !sumBelow(fd, below, sum))
                return false;
        }
    }
    return errno == 0;
}
