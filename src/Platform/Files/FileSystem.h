#pragma once

#include "FileAttributes.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class AtomicFileWriter;
class FileReader;
class SparePartFile;

// One item below a folder, as FileSystem::listTree() finds it.
struct TreeEntry {
    QString path;
    ItemType type;
    quint64 size; // bytes of a regular file, 0 otherwise
};

// The file layer every change to the user's files goes through. Its changes are safe where the
// plain system calls are not: a move or copy never replaces an existing item, symbolic links
// are copied and removed as links and never followed, a new file appears under its name only
// when it is complete, and every read and write is checked. Failures throw FileError with a
// code to compare against and a description naming the path. Stateless and safe to use from
// any thread.
class FileSystem {
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    static FileSystem& shared();

    // Facts; they never throw.
    // The attributes of the item itself (a link is not followed); none when it cannot be read.
    std::optional<FileAttributes> attributesOfItem(const QString& path) const;
    // The attributes of what the path leads to, links followed; none when it cannot be read.
    std::optional<FileAttributes> attributesFollowingLinks(const QString& path) const;
    // Whether an item is there, a dangling link included.
    bool itemExists(const QString& path) const;
    // Whether something is there after following links.
    bool fileExists(const QString& path) const;
    // The immutable attribute (chattr +i); false where it cannot be read.
    bool isImmutable(const QString& path) const;
    // The folder on which the item's file system is mounted (the nearest existing ancestor is
    // asked for a missing item).
    QString mountPointOf(const QString& path) const;

    // Changes; each throws FileError.
    // Renames within one file system and never replaces: an existing target fails with
    // alreadyExists. Across file systems it fails with crossDevice and moves nothing; the
    // caller copies instead. A folder never goes into itself, however a link spells the way.
    void moveItem(const QString& source, const QString& target);
    // Swaps two items atomically; notSupported where the file system cannot.
    void exchangeItems(const QString& first, const QString& second);
    // Copies a file, a link (as a link) or a whole folder (its links as links), with the
    // "user." extended attributes of files and folders. Holes of sparse files stay holes. An
    // existing target fails with alreadyExists. A copy that fails part-way removes what it made.
    void copyItem(const QString& source, const QString& target);
    // The "user." extended attributes (tags among them) of a file or folder, given to another;
    // a target whose file system holds none gets none, any other failure throws.
    void copyExtendedAttributes(const QString& source, const QString& target);
    // Removes an item, a folder with all it holds; links are removed, never followed.
    void removeItem(const QString& path);
    // Removes a file, a link or an empty folder: one step, nothing below it.
    void removeSingleItem(const QString& path);
    // Writes everything that waits for the disk of the item's file system (syncfs), so that a
    // copy is safe on disk before its original goes.
    void flushFileSystemOf(const QString& path);
    // Our own temporary files (".tarnix-….part", ours, not links) in a folder that were last
    // changed before `olderThan` (seconds since the epoch): left by a copy that was killed.
    // Never throws; what cannot be removed stays.
    void removeStaleTemporaryFiles(const QString& folder, qint64 olderThan) noexcept;
    // With intermediate folders an existing folder is success, as are its missing parents
    // created; the attributes go to every folder made here.
    void createDirectory(const QString& path, bool withIntermediateDirectories,
                         const std::optional<FileAttributes>& attributes = std::nullopt);
    // A new file with the contents; never replaces an item, never follows a link at path.
    void createFile(const QString& path, const QByteArray& contents,
                    const std::optional<FileAttributes>& attributes = std::nullopt);
    // A new empty file under its final name, in one step: it never replaces an item and never
    // follows a link at path, and only its owner may open it (a copy's placeholder: no other
    // user may hold it open when its file is written into it later).
    // Answers its attributes as made, read from the open file. Its fault step is write.
    FileAttributes createEmptyFile(const QString& path);
    // Permissions (not for a link) and times; owner and group only where permitted. A file
    // system that cannot hold them (FAT answers EPERM) keeps its own.
    void setAttributes(const QString& path, const FileAttributes& attributes);
    void setModificationTime(const QString& path, const timespec& time);
    // Everything below a folder, each folder before its contents, names in byte order; links
    // are listed, not followed.
    std::vector<TreeEntry> listTree(const QString& folder) const;

    // A regular file for reading in chunks (a link is refused).
    std::unique_ptr<FileReader> openForReading(const QString& path) const;
    // A new file that takes the name `target` only when committed. It is written into the
    // spare's file where that lies in the target's folder.
    std::unique_ptr<AtomicFileWriter> createWriter(const QString& target,
                                                   SparePartFile* spare = nullptr) const;

    // Fault injection for tests: before the system call of a step the hook may answer an
    // errno, which the step then takes as the system's answer (a move thus still takes its
    // fallback for EINVAL). `path` is the source of a move, the first item of an exchange, the
    // file read, the target written, the folder listed, the item whose mode or times are set,
    // the target given extended attributes, the item removed (alone, or with what it holds), the
    // item flushed or the folder created. Set it before the file system is used from other threads.
    enum class Step {
        move,
        exchange,
        read,
        write,
        list,
        attributes,
        extendedAttributes,
        remove,
        flush,
        createFolder
    };
    using FaultHook = std::function<int(Step step, const QString& path)>;
    void setFaultHook(FaultHook hook);
    int injectedFault(Step step, const QString& path) const;

private:
    void copyFile(const QString& source, const QString& target, const FileAttributes& facts);
    void copyLink(const QString& source, const QString& target, const FileAttributes& facts);
    void copyFolder(const QString& source, const QString& target, const FileAttributes& facts);
    void copyAny(const QString& source, const QString& target);

    mutable std::mutex m_hookMutex;
    std::shared_ptr<const FaultHook> m_hook;
};

} // namespace platform
