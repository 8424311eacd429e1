/*
 * Carries out file operations as Linux system calls and turns a failed call's errno into a
 * FileError that names the path; the lookups that answer an optional or a bool report failure
 * through that answer instead. A copy starts in copyItem, which settles what may be copied where,
 * and then runs through copyAny, which picks a method by item type and is called again by
 * copyFolder for each child. File contents go through a reader from openForReading and a writer
 * from createWriter, and the target gets its name at the commit. Modes and times are set after the
 * contents, since filling an item would change its date. The fault hook is the only state, guarded
 * by a mutex and asked through injectedFault.
 */
#include "FileSystem.h"

#include "AtomicFileWriter.h"
#include "FactReads.h"
#include "FileError.h"
#include "FilePath.h"
#include "FileReader.h"
#include "OwnTemporaries.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/SharedInstance.h"
#include "PosixCalls.h"
#include "SparePartFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// 1 MiB, the most that copyFile asks for in one step. The same constant is compared with the
// answer to decide whether to go on.
constexpr qint64 kCopyChunk = 1 << 20;

using posix::encodePath;
using posix::UniqueFd;

// Makes the text of a path regular without touching the disk: "/a//b/" becomes "/a/b". Dropping
// the trailing slash matters for links, because the system follows a link whose path ends in a
// slash.
QString cleaned(const QString& path)
{
    return QDir::cleanPath(path);
}

// Sockets, devices and FIFOs all become `other`; copyAny tells the FIFO apart again by the mode.
ItemType typeOf(mode_t mode)
{
    if (S_ISREG(mode))
        return ItemType::regular;
    if (S_ISDIR(mode))
        return ItemType::directory;
    if (S_ISLNK(mode))
        return ItemType::symlink;
    return ItemType::other;
}

// Shared by the path lookups and the fstat of an open file, so both describe an item in the same
// way.
FileAttributes attributesFrom(const struct stat& facts)
{
    FileAttributes attributes;
    attributes.type = typeOf(facts.st_mode);
    // The whole st_mode is kept, file type bits included; copyAny needs them for its S_ISFIFO
    // test.
    attributes.mode = facts.st_mode;
    attributes.owner = facts.st_uid;
    attributes.group = facts.st_gid;
    // Folders and links have an st_size of their own, which is not a length of contents, so only a
    // regular file reports one.
    attributes.size = attributes.type == ItemType::regular ? quint64(facts.st_size) : 0;
    attributes.accessTime = facts.st_atim;
    attributes.modificationTime = facts.st_mtim;
    attributes.changeTime = facts.st_ctim;
    attributes.device = facts.st_dev;
    attributes.inode = facts.st_ino;
    return attributes;
}

// The facts of a path by stat or lstat. A path with an embedded NUL has none: the system would
// describe the shorter path before the NUL.
std::optional<struct stat> statOf(const QString& path, int (*function)(const char*, struct stat*))
{
    // The call sees the bytes only up to the first NUL, so the test for one has to come before the
    // call.
    const QByteArray native = encodePath(path);
    struct stat facts {};
    FactReads::note();
    if (native.contains('\0') || function(native.constData(), &facts) != 0)
        return std::nullopt;
    return facts;
}

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void throwErrno(int error, const QString& path, const QString& action)
{
    throw FileError::fromErrno(error, path, action);
}

// For steps that cannot go on without the facts. A link is described itself, not its target, and
// `actionFormat` is the message with a place for the path.
FileAttributes lstatOrThrow(const QString& path, const char* actionFormat)
{
    struct stat facts {};
    if (::lstat(encodePath(path).constData(), &facts) != 0)
        throwErrno(errno, path, quotedAction(actionFormat, path));
    return attributesFrom(facts);
}

