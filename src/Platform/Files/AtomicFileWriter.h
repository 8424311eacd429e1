#pragma once

#include "FileAttributes.h"
#include "PosixCalls.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

class FileReader;
class FileSystem;
class SparePartFile;

// Writes a new file under a hidden temporary name beside its target and gives it the target's
// name only in commit(), once every byte is written and the attributes are set. A writer that
// is destroyed, discarded or fails removes its temporary file, so an interrupted or failed
// write never leaves a partial file under the target's name.
class AtomicFileWriter {
public:
    // Made by FileSystem::createWriter().
    AtomicFileWriter(const FileSystem& fileSystem, QString target, QString temporaryPath,
                     posix::UniqueFd fd);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    const QString& target() const { return m_target; }
    const QString& temporaryPath() const { return m_temporaryPath; }

    // Writes all bytes or throws FileError (ENOSPC, EIO, ...).
    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // Copies the next up to maxSize bytes of the reader's file (both files advance together)
    // and answers how many were copied: fewer only at the end of the source, 0 there. Holes of
    // a sparse source stay holes (only its data is copied; the bytes of a hole count as
    // copied). The kernel copies where the file systems allow (copy_file_range), read and write
    // otherwise. A failure throws FileError and discards the file, as write() does.
    qint64 copyFrom(FileReader& reader, qint64 maxSize);
    // Gives the file the "user." extended attributes of the reader's file; a file system that
    // holds none drops them silently, any other failure throws and discards the file.
    void copyExtendedAttributesFrom(const FileReader& reader);

    enum class Existing { keep, replace };
    // Sets the attributes (permissions and times; owner and group where permitted; without
    // attributes the permissions a new file gets under the umask; a file system that refuses
    // them, as FAT does, keeps its own), closes the file and moves
    // it to the target. With Existing::keep an item at the target makes the commit fail with
    // "already exists"; with Existing::replace an existing file is replaced atomically.
    void commit(const std::optional<FileAttributes>& attributes,
                Existing existing = Existing::keep);
    // As commit(), but the file takes the place of the empty file the caller made under the
    // target's name earlier, which isPlaceholder recognises by the attributes of what stands
    // there; the name never stands free meanwhile. Any other item at the target makes the
    // commit fail with "already exists" and is left as it is; a free target is simply taken.
    // With `spare`, the placeholder is kept there for the next writer into the same folder
    // where it may be, instead of being removed.
    void commitOverPlaceholder(const std::optional<FileAttributes>& attributes,
                               const std::function<bool(const FileAttributes&)>& isPlaceholder,
                               SparePartFile* spare = nullptr);
    void discard();

private:
    [[noreturn]] void fail(int error, const QString& action);
    void ensureOpen() const;
    qint64 copyData(FileReader& reader, qint64 length);
    void finishWriting(const std::optional<FileAttributes>& attributes);
    void setAttributes(const std::optional<FileAttributes>& attributes);
    int dropExchanged(const FileAttributes& placeholder);

    const FileSystem& m_fileSystem;
    QString m_target;
    QString m_temporaryPath;
    posix::UniqueFd m_fd;
    bool m_open = true;
    bool m_kernelCopy = true;
    qint64 m_offset = 0;     // where the next byte goes, in both files
    qint64 m_writtenEnd = 0; // the end of the last byte written (before a trailing hole)
    QByteArray m_buffer;     // for copies the kernel cannot make
};

} // namespace platform
