/*
 * Archives files and folders into a zip through libzip, whose calls come from a module loaded at
 * run time. A caller reserves a path, which creates an empty file there, and then calls run().
 * That collects the items, reports what it found, writes the archive and verifies it; ended() then
 * cleans up according to the outcome. Adding entries only registers them: the file contents are
 * read through FileSource while the archive is being closed. The stop flag is looked at during
 * collecting and writing, and the done counter grows as bytes are read.
 */
#include "VKLZipArchiver.h"

#include "Core/FreeNames.h"
#include "Core/PathSelection.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/OwnTemporaries.h"
#include "Platform/Runtime/OwnModule.h"
#include "ZipCalls.h"

#include <QCoreApplication>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Null when the module is missing: archiving then fails with its usual message.
const ZipCalls* zipCalls()
{
    // Looked up once per process; a null result is kept as well, so a missing module is not tried
    // again.
    static const ZipCalls* const calls =
        platform::ownModuleCalls<ZipCalls>("zip", ZipCalls::moduleEntry);
    return calls;
}

// The calls once write() or verify() found the library.
const ZipCalls& zipLibrary()
{
    return *zipCalls();
}

constexpr int kDeflateLevel = 6;

QString createFailedText()
{
    return QCoreApplication::translate("VKLFileArchive", "Create archive failed!");
}

// libzip makes and frees a deflate state per entry (some 270 KB in blocks of 64 KB). Made at
// the top of the writing thread's heap, each one was handed back to the system when freed and
// faulted in anew for the next entry, which made archiving many small files several times
// slower. While it writes, the archiver keeps room for that state below a small block of its
// own: the state is made in the room and freed into it, never at the heap's top, so nothing is
// handed back until the room goes. Only this thread's heap is touched, no allocator setting.
class DeflateRoom {
public:
    DeflateRoom()
    {
        // Six blocks of 64 KB make 384 KB, enough for the state of some 270 KB. The fence is
        // allocated after them, and freeing the blocks then leaves the room below it.
        void* blocks[kBlocks];
        for (void*& block : blocks)
            block = keep(std::malloc(kBlockBytes));
        m_fence = keep(std::malloc(16));
        for (void* block : blocks)
            std::free(block);
    }
    // Without the fence the room joins the free top of the heap and may go back to the system.
    ~DeflateRoom() { std::free(m_fence); }
    DeflateRoom(const DeflateRoom&) = delete;
    DeflateRoom& operator=(const DeflateRoom&) = delete;

private:
    // Below glibc's threshold for blocks of their own, so they come from the heap, side by side.
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr int kBlocks = 6;

    // The compiler may not drop an allocation whose block is never written.
    static void* keep(void* block)
    {
        // Tells the compiler that the pointer is used and memory may change, so the malloc and
        // free pair has to stay.
        asm volatile("" : : "r"(block) : "memory");
        return block;
    }

    void* m_fence = nullptr;
};

// The file libzip could not read while it wrote the archive: its own message names none.
struct ReadFailure {
    QString path;
    int systemError = 0;
};

// One file entry's bytes: read by descriptor without following a link, counted for the
// progress, and stopped with the archive.
struct FileSource {
    QByteArray native;
    qint64 size = 0;
    qint64 mtime = 0;
    // These three pointers lead to the archiver and to a local of write(), so both must live until
    // libzip has freed the source.
    std::atomic<qint64>* done = nullptr;
    const std::atomic_bool* stop = nullptr;
    ReadFailure* failure = nullptr;
    // Minus one means that no file is open.
    int fd = -1;
    zip_error_t error{};

    // Keeps the error for ZIP_SOURCE_ERROR and returns the -1 by which libzip sees a failure. Only
    // the first file that fails is noted for the message, and a cancel is not noted, since no file
    // is to blame for it.
    zip_int64_t fail(int zipError, int systemError)
    {
        zipLibrary().zip_error_set(&error, zipError, systemError);
        if (zipError != ZIP_ER_CANCELLED && failure && failure->path.isEmpty())
            *failure = {platform::decodeFileName(native), systemError};
        return -1;
    }

