#pragma once

#include "Platform/Files/FileError.h"
#include "VKLFileOperationItem.h"
#include "VKLFileOperationItemLedger.h"
#include "VKLFileStamp.h"

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
class AtomicFileWriter;
class FileReader;
class FileSystem;
class SparePartFile;
} // namespace platform
class VKLFileOperationItem;
class VKLSmallFileCopies;
struct VKLFileCopyItem;

// The copy of one item's entries, on its task's queue: folders created with their source's
// attributes, plain files in chunks of 4 MiB, anything else in one call. Files of up to
// smallFileLength go to a few threads of their own when an item has many of them (the rest keep
// the order of the list). A file is written under a hidden name and takes its own name only once
// complete. Progress is offered at most every half second; the item's failed flag (its stop) is
// looked at before every entry and chunk.
class VKLFileOperationItemCopier {
public:
    static constexpr qint64 chunkLength = 4194304;
    static constexpr std::chrono::milliseconds progressInterval{500};
    static constexpr qint64 smallFileLength = 1048576;
    // Fewer small files than this are copied in order on the item's queue.
    static constexpr size_t smallFilesForThreads = 16;
    // The most small files handed to one thread at once.
    static constexpr size_t smallFilesPerRun = 128;

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Called on the queue when a progress report is due, with the total of the run.
    using ProgressReport = std::function<void(quint64 total)>;

    // With a placeholder, the file's copy is written into the spare's file where it has one,
    // and the placeholder is left there in exchange (see SparePartFile).
    VKLFileOperationItemCopier(platform::FileSystem& fileSystem, VKLFileOperationItem& item,
                               std::optional<VKLFileIdentity> placeholder,
                               platform::SparePartFile* spare = nullptr);

    // None when every entry was copied or the item was stopped; the error that ended the copy
    // otherwise.
    std::optional<platform::FileError> copy(const ProgressReport& report);

    // After a complete copy for a move: writes the copy `to` out to its disk, then removes each
    // source entry that was copied and has not changed since (folders only once empty), then
    // the item itself. Whatever was added to the source or changed in it meanwhile stays, with
    // the folders that hold it, and is answered as a failure naming it. Answers the first
    // removal the system refused ("copied, but the original could not be removed"), or the
    // failed flush, after which nothing was removed.
    std::optional<platform::FileError> removeCopiedSources(const QString& from, const QString& to);

    // Tests replace the clock that paces the progress reports; an empty one restores the
    // steady clock. Set it before any copy runs.
    static void setClockForTesting(Clock clock);

private:
    std::optional<platform::FileError> copyEntries();
    void copyEntry(size_t index);
    void handOverSmallFiles();
    void copyDirectory(const VKLFileCopyItem& entry);
    void copyRegular(size_t index);
    bool copyNextChunk(platform::FileReader& reader, platform::AtomicFileWriter& writer);
    void registerCreatedPath(const QString& path, const platform::FileAttributes& attributes);
    void restoreFolderAttributes();
    // The entries that are names of one file (device and inode), for files with several.
    std::map<std::pair<quint64, quint64>, std::vector<size_t>> linkedNames() const;
    // Removes an entry's source; `names` are all the item's names of its file, if several.
    void removeName(size_t index, const std::vector<size_t>* names,
                    const std::function<void(const QString&)>& remove);
    void reportIfDue();

    platform::FileSystem& m_fileSystem;
    VKLFileOperationItem& m_item;
    const std::shared_ptr<const VKLFileOperationItem::CopyItems> m_entries;
    std::optional<VKLFileIdentity> m_placeholder;
    platform::SparePartFile* m_spare = nullptr;
    // Each entry's source as it was copied, to tell later whether it changed since.
    std::vector<std::optional<VKLFileStamp>> m_copiedSources;
    const ProgressReport* m_report = nullptr;
    quint64 m_total = 0;
    VKLSmallFileCopies* m_smallFiles = nullptr; // while copy() runs, when it has many
    size_t m_runBegin = 0;                      // small files gathered, not handed over yet
    size_t m_runEnd = 0;
    std::mutex m_reportMutex; // the small files' threads report too
    std::chrono::steady_clock::time_point m_lastPost;
};
