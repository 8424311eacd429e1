/*
 * Reads a folder through one open directory stream and keeps the names in memory blocks that stay
 * put. The public constructor opens the folder and reads it whole, filling the lists that look-ups
 * by index need. The other constructor only opens it; the caller then runs readInParts, which
 * hands out pointers into the same blocks. The stream keeps its position between calls and closes
 * with the listing, so the listing must outlive its parts and any use of its descriptor.
 */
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

// Names are kept in blocks of these sizes (a name is at most NAME_MAX bytes): most folders fit
// the first, a big one takes a few hundred names per block after it.
constexpr size_t kFirstBlockSize = 4096;
constexpr size_t kBlockSize = 64 * 1024;

} // namespace

VKLFolderListing::VKLFolderListing(const QString& folder, bool hiddenVisible)
    : VKLFolderListing(folder, hiddenVisible, Reading::inParts)
{
    // Once the delegated constructor is done, a throw here runs the destructor, which closes.
    readInParts(0, {});
}

VKLFolderListing::VKLFolderListing(const QString& folder, bool hiddenVisible, Reading)
    : m_hiddenVisible(hiddenVisible)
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
    m_folder = folder;
    // Both prefixes end in exactly one added or existing slash: "/a" becomes "/a/", while "/"
    // stays "/", so joining "b" gives "/b" rather than "//b".
    const bool endsWithSlash = folder.endsWith(u'/');
    m_prefix = endsWithSlash ? folder : folder + u'/';
    m_nativePrefix = endsWithSlash ? nativeFolder : nativeFolder + '/';
    // Read before the first item and only looked up afterwards, which is what lets isListedHidden
    // run on other threads during the reading.
    m_hiddenNames = platform::HiddenNames::readAt(::dirfd(m_dir));
}

bool VKLFolderListing::readInParts(qsizetype partSize, const PartReady& partReady,
                                   std::optional<qsizetype> handOutAtMost)
{
    std::unique_ptr<Part> part;
    qsizetype handedOut = 0;
    const auto handOut = [&] {
        if (part && !part->names.empty())
            partReady(std::move(part));
        part.reset();
    };
    while (true) {
        // A null from readdir means end or failure, told apart by errno alone. It is cleared on
        // each turn because the calls further down may leave a value in it.
        errno = 0;
        const dirent* found = ::readdir(m_dir);
        if (!found)
            break;
        const char* name = found->d_name;
        if (isDotOrDotDot(name))
            continue;
        const size_t length = std::strlen(name);
        // Most folders have no ".hidden": no name is looked up (nor copied) then.
        if (!m_hiddenVisible &&
            (name[0] == '.' ||
             (!m_hiddenNames.isEmpty() &&
              m_hiddenNames.contains(QByteArray::fromRawData(name, qsizetype(length))))))
            continue;
        // What our copies and archives write in flight is no item of the folder yet.
        if (platform::OwnTemporaries::isOwnTemporary(m_folder, name))
            continue;
        // The next readdir may overwrite d_name, so the name is copied before it goes into a list
        // or a part.
        const char* kept = keep(name, length);
        ++m_count;
        // Without a callback this is the whole reading: names and types grow together, so one
        // index serves both.
        if (!partReady) {
            m_names.push_back(kept);
            m_types.push_back(found->d_type);
            continue;
        }
        if (!part)
            part = std::make_unique<Part>();
        part->names.push_back(kept);
        if (qsizetype(part->names.size()) < partSize)
            continue;
        // The limit is tested only after a full part, so it can be passed: with parts of 256 and a
        // limit of 600, reading stops at 768. The stream stays there for the next call, which
        // answers true even if it finds nothing more.
        handedOut += partSize;
        handOut();
        if (handOutAtMost && handedOut >= *handOutAtMost)
            return false;
    }
    // On failure the unfinished part is dropped, while parts already handed out remain valid.
    if (errno != 0)
        throw listingError(errno, m_folder);
    // Hands out the short last part. With 512 items in parts of 256 nothing is left, and the
    // callback is not called again.
    if (partReady)
        handOut();
    return true;
}

const char* VKLFolderListing::keep(const char* name, size_t length)
{
    // The extra byte is for the NUL. With 4090 of 4096 bytes used, a 5-byte name still fits
    // exactly; a 6-byte one opens a new block, leaving the rest of the old one unused. Growing
    // m_blocks moves only the owning pointers, not the characters.
    if (m_blocks.empty() || m_blockUsed + length + 1 > m_blockSize) {
        m_blockSize = m_blocks.empty() ? kFirstBlockSize : kBlockSize;
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char* kept = m_blocks.back().get() + m_blockUsed;
    std::memcpy(kept, name, length + 1);
    m_blockUsed += length + 1;
    return kept;
}

VKLFolderListing::~VKLFolderListing()
{
    ::closedir(m_dir);
}

QByteArray VKLFolderListing::nativeName(qsizetype index) const
{
    // The index is not checked, and the result borrows the listing's bytes instead of owning them.
    const char* start = m_names[size_t(index)];
    return QByteArray::fromRawData(start, qsizetype(std::strlen(start)));
}

QString VKLFolderListing::name(qsizetype index) const
{
    return platform::decodeFileName(nativeName(index));
}

bool VKLFolderListing::isListedHidden(qsizetype index) const
{
    return isListedHidden(m_names[size_t(index)]);
}

bool VKLFolderListing::isListedHidden(const char* nativeName) const
{
    return !m_hiddenNames.isEmpty() && m_hiddenNames.contains(QByteArray::fromRawData(
                                           nativeName, qsizetype(std::strlen(nativeName))));
}

// A symbolic link to a folder answers false on both ways, as the fallback does not follow links
// either.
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
    // Paths are built as owned strings, so they outlast this temporary listing.
    const VKLFolderListing listing(folder, hiddenVisible);
    QStringList paths;
    paths.reserve(listing.size());
    for (qsizetype i = 0; i < listing.size(); ++i)
        paths.append(listing.pathOf(listing.name(i)));
    return paths;
}

std::optional<qsizetype> VKLFolderListing::countItems(const QString& folder, bool hiddenVisible)
{
    try {
        return VKLFolderListing(folder, hiddenVisible).size();
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}