    zip_int64_t open()
    {
        // The item may have been replaced since it was collected. O_NOFOLLOW refuses a link in its
        // place, and O_NONBLOCK keeps the open from waiting on a pipe, which the check below then
        // turns away.
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return fail(ZIP_ER_OPEN, errno);
        struct stat facts {};
        // On this failure the descriptor stays open until close() runs, at the latest when the
        // source is freed.
        if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode))
            return fail(ZIP_ER_OPEN, EINVAL);
        return 0;
    }

    zip_int64_t read(void* data, zip_uint64_t length)
    {
        // Checked before each read, so a stop takes effect within a large file too.
        if (*stop)
            return fail(ZIP_ER_CANCELLED, 0);
        for (;;) {
            const ssize_t got = ::read(fd, data, length);
            // A signal interrupted the read before any data came; it is simply tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return fail(ZIP_ER_READ, errno);
            *done += got;
            // Zero at the end of the file tells libzip that the entry is complete.
            return got;
        }
    }

    zip_int64_t stat(void* data)
    {
        auto* facts = static_cast<zip_stat_t*>(data);
        zipLibrary().zip_stat_init(facts);
        // Only the time is marked as valid. No size is promised, so the entry is as long as the
        // bytes that read() delivers.
        facts->valid = ZIP_STAT_MTIME;
        facts->mtime = time_t(mtime);
        return sizeof(zip_stat_t);
    }

    void close()
    {
        if (fd >= 0)
            ::close(fd);
        // Reset so that a second call does nothing: libzip may close the source and later free it,
        // and both commands come here.
        fd = -1;
    }

    // libzip drives the source through this one function, with the FileSource as its state. Read
    // returns a byte count, other commands zero or a size, and -1 means failure.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command)
    {
        auto* self = static_cast<FileSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return self->open();
        case ZIP_SOURCE_READ:
            return self->read(data, length);
        case ZIP_SOURCE_CLOSE:
            self->close();
            return 0;
        case ZIP_SOURCE_STAT:
            return self->stat(data);
        case ZIP_SOURCE_ERROR:
            return zipLibrary().zip_error_to_data(&self->error, data, length);
        // The last command a source gets. The object deletes itself here, so nothing may touch it
        // afterwards.
        case ZIP_SOURCE_FREE:
            self->close();
            zipLibrary().zip_error_fini(&self->error);
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Seeking is not among the commands offered, so the file is read from front to back.
            // The list has to end with -1.
            return zipLibrary().zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return self->fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }
};

int cancelCallback(zip_t*, void* state)
{
    // A value other than zero makes libzip give up closing the archive.
    return static_cast<const std::atomic_bool*>(state)->load() ? 1 : 0;
}

QString zipErrorText(zip_t* archive)
{
    return QString::fromLocal8Bit(zipLibrary().zip_strerror(archive));
}

// Why closing the archive failed, naming the file: the one that could not be read, else the
// archive itself when the system refused to write it; libzip's text otherwise.
QString closeErrorText(zip_t* archive, const ReadFailure& failure, const QString& archivePath)
{
    if (!failure.path.isEmpty())
        return platform::FileError::fromErrno(
                   failure.systemError, failure.path,
                   platform::quotedAction("Could not read “%1”", failure.path))
            .description();
    const zip_error_t* error = zipLibrary().zip_get_error(archive);
    // Only an error of the system type carries an errno; for the others zero leads on to libzip's
    // own text.
    const int systemError = zipLibrary().zip_error_system_type(error) == ZIP_ET_SYS
                                ? zipLibrary().zip_error_code_system(error)
                                : 0;
    if (systemError != 0)
        return platform::FileError::fromErrno(
                   systemError, archivePath,
                   platform::quotedAction("Could not write “%1”", archivePath))
            .description();
    return zipErrorText(archive);
}

// The item at the path is still the one we reserved (libzip renames its own file over it).
bool removeIfEmptyPlaceholder(const QString& path)
{
    const QByteArray native = platform::encodeFileName(path);
    struct stat facts {};
    // A reserved path holds a regular file of zero bytes. Anything with content, and any link, is
    // left alone.
    if (::lstat(native.constData(), &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size != 0)
        return false;
    return ::unlink(native.constData()) == 0;
}

void removeArchive(const QString& path)
{
    ::unlink(platform::encodeFileName(path).constData());
}

} // namespace

