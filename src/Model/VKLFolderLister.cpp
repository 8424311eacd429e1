/*
 * Walks one folder with readdir and passes each item to a visitor, as raw bytes and as decoded
 * text. forEachItem does the walking; listPaths and countItems are thin visitors over it. The open
 * folder belongs to the walk and closes when it ends, also by an exception.
 */
#include "VKLFolderLister.h"

#include "Platform/FileError.h"
#include "Platform/FileName.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

platform::FileError listingError(int error, const QString& folder)
{
    return platform::FileError::fromErrno(
        error, folder, platform::quotedAction("Could not list the folder “%1”", folder));
}

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

void VKLFolderLister::forEachItem(const QString& folder, bool hiddenVisible, const Visitor& visit)
{
    // An embedded NUL would cut the path short in opendir and open a different folder, so such a
    // path is reported as not found.
    const QByteArray nativeFolder = platform::encodeFileName(folder);
    if (nativeFolder.isEmpty() || nativeFolder.contains('\0'))
        throw listingError(ENOENT, folder);
    DirHandle dir(::opendir(nativeFolder.constData()));
    if (!dir)
        throw listingError(errno, folder);
    const int folderFd = ::dirfd(dir.get());
    const bool endsWithSlash = folder.endsWith(u'/');
    const QString folderPrefix = endsWithSlash ? folder : folder + u'/';
    const QByteArray nativePrefix = endsWithSlash ? nativeFolder : nativeFolder + '/';
    while (true) {
        // readdir returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* found = ::readdir(dir.get());
        if (!found) {
            if (errno != 0)
                throw listingError(errno, folder);
            return;
        }
        const char* rawName = found->d_name;
        if (isDotOrDotDot(rawName) || (!hiddenVisible && rawName[0] == '.'))
            continue;
        // Wraps readdir's own buffer without copying, and the next readdir may overwrite it. A
        // visitor that keeps the name must make a deep copy.
        const QByteArray nativeName =
            QByteArray::fromRawData(rawName, qsizetype(std::strlen(rawName)));
        const QString name = platform::decodeFileName(nativeName);
        const QByteArray nativePath = nativePrefix + nativeName;
        const QString path = folderPrefix + name;
        visit(Item{folderFd, nativeName, nativePath, name, path});
    }
}

QStringList VKLFolderLister::listPaths(const QString& folder, bool hiddenVisible)
{
    QStringList paths;
    forEachItem(folder, hiddenVisible, [&](const Item& item) { paths.append(item.path); });
    return paths;
}

std::optional<qsizetype> VKLFolderLister::countItems(const QString& folder)
{
    // An empty folder gives 0, which differs from the empty answer for a failed listing.
    qsizetype count = 0;
    try {
        forEachItem(folder, true, [&](const Item&) { ++count; });
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
    return count;
}
