#include "VKLFileOperationItemCopier.h"

#include "Platform/Files/AtomicFileWriter.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "VKLFileOperationItem.h"
#include "VKLLeftoverJournal.h"
#include "VKLSmallFileCopies.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <thread>

using platform::FileError;
using platform::quotedAction;

namespace {

VKLFileOperationItemCopier::Clock& clockOverride()
{
    static VKLFileOperationItemCopier::Clock clock;
    return clock;
}

std::chrono::steady_clock::time_point now()
{
    const auto& clock = clockOverride();
    return clock ? clock() : std::chrono::steady_clock::now();
}

platform::FileAttributes attributesOrThrow(platform::FileSystem& fileSystem, const QString& path)
{
    const auto attributes = fileSystem.attributesOfItem(path);
    if (!attributes)
        throw FileError::fromErrno(ENOENT, path, quotedAction("Could not read “%1”", path));
    return *attributes;
}

} // namespace

VKLFileOperationItemCopier::VKLFileOperationItemCopier(platform::FileSystem& fileSystem,
                                                       VKLFileOperationItem& item,
                                                       std::optional<VKLFileIdentity> placeholder,
                                                       platform::SparePartFile* spare)
    : m_fileSystem(fileSystem)
    , m_item(item)
    , m_entries(item.copyItems())
    , m_placeholder(placeholder)
    , m_spare(spare)
{}

void VKLFileOperationItemCopier::setClockForTesting(Clock clock)
{
    clockOverride() = std::move(clock);
}

std::optional<FileError> VKLFileOperationItemCopier::copy(const ProgressReport& report)
{
    m_report = &report;
    m_total = 0;
    size_t smallFiles = 0;
    for (const VKLFileCopyItem& entry : *m_entries) {
        m_total += entry.size;
        if (entry.type == VKLFileCopyItemType::regular && qint64(entry.size) <= smallFileLength)
            ++smallFiles;
    }
    m_item.currentSize = 0;
    m_lastPost = now();
    m_copiedSources.assign(m_entries->size(), std::nullopt);
    if (smallFiles < smallFilesForThreads)
        return copyEntries();
    const int cores = int(std::thread::hardware_concurrency());
    VKLSmallFileCopies copies([this](size_t index) { copyRegular(index); }, cores - 1);
    m_smallFiles = &copies;
    m_runBegin = m_runEnd = 0;
    auto error = copyEntries();
    m_smallFiles = nullptr;
    return error;
}

std::optional<FileError> VKLFileOperationItemCopier::copyEntries()
{
    try {
        for (size_t index = 0; index < m_entries->size(); ++index) {
            if (m_item.failed || (m_smallFiles && m_smallFiles->halted()))
                break;
            copyEntry(index);
        }
        // Every file is in place before the folders close again.
        handOverSmallFiles();
        if (m_smallFiles)
            if (auto failure = m_smallFiles->finish())
                throw *std::move(failure);
        if (!m_item.failed)
            restoreFolderAttributes();
    } catch (const FileError& error) {
        if (m_smallFiles) {
            m_smallFiles->halt();
            m_smallFiles->finish();
        }
        // A stopped item winds down without a report of what went wrong meanwhile.
        if (m_item.failed)
            return std::nullopt;
        return error;
    }
    return std::nullopt;
}

void VKLFileOperationItemCopier::copyEntry(size_t index)
{
    const VKLFileCopyItem& entry = (*m_entries)[index];
    const bool small = m_smallFiles && entry.type == VKLFileCopyItemType::regular &&
                       qint64(entry.size) <= smallFileLength;
    if (small && m_runEnd == index && m_runEnd - m_runBegin < smallFilesPerRun) {
        ++m_runEnd;
        return;
    }
    handOverSmallFiles();
    if (small) {
        m_runBegin = index;
        m_runEnd = index + 1;
        return;
    }
    switch (entry.type) {
    case VKLFileCopyItemType::directory:
        copyDirectory(entry);
        break;
    case VKLFileCopyItemType::regular:
        copyRegular(index);
        break;
    case VKLFileCopyItemType::others:
        m_copiedSources[index] = VKLFileStamp::of(entry.source);
        m_fileSystem.copyItem(entry.source, entry.target);
        m_item.currentSize += entry.size;
        break;
    }
}