VKLZipArchiver::VKLZipArchiver(QStringList paths, QList<VKLFileArchiveFilter> filters,
                               bool compress)
    : m_paths(std::move(paths))
    , m_filters(std::move(filters))
    , m_compress(compress)
{}

// An existing destination folder gets the general archive name. Otherwise a single item "/a/b.txt"
// gives "/a/b.txt.zip", and several items put the general name in their common parent folder.
// There is no proposal when no item and no usable destination is given.
std::optional<QString> VKLZipArchiver::proposedArchivePath(const QStringList& paths,
                                                           const QString& destinationFolder)
{
    const QString archiveName = QCoreApplication::translate("VKLFileArchive", "Archive.zip");
    if (!destinationFolder.isEmpty() &&
        platform::FileSystem::shared().itemExists(destinationFolder))
        return appendingPathComponent(destinationFolder, archiveName);
    if (paths.isEmpty())
        return std::nullopt;
    if (paths.size() == 1)
        return paths.front() + QStringLiteral(".zip");
    return appendingPathComponent(commonParentPath(paths), archiveName);
}

// Creates an empty file at a free name and returns that name, so the name stays taken until the
// archive replaces the file. The result may differ from the path asked for.
std::optional<QString> VKLZipArchiver::reserveArchivePath(const QString& path, QString* error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = uniqueName(path);
        // O_EXCL makes creation fail if another program took the name after uniqueName looked; the
        // loop then asks for a new one.
        const int fd = ::open(platform::encodeFileName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Other errors, such as a folder that cannot be written to, would not go away with another
        // name.
        if (errno != EEXIST)
            break;
    }
    if (error)
        *error = createFailedText();
    return std::nullopt;
}

// Gives the name inside the archive, relative to the prefix, which has to end in "/". From
// "/a/b/c.txt" and "/a/" comes "b/c.txt"; with "/a" the rest would begin with a slash and be
// refused.
std::optional<QString> VKLZipArchiver::entryName(const QString& path, const QString& prefix)
{
    if (!path.startsWith(prefix))
        return std::nullopt;
    const QString name = path.mid(prefix.size());
    if (name.isEmpty() || name.startsWith(u'/'))
        return std::nullopt;
    // Empty, "." and ".." parts are refused, so an entry cannot lead out of the folder it is
    // unpacked in.
    for (const QStringView part : QStringView(name).split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return std::nullopt;
    }
    return name;
}

// Returns the error that ends the run, if any.
std::optional<QString> VKLZipArchiver::collect(const QString& path, const QString& prefix)
{
    // A stop is not an error here; run() looks at the flag once collecting has returned.
    if (m_stop)
        return std::nullopt;
    // Tested on the last part of the path at every level. A folder that is skipped is not entered,
    // so its contents stay out too.
    if (fileArchiveFiltersSkip(m_filters, platform::nameOfPath(path)))
        return std::nullopt;
    const QByteArray native = platform::encodeFileName(path);
    struct stat facts {};
    const auto name = entryName(path, prefix);
    // lstat describes a link itself and not its target, so links are archived as links and linked
    // folders are not walked.
    if (!name || ::lstat(native.constData(), &facts) != 0)
        return createFailedText();
    Item item{path, *name, unsigned(facts.st_mode), qint64(facts.st_size), qint64(facts.st_mtime)};
    if (S_ISREG(facts.st_mode) || S_ISLNK(facts.st_mode)) {
        // For a link the size is the length of its target text; write() adds the same amount to
        // the done count.
        m_total += item.size;
        m_files.push_back(std::move(item));
        return std::nullopt;
    }
    // Pipes, sockets and devices hold no file content: reading one may block for good.
    if (!S_ISDIR(facts.st_mode))
        return std::nullopt;
    // The folder gets an entry of its own, which keeps empty folders in the archive.
    m_folders.push_back(std::move(item));
    DIR* folder = ::opendir(native.constData());
    if (!folder)
        return platform::FileError::fromErrno(errno, path,
                                              platform::quotedAction("Could not read “%1”", path))
            .description();
    QStringList children;
    // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
    // the two apart.
    errno = 0;
    while (const dirent* child = ::readdir(folder)) {
        if (std::strcmp(child->d_name, ".") != 0 && std::strcmp(child->d_name, "..") != 0)
            children.append(platform::decodeFileName(child->d_name));
    }
    // Saved at once, because closedir may change errno.
    const int listError = errno;
    ::closedir(folder);
    if (listError != 0)
        return platform::FileError::fromErrno(listError, path,
                                              platform::quotedAction("Could not read “%1”", path))
            .description();
    // The names were read and the folder closed before going deeper, so a deep tree does not hold
    // one open folder per level.
    for (const QString& child : children) {
        if (auto error = collect(platform::childPath(path, child), prefix))
            return error;
    }
    return std::nullopt;
}

