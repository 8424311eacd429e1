#include "VKLFolderListing.h"

#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/HiddenNames.h"
#include "Platform/Files/OwnTemporaries.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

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

VKLFolderListing::VKLFolderListing(const QString& folder, bool hiddenVisible)
{
    const QByteArray nativeFolder = platform::encodeFileName(folder);
    if (nativeFolder.isEmpty() || nativeFolder.contains('\0'))
        throw listingError(ENOENT, folder);
    // Tests hold a listing here to stand for a slow disk, or make it fail.
    using platform::FileSystem;
    if (const int error = FileSystem::shared().injectedFault(FileSystem::Step::list, folder))
        throw listingError(error, folder);
    m_dir = ::opendir(nativeFolder.constData());
    if (!m_dir)
        throw listingError(errno, folder);
    const bool endsWithSlash = folder.endsWith(u'/');
    m_prefix = endsWithSlash ? folder : folder + u'/';
    m_nativePrefix = endsWithSlash ? nativeFolder : nativeFolder + '/';
    m_hiddenNames = platform::HiddenNames::readAt(::dirfd(m_dir));
    while (true) {
        errno = 0;
        const dirent* found = ::readdir(m_dir);
        if (!found)
            break;
        const char* name = found->d_name;
        if (isDotOrDotDot(name))
            continue;
        const size_t length = std::strlen(name);
        // Most folders have no ".hidden": no name is looked up (nor copied) then.
        if (!hiddenVisible &&
            (name[0] == '.' ||
             (!m_hiddenNames.isEmpty() &&
              m_hiddenNames.contains(QByteArray::fromRawData(name, qsizetype(length))))))
            continue;
        // What our copies and archives write in flight is no item of the folder yet.
        if (platform::OwnTemporaries::isOwnTemporary(folder, name))
            continue;
        m_offsets.push_back(quint32(m_names.size()));
        m_types.push_back(found->d_type);
        m_names.insert(m_names.end(), name, name + length + 1);
    }
    if (errno != 0) {
        const int error = errno;
        ::closedir(m_dir);
        throw listingError(error, folder);
    }
}

VKLFolderListing::~VKLFolderListing()
{
    ::closedir(m_dir);
}

QByteArray VKLFolderListing::nativeName(qsizetype index) const
{
    const char* start = m_names.data() + m_offsets[size_t(index)];
    return QByteArray::fromRawData(start, qsizetype(std::strlen(start)));
}

QString VKLFolderListing::name(qsizetype index) const
{
    return platform::decodeFileName(nativeName(index));
}

bool VKLFolderListing::isListedHidden(qsizetype index) const
{
    return !m_hiddenNames.isEmpty() && m_hiddenNames.contains(nativeName(index));
}

std::optional<bool> VKLFolderListing::isDirectory(qsizetype index) const
{
    const unsigned char type = m_types[size_t(index)];
    if (type != DT_UNKNOWN)
        return type == DT_DIR;
    struct stat facts {};
    if (::fstatat(folderFd(), nativeName(index).constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return S_ISDIR(facts.st_mode);
}

QStringList VKLFolderListing::listPaths(const QString& folder, bool hiddenVisible)
{
    const VKLFolderListing listing(folder, hiddenVisible);
    QStringList paths;
    paths.reserve(listing.size());
    for (qsizetype i = 0; i < listing.size(); ++i)
        paths.append(listing.pathOf(listing.name(i)));
    return paths;
}

std::optional<qsizetype> VKLFolderListing::countItems(const QString& folder)
{
    try {
        return VKLFolderListing(folder, true).size();
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}