// Closing the stream also closes the descriptor beneath it, so a descriptor handed to fdopendir
// must not be closed a second time.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The names in an open folder, in byte order.
std::vector<QByteArray> namesIn(DIR* dir, const QString& path)
{
    std::vector<QByteArray> names;
    for (;;) {
        // readdir answers null both at the end and on failure and leaves errno alone at the end.
        // Without this reset, an old errno would make a complete listing look failed.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                throwErrno(errno, path, quotedAction("Could not list “%1”", path));
            break;
        }
        // A copy of the name, since the next readdir may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // readdir promises no order. Sorting the bytes makes listings and copies run in the same order
    // whatever the file system.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<QByteArray> namesIn(const QString& path)
{
    DirHandle dir(::opendir(encodePath(path).constData()));
    if (!dir)
        throwErrno(errno, path, quotedAction("Could not list “%1”", path));
    return namesIn(dir.get(), path);
}

// Removes `name` in the open folder dirFd; a folder's contents first. Works on descriptors, so
// a link put in place of a folder meanwhile is removed, not followed.
void removeAt(int dirFd, const QByteArray& name, const QString& path)
{
    struct stat facts {};
    // The type decides between opening a folder and unlinking; with AT_SYMLINK_NOFOLLOW a link to
    // a folder counts as a link and is simply unlinked.
    if (::fstatat(dirFd, name.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0)
        throwErrno(errno, path, quotedAction("Could not remove “%1”", path));
    if (S_ISDIR(facts.st_mode)) {
        // O_NOFOLLOW and O_DIRECTORY make the open fail if the folder was swapped for a link or a
        // file after the fstatat, so nothing outside the tree is emptied.
        const int fd =
            ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            throwErrno(errno, path, quotedAction("Could not remove “%1”", path));
        // From here the stream owns fd. Only when fdopendir fails does fd stay ours to close.
        DirHandle dir(::fdopendir(fd));
        if (!dir) {
            // Kept before the close, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            throwErrno(error, path, quotedAction("Could not remove “%1”", path));
        }
        // The names are all read before the first removal, because removing entries while readdir
        // walks the folder could make it skip some. Each level keeps its folder open while it
        // works below, so depth costs descriptors; the path passed down serves only the messages.
        for (const QByteArray& child : namesIn(dir.get(), path))
            removeAt(::dirfd(dir.get()), child, childPath(path, platform::decodeFileName(child)));
    }
    // unlinkat refuses a folder without AT_REMOVEDIR and refuses anything else with it. The folder
    // must be empty by now: an item added after the listing makes this call fail.
    const int flags = S_ISDIR(facts.st_mode) ? AT_REMOVEDIR : 0;
    if (::unlinkat(dirFd, name.constData(), flags) != 0)
        throwErrno(errno, path, quotedAction("Could not remove “%1”", path));
}

// canonicalFilePath is empty for a path that does not exist; the path as given then stands in, so
// the caller always has something to compare.
QString canonicalOrSelf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// Compares text only, so both paths must be spelled the same way. The added slash keeps "/a/bc"
// from counting as inside "/a/b", the root already ends in one, and a folder does not lie inside
// itself.
bool liesInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Adds each item before going into it, which puts folders ahead of their contents. An item that
// vanishes between the listing and its lstat ends the whole walk with an error.
void listInto(const FileSystem& fileSystem, const QString& folder, std::vector<TreeEntry>& entries)
{
    // Asked once for every folder on the way down, so a test can fail a listing at any depth.
    if (const int error = fileSystem.injectedFault(FileSystem::Step::list, folder))
        throwErrno(error, folder, quotedAction("Could not list “%1”", folder));
    for (const QByteArray& name : namesIn(folder)) {
        const QString path = childPath(folder, platform::decodeFileName(name));
        const FileAttributes facts = lstatOrThrow(path, "Could not list “%1”");
        entries.push_back({path, facts.type, facts.size});
        // The type comes from lstat, so a link to a folder is not entered and a link back to a
        // parent cannot make the walk endless.
        if (facts.type == ItemType::directory)
            listInto(fileSystem, path, entries);
    }
}

} // namespace

FileSystem::FileSystem() = default;
FileSystem::~FileSystem() = default;

FileSystem& FileSystem::shared()
{
    static SharedInstance<FileSystem> instance;
    return instance.get();
}

std::optional<FileAttributes> FileSystem::attributesOfItem(const QString& path) const
{
    const auto facts = statOf(path, ::lstat);
    return facts ? std::optional(attributesFrom(*facts)) : std::nullopt;
}

std::optional<FileAttributes> FileSystem::attributesFollowingLinks(const QString& path) const
{
    const auto facts = statOf(path, ::stat);
    return facts ? std::optional(attributesFrom(*facts)) : std::nullopt;
}

// Through lstat, so a dangling link counts as an item; callers looking for a free name rely on
// this.
bool FileSystem::itemExists(const QString& path) const
{
    return statOf(path, ::lstat).has_value();
}

bool FileSystem::fileExists(const QString& path) const
{
    return statOf(path, ::stat).has_value();
}

bool FileSystem::isImmutable(const QString& path) const
{
    // statx reports the flag without opening the item, so a locked file that we may not read
    // still counts as locked.
    struct statx facts {};
    FactReads::note();
    if (::statx(AT_FDCWD, encodePath(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS,
                &facts) != 0)
        return false;
    // The mask says whether the file system reports the flag at all; a clear bit there means
    // unknown, which is answered as false.
    return (facts.stx_attributes_mask & STATX_ATTR_IMMUTABLE) &&
           (facts.stx_attributes & STATX_ATTR_IMMUTABLE);
}

// Climbs while the parent is on the same device. With a file system mounted on /mnt/usb,
// /mnt/usb/x climbs to /mnt/usb, whose parent /mnt has another device, and /mnt/usb is the answer.
QString FileSystem::mountPointOf(const QString& path) const
{
    // Made absolute first, so that climbing ends at "/", the one path both loops stop at.
    QString current = cleaned(QDir::isAbsolutePath(path) ? path : QDir::current().filePath(path));
    struct stat facts {};
    // Finds the nearest existing ancestor of a missing item and leaves its facts in `facts` for
    // the device below.
    while (::lstat(encodePath(current).constData(), &facts) != 0 && current != QLatin1String("/"))
        current = parentFolder(current);
    const dev_t device = facts.st_dev;
    while (current != QLatin1String("/")) {
        const QString parent = parentFolder(current);
        if (::lstat(encodePath(parent).constData(), &facts) != 0 || facts.st_dev != device)
            return current;
        current = parent;
    }
    return current;
}

void FileSystem::moveItem(const QString& source, const QString& target)
{
    const QString from = cleaned(source);
    const QString to = cleaned(target);
    // The rename itself refuses a folder moved into itself (EINVAL, also where a link leads
    // there): the source is looked at only then, to name the fault, not before every move.
    const int error =
        posix::renameNoReplace(encodePath(from), encodePath(to), injectedFault(Step::move, from));
    if (!error)
        return;
    const auto facts = error == EINVAL ? attributesOfItem(from) : std::nullopt;
    // EINVAL can have other causes, so the special message needs proof: either the cleaned text
    // shows it, as with "/a" to "/a/b", or the device and inode do where the target is spelled
    // differently. Otherwise the general error is thrown.
    if (facts && facts->type == ItemType::directory &&
        (liesInside(to, from) ||
         posix::wouldLieInside(encodePath(to), dev_t(facts->device), ino_t(facts->inode))))
        throw FileError(FileErrorCode::other, EINVAL, from,
                        quotedAction("Could not move “%1” into itself.", from));
    throwErrno(error, from, quotedAction("Could not move “%1” to “%2”", from, to));
}

void FileSystem::exchangeItems(const QString& first, const QString& second)
{
    // An injected fault replaces the exchange, so both items stay where they were.
    int error = injectedFault(Step::exchange, first);
    if (!error)
        error = posix::renameExchange(encodePath(first), encodePath(second));
    if (error)
        throwErrno(error, first, quotedAction("Could not exchange “%1” and “%2”", first, second));
}

// Checks the request as a whole once; copyAny then does the work for this item and everything
// below it.
void FileSystem::copyItem(const QString& source, const QString& target)
{
    const QString from = cleaned(source);
    const QString to = cleaned(target);
    const FileAttributes facts = lstatOrThrow(from, "Could not copy “%1”");
    // Refused before anything is made, a dangling link at the target included. The calls that
    // create the target also refuse an existing name, should one appear after this check.
    if (itemExists(to))
        throwErrno(EEXIST, to, quotedAction("Could not copy “%1” to “%2”", from, to));
    if (facts.type == ItemType::directory) {
        // copyFolder makes the target before it lists the source, so a copy into itself would find
        // its own target and copy it again without end. Links are resolved to catch other
        // spellings; the target does not exist yet, so its parent is resolved and the name added.
        const QString canonicalSource = canonicalOrSelf(from);
        const QString canonicalTarget =
            childPath(canonicalOrSelf(parentFolder(to)), nameOfPath(to));
        if (liesInside(canonicalTarget, canonicalSource))
            throw FileError(FileErrorCode::other, EINVAL, from,
                            quotedAction("Could not copy “%1” into itself.", from));
    }
    copyAny(from, to);
}

// Looks at the item again for each child, since the type and attributes of a child are not known
// from its folder.
void FileSystem::copyAny(const QString& source, const QString& target)
{
    const FileAttributes facts = lstatOrThrow(source, "Could not copy “%1”");
    switch (facts.type) {
    case ItemType::regular:
        return copyFile(source, target, facts);
    case ItemType::symlink:
        return copyLink(source, target, facts);
    case ItemType::directory:
        return copyFolder(source, target, facts);
    case ItemType::other:
        break;
    }
    if (!S_ISFIFO(facts.mode))
        throw FileError(FileErrorCode::notSupported, 0, source,
                        quotedAction("“%1” is a special file that can’t be copied.", source));
    // A FIFO has no contents to copy, so a new one is made. The umask may take bits from the mode
    // given here; setAttributes then sets the permissions exactly.
    if (::mkfifo(encodePath(target).constData(), facts.permissions()) != 0)
        throwErrno(errno, target, quotedAction("Could not copy “%1” to “%2”", source, target));
    setAttributes(target, facts);
}

void FileSystem::copyFile(const QString& source, const QString& target, const FileAttributes& facts)
{
    const auto reader = openForReading(source);
    const auto writer = createWriter(target);
    // The work is in the condition: any answer short of a full chunk ends the loop. A file of 2.5
    // MiB takes three steps, and so does one of exactly 2 MiB, whose last step finds nothing more.
    while (writer->copyFrom(*reader, kCopyChunk) == kCopyChunk) {
    }
    // Before the commit, so that the file does not appear under its name without its extended
    // attributes.
    writer->copyExtendedAttributesFrom(*reader);
    writer->commit(facts);
}

void FileSystem::copyLink(const QString& source, const QString& target, const FileAttributes& facts)
{
    const QByteArray from = encodePath(source);
    QByteArray linkTarget(256, Qt::Uninitialized);
    for (;;) {
        // readlink adds no NUL and cuts a long target without an error, so an answer that fills
        // the buffer may be incomplete. A target of 300 bytes fills 256, the buffer grows to 512,
        // and the second try gives 300.
        const ssize_t length = ::readlink(from.constData(), linkTarget.data(), linkTarget.size());
        if (length < 0)
            throwErrno(errno, source, quotedAction("Could not read the link “%1”", source));
        if (length < linkTarget.size()) {
            // Cuts the unused rest and puts a NUL after the target, which symlink needs.
            linkTarget.truncate(length);
            break;
        }
        linkTarget.resize(linkTarget.size() * 2);
    }
    const QByteArray to = encodePath(target);
    if (::symlink(linkTarget.constData(), to.constData()) != 0)
        throwErrno(errno, target, quotedAction("Could not copy “%1” to “%2”", source, target));
    // A link's owner and times are kept where the system allows; its target is what matters.
    (void)::fchownat(AT_FDCWD, to.constData(), facts.owner, facts.group, AT_SYMLINK_NOFOLLOW);
    const timespec times[2] = {facts.accessTime, facts.modificationTime};
    (void)::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW);
}

void FileSystem::copyFolder(const QString& source, const QString& target,
                            const FileAttributes& facts)
{
    // Open to its owner alone while it fills; the source's permissions come at the end. This
    // stands outside the try, so a folder that already existed is never removed by the cleanup.
    if (::mkdir(encodePath(target).constData(), 0700) != 0)
        throwErrno(errno, target, quotedAction("Could not copy “%1” to “%2”", source, target));
    try {
        copyExtendedAttributes(source, target);
        for (const QByteArray& name : namesIn(source)) {
            const QString child = platform::decodeFileName(name);
            copyAny(childPath(source, child), childPath(target, child));
        }
        // Last, so that a read-only folder can still be filled and its date stays the source's.
        setAttributes(target, facts);
    } catch (const FileError&) {
        // Removes the folder with all that was copied into it. A failure here is dropped so that
        // the caller learns why the copy failed; the rethrow then lets each outer copyFolder clean
        // up in turn.
        try {
            removeItem(target);
        } catch (const FileError&) {
        }
        throw;
    }
}

// Opens the parent and works from that descriptor, so removeAt needs only the name. Links in the
// parent's path are followed, a link as the last name is not.
void FileSystem::removeItem(const QString& path)
{
    const QString item = cleaned(path);
    const QString name = nameOfPath(item);
    // Checked after cleaning, where "a/.." has become ".". Without it, ".." would empty the parent
    // folder, working folder included.
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        throwErrno(EINVAL, item, quotedAction("Could not remove “%1”", item));
    UniqueFd parent(
        ::open(encodePath(parentFolder(item)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid())
        throwErrno(errno, item, quotedAction("Could not remove “%1”", item));
    if (const int error = injectedFault(Step::remove, item))
        throwErrno(error, item, quotedAction("Could not remove “%1”", item));
    removeAt(parent.get(), encodePath(name), item);
}

void FileSystem::copyExtendedAttributes(const QString& source, const QString& target)
{
    const int fault = injectedFault(Step::extendedAttributes, target);
    // The fault goes into the call, which decides what counts as an error; here anything but 0
    // throws.
    if (const int error = posix::copyUserAttributes(encodePath(source), encodePath(target), fault))
        throwErrno(
            error, target,
            quotedAction("Could not copy the extended attributes of “%1” to “%2”", source, target));
}

void FileSystem::removeSingleItem(const QString& path)
{
    const QString item = cleaned(path);
    int error = injectedFault(Step::remove, item);
    if (!error) {
        const QByteArray encoded = encodePath(item);
        struct stat facts {};
        // unlink does not remove folders and rmdir removes nothing else, so the type is looked up
        // first. rmdir refuses a folder that is not empty, which keeps this to one item. Either
        // failing call leaves its reason in errno.
        if (::lstat(encoded.constData(), &facts) != 0 ||
            (S_ISDIR(facts.st_mode) ? ::rmdir(encoded.constData())
                                    : ::unlink(encoded.constData())) != 0)
            error = errno;
    }
    if (error)
        throwErrno(error, item, quotedAction("Could not remove “%1”", item));
}

void FileSystem::flushFileSystemOf(const QString& path)
{
    const QString item = cleaned(path);
    int error = injectedFault(Step::flush, item);
    if (!error) {
        // The folder that holds it: the item itself may be a link or a special file.
        UniqueFd folder(
            ::open(encodePath(parentFolder(item)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // syncfs takes any descriptor on the file system and writes out all of it, not just this
        // folder.
        if (!folder.valid() || ::syncfs(folder.get()) != 0)
            error = errno;
    }
    if (error)
        throwErrno(error, item, quotedAction("Could not write “%1” to its disk", item));
}

void FileSystem::removeStaleTemporaryFiles(const QString& folder, qint64 olderThan) noexcept
{
    // The change time, which no one can set back: a writer that sets the old modification time
    // of its source just before taking the file's name must not lose its file.
    OwnTemporaries::removePartFiles(folder, [olderThan](QByteArrayView, const struct stat& facts) {
        // Strictly older, in whole seconds: with olderThan at 1000, a file changed at 1000 stays
        // and one changed at 999 goes.
        return facts.st_ctim.tv_sec < olderThan;
    });
}

void FileSystem::createDirectory(const QString& path, bool withIntermediateDirectories,
                                 const std::optional<FileAttributes>& attributes)
{
    const QString folder = cleaned(path);
    // When attributes follow, the folder stays closed to others until they are set; otherwise the
    // umask decides, as for any new folder.
    const mode_t mode = attributes ? 0700 : 0777;
    auto makeOne = [&](const QString& one) {
        int error = injectedFault(Step::createFolder, one);
        if (error == 0 && ::mkdir(encodePath(one).constData(), mode) != 0)
            error = errno;
        if (error != 0) {
            // Another process may make the same folder between the look and the mkdir, which is
            // success when intermediates are allowed. isDir follows links, so a link to a folder
            // will do. Such a folder keeps its own attributes, because the return skips
            // setAttributes.
            if (!(withIntermediateDirectories && error == EEXIST && QFileInfo(one).isDir()))
                throwErrno(error, one, quotedAction("Could not create the folder “%1”", one));
            return;
        }
        if (attributes)
            setAttributes(one, *attributes);
    };
    if (!withIntermediateDirectories)
        return makeOne(folder);
    QStringList missing;
    // Collects upwards and prepends, so parents come first: for /a/b/c with only /a there, the
    // list is /a/b, /a/b/c. A dangling link counts as existing and stops the climb; the mkdir then
    // reports the fault.
    for (QString one = folder; !itemExists(one); one = parentFolder(one)) {
        missing.prepend(one);
        if (one == QLatin1String("/"))
            break;
    }
    if (missing.isEmpty())
        return makeOne(folder); // exists: fine when a folder, "already exists" otherwise
    for (const QString& one : missing)
        makeOne(one);
}

// Nothing appears at the path until the commit. Without attributes the commit is given none.
void FileSystem::createFile(const QString& path, const QByteArray& contents,
                            const std::optional<FileAttributes>& attributes)
{
    const auto writer = createWriter(cleaned(path));
    writer->write(contents);
    writer->commit(attributes);
}

FileAttributes FileSystem::createEmptyFile(const QString& path)
{
    // With no byte to write there is nothing a part file would protect: O_EXCL claims the name
    // or fails, and the open file describes itself without another look up of the path.
    const QString file = cleaned(path);
    const QString action = quotedAction("Could not create “%1”", file);
    if (const int error = injectedFault(Step::write, file))
        throwErrno(error, file, action);
    const QByteArray native = encodePath(file);
    UniqueFd fd(
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        throwErrno(errno, file, action);
    struct stat facts {};
    int error = ::fstat(fd.get(), &facts) != 0 ? errno : 0;
    // Closes in either case, since a failed close can be the first sign of a write error, but an
    // earlier fstat error is the one kept.
    if (const int closing = fd.closeChecked(); !error)
        error = closing;
    if (error) {
        // Made here a moment ago and never described: nobody else knows of it.
        ::unlink(native.constData());
        throwErrno(error, file, action);
    }
    return attributesFrom(facts);
}

void FileSystem::setAttributes(const QString& path, const FileAttributes& attributes)
{
    const QByteArray item = encodePath(path);
    const FileAttributes facts = lstatOrThrow(path, "Could not set the attributes of “%1”");
    const QString action = quotedAction("Could not set the attributes of “%1”", path);
    // Changing the owner usually takes privileges, while an owner may give a file to a group of
    // theirs; so the group is tried alone when both together fail. This comes before the mode,
    // because a change of owner can clear the set-user-ID and set-group-ID bits.
    if (::fchownat(AT_FDCWD, item.constData(), attributes.owner, attributes.group,
                   AT_SYMLINK_NOFOLLOW) != 0)
        (void)::fchownat(AT_FDCWD, item.constData(), static_cast<uid_t>(-1), attributes.group,
                         AT_SYMLINK_NOFOLLOW);
    const bool isLink = facts.type == ItemType::symlink;
    // A link's times are kept where the system allows; its target is what matters.
    const auto attempt = [&](const auto& call) {
        int error = injectedFault(Step::attributes, path);
        if (!error && call() != 0)
            error = errno;
        // Refusals that attributeRefused accepts are passed over, so a file system without such
        // attributes does not fail a copy. For a link no error counts.
        if (error && !isLink && !posix::attributeRefused(error))
            throwErrno(error, path, action);
    };
    if (!isLink)
        attempt(
            [&] { return ::fchmodat(AT_FDCWD, item.constData(), attributes.permissions(), 0); });
    const timespec times[2] = {attributes.accessTime, attributes.modificationTime};
    attempt([&] { return ::utimensat(AT_FDCWD, item.constData(), times, AT_SYMLINK_NOFOLLOW); });
}

void FileSystem::setModificationTime(const QString& path, const timespec& time)
{
    // UTIME_OMIT leaves the access time as it is; the order of the pair is access, then
    // modification.
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    if (::utimensat(AT_FDCWD, encodePath(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throwErrno(errno, path, quotedAction("Could not set the attributes of “%1”", path));
}

std::vector<TreeEntry> FileSystem::listTree(const QString& folder) const
{
    std::vector<TreeEntry> entries;
    listInto(*this, cleaned(folder), entries);
    return entries;
}

std::unique_ptr<FileReader> FileSystem::openForReading(const QString& path) const
{
    // O_NONBLOCK keeps a FIFO put in the file's place from blocking; it does nothing to files.
    UniqueFd fd(::open(encodePath(path).constData(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat facts {};
    // A link as the last name fails here through O_NOFOLLOW. The type is then read from the open
    // file rather than the path, so it belongs to the very file that will be read.
    if (!fd.valid() || ::fstat(fd.get(), &facts) != 0)
        throwErrno(errno, path, quotedAction("Could not read “%1”", path));
    if (!S_ISREG(facts.st_mode))
        throw FileError(FileErrorCode::other, 0, path,
                        quotedAction("Could not read “%1”: it is not a regular file.", path));
    // A file with a block for every byte has no holes (one with fewer may be compressed, or
    // keep its data inline, and is looked at closer while copied).
    const bool holesPossible = qint64(facts.st_blocks) * 512 < qint64(facts.st_size);
    return std::make_unique<FileReader>(*this, path, std::move(fd), attributesFrom(facts),
                                        holesPossible);
}

std::unique_ptr<AtomicFileWriter> FileSystem::createWriter(const QString& target,
                                                           SparePartFile* spare) const
{
    // The part file goes into the target's own folder, because a rename cannot cross file systems.
    const QString folder = parentFolder(cleaned(target));
    if (spare) {
        // An empty answer means the spare does not serve this folder, and a new part file is made
        // below. Otherwise its path and descriptor move to the writer.
        if (auto taken = spare->takeFor(folder))
            return std::make_unique<AtomicFileWriter>(*this, target, std::move(taken->path),
                                                      std::move(taken->fd));
    }
    // O_EXCL makes a name already in use fail with EEXIST, and only then is another name tried;
    // any other error would come back with each name, so it is thrown.
    for (;;) {
        const QString temporary = childPath(folder, OwnTemporaries::newPartName());
        UniqueFd fd(::open(encodePath(temporary).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.valid())
            return std::make_unique<AtomicFileWriter>(*this, target, temporary, std::move(fd));
        if (errno != EEXIST)
            throwErrno(errno, target, quotedAction("Could not create “%1”", target));
    }
}

void FileSystem::setFaultHook(FaultHook hook)
{
    std::lock_guard lock(m_hookMutex);
    // An empty function is stored as null, so passing one turns fault injection off.
    m_hook = hook ? std::make_shared<const FaultHook>(std::move(hook)) : nullptr;
}

int FileSystem::injectedFault(Step step, const QString& path) const
{
    std::shared_ptr<const FaultHook> hook;
    {
        std::lock_guard lock(m_hookMutex);
        // Takes a share of the hook and lets go of the lock before the call. A hook may thus call
        // back into this object, and stays alive if it is replaced while it runs.
        hook = m_hook;
    }
    return hook ? (*hook)(step, path) : 0;
}

} // namespace platform