// Expects a path from reserveArchivePath. The collected lists and counts are added to and not
// reset, so one object serves one run. Each way out passes through ended().
VKLZipArchiver::Result VKLZipArchiver::run(const QString& archivePath,
                                           const std::function<void(const Collected&)>& collected)
{
    const QString prefix = commonParentPath(m_paths);
    for (const QString& path : m_paths) {
        if (auto error = collect(path, prefix))
            return ended(archivePath, {Outcome::failed, *error});
    }
    // Comes before the test for no files, because a stop leaves the lists incomplete and could
    // look like an empty selection.
    if (m_stop)
        return ended(archivePath, {Outcome::stopped, {}});
    // Folders alone do not count: a selection of only empty folders ends here.
    if (m_files.empty())
        return ended(archivePath, {Outcome::nothingToWrite, {}});
    if (collected) {
        // Reported once, before writing starts, so the total is known when the done count begins
        // to grow.
        Collected facts{int(m_files.size()), {}, m_total};
        if (m_files.size() == 1)
            facts.onlyFileName = platform::nameOfPath(m_files.front().path);
        collected(facts);
    }
    return ended(archivePath, write(archivePath));
}

VKLZipArchiver::Result VKLZipArchiver::ended(const QString& archivePath, Result result)
{
    // A stop may come after the archive was completed; the finished file is then removed, so that
    // stopped leaves no archive behind.
    if (result.outcome == Outcome::written && m_stop) {
        removeArchive(archivePath);
        result = {Outcome::stopped, {}};
    } else if (result.outcome != Outcome::written) {
        removeIfEmptyPlaceholder(archivePath);
    }
    return result;
}

namespace {

// Announces the archive as in progress for as long as the object lives, so every return from
// write() ends the announcement.
struct ArchiveInFlight {
    explicit ArchiveInFlight(QString path)
        : path(std::move(path))
    {
        // Without "this" the name would mean the parameter, which has already been moved from.
        platform::OwnTemporaries::archiveStarted(this->path);
    }
    ~ArchiveInFlight() { platform::OwnTemporaries::archiveEnded(path); }
    ArchiveInFlight(const ArchiveInFlight&) = delete;
    ArchiveInFlight& operator=(const ArchiveInFlight&) = delete;
    const QString path;
};

} // namespace