void VKLFileOperationItemCopier::handOverSmallFiles()
{
    // A run holds neighbours in the list: the files of one folder up to its next subfolder.
    if (m_smallFiles && m_runBegin < m_runEnd)
        m_smallFiles->add(m_runBegin, m_runEnd);
    m_runBegin = m_runEnd = 0;
}

void VKLFileOperationItemCopier::copyDirectory(const VKLFileCopyItem& entry)
{
    const platform::FileAttributes attributes = attributesOrThrow(m_fileSystem, entry.source);
    // Writable for its owner while it is filled; its own permissions return at the end.
    platform::FileAttributes filling = attributes;
    filling.mode |= S_IRWXU;
    m_fileSystem.createDirectory(entry.target, true, filling);
    m_fileSystem.copyExtendedAttributes(entry.source, entry.target);
    m_item.currentSize += entry.size;
    registerCreatedPath(entry.target, attributes);
    // Once per folder, not per file: its part files can be found again after a crash.
    VKLLeftoverJournal::shared().noteWritingInto(entry.target);
}

void VKLFileOperationItemCopier::copyRegular(size_t index)
{
    if (m_item.failed)
        return;
    const VKLFileCopyItem& entry = (*m_entries)[index];
    const auto reader = m_fileSystem.openForReading(entry.source);
    const platform::FileAttributes& opened = reader->attributes();
    m_copiedSources[index] = VKLFileStamp::fromAttributes(opened);
    // Only an item that is one file has a placeholder, and it is copied on its lane alone.
    platform::SparePartFile* spare = m_placeholder ? m_spare : nullptr;
    const auto writer = m_fileSystem.createWriter(entry.target, spare);
    while (copyNextChunk(*reader, *writer)) {
    }
    if (m_item.failed)
        return; // the writer removes its hidden file
    writer->copyExtendedAttributesFrom(*reader);
    // The attributes as the file was opened: those of the bytes just copied.
    if (m_placeholder)
        writer->commitOverPlaceholder(
            reader->attributes(),
            [this](const platform::FileAttributes& there) {
                return VKLFileIdentity::of(there) == m_placeholder;
            },
            spare);
    else
        writer->commit(reader->attributes());
}

bool VKLFileOperationItemCopier::copyNextChunk(platform::FileReader& reader,
                                               platform::AtomicFileWriter& writer)
{
    if (m_item.failed)
        return false;
    const qint64 copied = writer.copyFrom(reader, chunkLength);
    m_item.currentSize += quint64(copied);
    reportIfDue();
    // A short chunk is the end of the file (the writer copies less only there).
    return copied == chunkLength;
}

void VKLFileOperationItemCopier::reportIfDue()
{
    // A report in hand on another thread is as good as this one.
    std::unique_lock lock(m_reportMutex, std::try_to_lock);
    if (!lock)
        return;
    const auto current = now();
    if (current - m_lastPost <= progressInterval)
        return;
    m_lastPost = current;
    (*m_report)(m_total);
}