// Registers folders first and then files, in the order collected, and closes the archive, which
// does the real writing. Until the close succeeds, every way out after opening has to go through
// failed().
VKLZipArchiver::Result VKLZipArchiver::write(const QString& archivePath)
{
    const QByteArray native = platform::encodeFileName(archivePath);
    // libzip's file beside the archive is ours until the archive is closed or dropped.
    const ArchiveInFlight inFlight(archivePath);
    // Made before libzip opens the archive, and kept until after the archive is closed or dropped.
    const DeflateRoom room;
    if (!zipCalls())
        return {Outcome::failed, createFailedText()};
    int zipError = 0;
    // Truncating makes libzip ignore what is at the path, here the empty placeholder, which as a
    // file of zero bytes is no valid zip.
    zip_t* archive =
        zipLibrary().zip_open(native.constData(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (!archive)
        return {Outcome::failed, createFailedText()};
    zipLibrary().zip_register_cancel_callback_with_state(archive, cancelCallback, nullptr, &m_stop);
    ReadFailure readFailure;
    auto setFacts = [&](zip_int64_t index, const Item& item) {
        // The high 16 bits hold the Unix mode: a regular file with mode 0100644, or 0x81A4, gives
        // 0x81A40000. This carries both the file type and the permissions.
        zipLibrary().zip_file_set_external_attributes(
            archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(item.mode) << 16);
        zipLibrary().zip_file_set_mtime(archive, zip_uint64_t(index), time_t(item.mtime), 0);
    };
    auto failed = [&](const QString& error) {
        // Drops the archive without writing it and frees the sources it took over. The error text
        // is built before this call, as it may be read from the archive. A stop takes precedence
        // over the error it caused.
        zipLibrary().zip_discard(archive);
        return Result{m_stop ? Outcome::stopped : Outcome::failed, error};
    };
    for (const Item& folder : m_folders) {
        const zip_int64_t index = zipLibrary().zip_dir_add(
            archive, platform::encodeFileName(folder.name).constData(), ZIP_FL_ENC_GUESS);
        if (index < 0)
            return failed(zipErrorText(archive));
        setFacts(index, folder);
    }
    for (const Item& file : m_files) {
        zip_source_t* source = nullptr;
        const bool link = S_ISLNK(file.mode);
        // A link's entry holds its target text as content, and the mode set below marks it as a
        // link.
        if (link) {
            QByteArray target(PATH_MAX, Qt::Uninitialized);
            const ssize_t length = ::readlink(platform::encodeFileName(file.path).constData(),
                                              target.data(), PATH_MAX);
            if (length < 0)
                return failed(createFailedText());
            // malloc is needed because libzip is told to release the buffer with free(). At least
            // one byte is asked for, since malloc(0) may return null.
            void* copy = std::malloc(size_t(std::max<ssize_t>(length, 1)));
            std::memcpy(copy, target.constData(), size_t(length));
            source = zipLibrary().zip_source_buffer(archive, copy, zip_uint64_t(length), 1);
            // libzip takes over the buffer only on success.
            if (!source)
                std::free(copy);
            // No FileSource counts a link's bytes, so they are counted here.
            m_done += file.size;
        } else {
            auto* state = new FileSource{platform::encodeFileName(file.path),
                                         file.size,
                                         file.mtime,
                                         &m_done,
                                         &m_stop,
                                         &readFailure};
            zipLibrary().zip_error_init(&state->error);
            source = zipLibrary().zip_source_function(archive, FileSource::callback, state);
            if (!source) {
                // The source was not made, so no free command will come and the state is still
                // ours to delete.
                zipLibrary().zip_error_fini(&state->error);
                delete state;
            }
        }
        if (!source)
            return failed(zipErrorText(archive));
        const zip_int64_t index = zipLibrary().zip_file_add(
            archive, platform::encodeFileName(file.name).constData(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // Adding takes over the source only when it succeeds.
            zipLibrary().zip_source_free(source);
            return failed(zipErrorText(archive));
        }
        // Links and uncompressed archives are stored as they are, with level 0.
        const bool deflate = m_compress && !link;
        zipLibrary().zip_set_file_compression(archive, zip_uint64_t(index),
                                              deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                              deflate ? kDeflateLevel : 0);
        setFacts(index, file);
    }
    // File contents are read, compressed and written here, so read errors and a stop mostly
    // surface at this point. After a failure the archive handle is still open, and failed()
    // discards it.
    if (zipLibrary().zip_close(archive) != 0)
        return failed(closeErrorText(archive, readFailure, archivePath));
    return verify(archivePath);
}

// Only an archive that opens again, consistent, with every entry counts as written: the
// after-archiving step may remove the originals.
VKLZipArchiver::Result VKLZipArchiver::verify(const QString& archivePath)
{
    if (!zipCalls())
        return {Outcome::failed, createFailedText()};
    int zipError = 0;
    zip_t* archive = zipLibrary().zip_open(platform::encodeFileName(archivePath).constData(),
                                           ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!archive)
        return {Outcome::failed, createFailedText()};
    const zip_int64_t count = zipLibrary().zip_get_num_entries(archive, 0);
    // Nothing was changed, so the handle is dropped without a write.
    zipLibrary().zip_discard(archive);
    // Each collected item made one entry: 3 folders and 10 files have to give 13.
    if (count != zip_int64_t(m_folders.size() + m_files.size()))
        return {Outcome::failed, createFailedText()};
    return {Outcome::written, {}};
}