std::optional<FileError> VKLFileOperationItemCopier::removeCopiedSources(const QString& from,
                                                                         const QString& to)
{
    try {
        // A power loss after the removal must not cost both copies.
        m_fileSystem.flushFileSystemOf(to);
    } catch (const FileError& error) {
        return error;
    }
    std::optional<FileError> failure;
    const auto remove = [&](const QString& path) {
        try {
            m_fileSystem.removeSingleItem(path);
        } catch (const FileError& error) {
            // Gone already, or a folder that keeps what changed meanwhile (told below).
            if (error.errnoValue() != ENOENT && error.errnoValue() != ENOTEMPTY &&
                error.errnoValue() != EEXIST && !failure)
                failure = FileError::fromErrno(
                    error.errnoValue(), path,
                    quotedAction("“%1” was copied, but the original could not be removed", path));
        }
    };
    const auto& entries = *m_entries;
    const auto linked = linkedNames();
    std::optional<QString> changed;
    for (size_t index = entries.size(); index-- > 0;) {
        const VKLFileCopyItem& entry = entries[index];
        if (entry.type == VKLFileCopyItemType::directory) {
            remove(entry.source);
            continue;
        }
        const auto now = VKLFileStamp::of(entry.source);
        if (!now)
            continue; // removed meanwhile
        if (!m_copiedSources[index] || *now != *m_copiedSources[index]) {
            changed = entry.source;
            continue;
        }
        const auto names = linked.find({now->device, now->inode});
        removeName(index, names == linked.end() ? nullptr : &names->second, remove);
    }
    // The item itself: a folder once empty, or what the preparation copied whole (a link, a
    // pipe); a file has its entry above.
    const auto facts = m_fileSystem.attributesOfItem(from);
    if (facts && (facts->type == platform::ItemType::directory || entries.empty()))
        remove(from);
    // What changed or was added in the source meanwhile stays there, and the user is told: the
    // item is then a copy, not a move.
    if (failure || !m_fileSystem.attributesOfItem(from))
        return failure;
    if (changed == from)
        return FileError(platform::FileErrorCode::other, EBUSY, from,
                         quotedAction("“%1” changed during the move: it was copied as it was "
                                      "before, and the original stays.",
                                      from));
    return FileError(platform::FileErrorCode::other, ENOTEMPTY, from,
                     changed ? quotedAction("“%1” was copied, but “%2” changed during the move "
                                            "and stays in the original.",
                                            from, *changed)
                             : quotedAction("“%1” was copied, but what was added to it during "
                                            "the move stays in the original.",
                                            from));
}

std::map<std::pair<quint64, quint64>, std::vector<size_t>>
VKLFileOperationItemCopier::linkedNames() const
{
    std::map<std::pair<quint64, quint64>, std::vector<size_t>> names;
    for (size_t index = 0; index < m_copiedSources.size(); ++index) {
        if (const auto& stamp = m_copiedSources[index];
            stamp && (*m_entries)[index].type != VKLFileCopyItemType::directory)
            names[{stamp->device, stamp->inode}].push_back(index);
    }
    std::erase_if(names, [](const auto& file) { return file.second.size() < 2; });
    return names;
}

void VKLFileOperationItemCopier::removeName(size_t index, const std::vector<size_t>* names,
                                            const std::function<void(const QString&)>& remove)
{
    remove((*m_entries)[index].source);
    if (!names)
        return;
    // Removing one name of a file with several changes the file's change time: its other
    // names in the item, unchanged as this one was, stand for the copied bytes still.
    const VKLFileStamp copied = *m_copiedSources[index];
    std::vector<size_t> others;
    for (size_t other : *names) {
        if (other < index && *m_copiedSources[other] == copied)
            others.push_back(other);
    }
    if (others.empty())
        return;
    const auto after = VKLFileStamp::of((*m_entries)[others.front()].source);
    if (!after)
        return;
    VKLFileStamp expected = copied;
    expected.changeNanoseconds = after->changeNanoseconds;
    if (!(*after == expected))
        return; // changed by someone else meanwhile: those names stay
    for (size_t other : others)
        m_copiedSources[other]->changeNanoseconds = after->changeNanoseconds;
}

void VKLFileOperationItemCopier::registerCreatedPath(const QString& path,
                                                     const platform::FileAttributes& attributes)
{
    const QString key = path.endsWith(u'/') ? path : path + u'/';
    m_item.folderAttrsMap.insert(key, attributes);
}

void VKLFileOperationItemCopier::restoreFolderAttributes()
{
    // Once every entry is in place, each folder the item made gets its source's permissions and
    // dates back; deepest first, so that a folder closed to writing is set after its contents.
    QStringList folders = m_item.folderAttrsMap.keys();
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : folders) {
        try {
            const QString path = folder.size() > 1 ? folder.chopped(1) : folder;
            m_fileSystem.setAttributes(path, m_item.folderAttrsMap.value(folder));
        } catch (const FileError&) {
        }
    }
}
