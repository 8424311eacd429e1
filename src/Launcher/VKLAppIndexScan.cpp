#include "VKLAppIndexScan.h"

#include "Extension/PathString.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Desktop/MimeAssociations.h"
#include "Platform/Desktop/XdgKeyFile.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/WorkerPool.h"
#include "VKLDesktopEntryReader.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <set>
#include <sys/stat.h>

using platform::DesktopEntry;

namespace {

struct Found {
    QString id;
    QString path;
    int folder = -1;
    // Filled in by the walk when it had to look at the file, else by the reading.
    std::optional<VKLDesktopEntryMemo::Facts> facts;
    QString key;                         // in the memo
    VKLDesktopEntryMemo::KnownPtr known; // null when the file could not be looked at
    // A launchable entry's copy for the index of entries (then known->record is its record),
    // made on the reading thread while the entry is at hand there.
    std::unique_ptr<DesktopEntry> launchable;
};

VKLDesktopEntryMemo::Facts factsOf(const struct stat& st)
{
    return {st.st_mtim, st.st_size, st.st_ino, st.st_dev};
}

bool sameFacts(const VKLDesktopEntryMemo::Facts& a, const VKLDesktopEntryMemo::Facts& b)
{
    return a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
           a.size == b.size && a.inode == b.inode && a.device == b.device;
}

class Walk {
public:
    std::vector<Found> found;

    void folder(const QString& path, const QString& prefix, int folderIndex)
    {
        DIR* dir = ::opendir(platform::encodeFileName(path).constData());
        if (!dir)
            return;
        struct stat st {};
        // A link back to a parent would otherwise be walked for ever.
        if (::fstat(::dirfd(dir), &st) != 0 || m_entered.contains({st.st_dev, st.st_ino})) {
            ::closedir(dir);
            return;
        }
        m_entered.insert({st.st_dev, st.st_ino});
        for (const auto& [decoded, name, type] : names(dir)) {
            const QString child = path + QLatin1Char('/') + decoded;
            if (type == DT_DIR) {
                folder(child, prefix + decoded + QLatin1Char('-'), folderIndex);
                continue;
            }
            const bool desktopFile = name.endsWith(".desktop");
            if (type == DT_REG) {
                // Its status is taken when it is read, on the reading threads.
                if (desktopFile)
                    add(prefix + decoded, child, folderIndex, std::nullopt);
                continue;
            }
            // A link (or a file system that does not say): what it leads to decides.
            struct stat facts {};
            if (::fstatat(::dirfd(dir), name.constData(), &facts, 0) != 0)
                continue;
            if (S_ISDIR(facts.st_mode))
                folder(child, prefix + decoded + QLatin1Char('-'), folderIndex);
            else if (S_ISREG(facts.st_mode) && desktopFile)
                add(prefix + decoded, child, folderIndex, factsOf(facts));
        }
        ::closedir(dir);
    }

    void file(const QString& path)
    {
        if (m_paths.isEmpty()) {
            for (const Found& item : found)
                m_paths.insert(item.path);
        }
        struct stat facts {};
        if (!path.endsWith(QLatin1String(".desktop")) ||
            ::stat(platform::encodeFileName(path).constData(), &facts) != 0 ||
            !S_ISREG(facts.st_mode) || m_paths.contains(path))
            return;
        m_paths.insert(path);
        add(lastPathComponent(path), path, -1, factsOf(facts));
    }

private:
    struct Named {
        QString decoded;
        QByteArray name;
        unsigned char type;
    };

    // Names and types, in the order of the decoded names, so the records keep their order
    // between scans. Regular files other than desktop files are left out.
    static std::vector<Named> names(DIR* dir)
    {
        std::vector<Named> named;
        while (const dirent* item = ::readdir(dir)) {
            if (item->d_name[0] == '.')
                continue;
            const QByteArray name(item->d_name);
            if (item->d_type == DT_REG && !name.endsWith(".desktop"))
                continue;
            named.push_back({platform::decodeFileName(name), name, item->d_type});
        }
        std::sort(named.begin(), named.end(),
                  [](const Named& a, const Named& b) { return a.decoded < b.decoded; });
        return named;
    }

    void add(const QString& id, const QString& path, int folderIndex,
             std::optional<VKLDesktopEntryMemo::Facts> facts)
    {
        if (m_ids.contains(id))
            return;
        m_ids.insert(id);
        found.push_back({id, path, folderIndex, facts, QString(), nullptr, nullptr});
    }

    std::set<std::pair<dev_t, ino_t>> m_entered; // folders by device and inode
    QSet<QString> m_ids;
    QSet<QString> m_paths; // those found, made when the first remembered file comes
};

QString memoKey(const Found& found, const QString& locale)
{
    return found.path + QChar(0) + found.id + QChar(0) + locale;
}

std::optional<VKLDesktopEntryMemo::Facts> statOf(const QString& path)
{
    struct stat st {};
    if (::stat(platform::encodeFileName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return factsOf(st);
}

// One file: what the memo knows while the file is unchanged, else read and parsed. A file
// the memo has never met is read at once, its status taken from the open file.
void readEntry(Found& item, const VKLDesktopEntryMemo& memo, const QString& locale)
{
    item.key = memoKey(item, locale);
    if (!item.facts && memo.knows(item.key) && !(item.facts = statOf(item.path)))
        return;
    if (item.facts && (item.known = memo.find(item.key, *item.facts)))
        return;
    auto known = std::make_shared<VKLDesktopEntryMemo::Known>();
    struct stat st {};
    if (const auto data = platform::XdgKeyFile::read(item.path, &st)) {
        item.facts = factsOf(st);
        known->entry =
            DesktopEntry::parse(*data, item.path, item.id, locale, DesktopEntry::Detail::launching);
    } else if (!item.facts && !(item.facts = statOf(item.path))) {
        return; // gone, or no regular file
    }
    item.known = std::move(known);
}

// Makes the record of a launchable entry, unless the one made before still holds: nothing it
// depends on changed.
void makeRecord(const Found& item, const VKLDesktopEntryReader& reader,
                const platform::MimeAssociations& associations)
{
    VKLDesktopEntryMemo::Known& known = *item.known;
    QStringList added = associations.typesAddedFor(item.id);
    QStringList removed = associations.typesRemovedFor(item.id);
    if (!known.record || known.added != added || known.removed != removed) {
        known.record = VKLAppIndexData::make(
            reader.record(*known.entry, item.facts->modified.tv_sec, added, removed));
        known.added = std::move(added);
        known.removed = std::move(removed);
    }
}

// Entries each reading thread takes at least: fewer are read on the scan's own thread.
constexpr size_t entriesPerThread = 64;

// Reads the entries the memo does not answer and makes the records of the launchable ones, on
// the scan's thread and up to seven of the readers' pool (each with a reader of its own: a
// reader serves one thread); the memo then holds what this scan met. Parsing, not reading,
// takes most of a scan's time.
void readEntries(std::vector<Found>& found, VKLDesktopEntryMemo& memo,
                 const VKLAppIndexScan::Input& input,
                 const platform::MimeAssociations& associations, platform::WorkerPool* readers)
{
    std::atomic<size_t> next{0};
    auto work = [&] {
        const VKLDesktopEntryReader reader(input.desktops);
        for (size_t i = next++; i < found.size(); i = next++) {
            Found& item = found[i];
            readEntry(item, memo, input.locale);
            if (!item.known || !item.known->entry || !reader.isLaunchable(*item.known->entry))
                continue;
            makeRecord(item, reader, associations);
            item.launchable = std::make_unique<DesktopEntry>(*item.known->entry);
        }
    };
    const size_t threads =
        readers ? std::min<size_t>(size_t(readers->maxThreads()) + 1,
                                   (found.size() + entriesPerThread - 1) / entriesPerThread)
                : 1;
    for (size_t t = 1; t < threads; ++t)
        readers->run(work);
    work();
    if (threads > 1)
        readers->join();

    QHash<QString, std::pair<VKLDesktopEntryMemo::Facts, VKLDesktopEntryMemo::KnownPtr>> met;
    met.reserve(qsizetype(found.size()));
    for (const Found& item : found) {
        if (item.known)
            met.insert(item.key, {*item.facts, item.known});
    }
    memo.replace(std::move(met));
}

// The new list: unchanged records stay the same objects and in their places. A record equal
// to the one it replaces (as one read back from the cache file is) gives way to it.
std::vector<VKLAppIndexDataPtr> merged(const std::vector<VKLAppIndexDataPtr>& previous,
                                       const std::vector<const Found*>& records)
{
    QHash<QString, qsizetype> place;
    place.reserve(qsizetype(previous.size()));
    for (qsizetype i = 0; i < qsizetype(previous.size()); ++i)
        place.insert(previous[i]->path, i);
    std::vector<VKLAppIndexDataPtr> apps(previous.size());
    std::vector<VKLAppIndexDataPtr> added;
    for (const Found* item : records) {
        VKLAppIndexDataPtr& record = item->known->record;
        const auto old = place.constFind(record->path);
        if (old == place.constEnd()) {
            added.push_back(record);
            continue;
        }
        const VKLAppIndexDataPtr& before = previous[*old];
        if (before != record && before->sameContent(*record))
            record = before;
        apps[*old] = record;
    }
    std::erase(apps, nullptr);
    apps.insert(apps.end(), added.begin(), added.end());
    return apps;
}

// The launchable entries for the desktop layer's openers, in the order found.
std::shared_ptr<const platform::DesktopEntryIndex> entryIndex(const QStringList& folders,
                                                              std::vector<Found>& found)
{
    std::vector<std::pair<DesktopEntry, int>> launchable;
    launchable.reserve(found.size());
    for (Found& item : found) {
        if (item.launchable)
            launchable.emplace_back(std::move(*item.launchable), item.folder);
    }
    return std::make_shared<const platform::DesktopEntryIndex>(folders, std::move(launchable));
}

} // namespace

VKLDesktopEntryMemo::KnownPtr VKLDesktopEntryMemo::find(const QString& key,
                                                        const Facts& facts) const
{
    const auto it = m_known.constFind(key);
    if (it == m_known.constEnd() || !sameFacts(it->first, facts))
        return nullptr;
    return it->second;
}

void VKLDesktopEntryMemo::useDesktops(const QStringList& desktops)
{
    if (desktops == m_desktops)
        return;
    m_desktops = desktops;
    for (auto& [facts, known] : m_known)
        known->record.reset();
}

VKLDesktopEntryMemo::Reads VKLDesktopEntryMemo::reads() const
{
    Reads reads;
    reads.reserve(m_known.size());
    for (auto at = m_known.cbegin(); at != m_known.cend(); ++at) {
        if (at->second && at->second->entry)
            reads.insert(at.key(), {at->first, *at->second->entry});
    }
    return reads;
}

void VKLDesktopEntryMemo::seed(Reads reads)
{
    if (!m_known.isEmpty())
        return;
    m_known.reserve(reads.size());
    for (auto at = reads.begin(); at != reads.end(); ++at) {
        auto known = std::make_shared<Known>();
        known->entry = std::move(at->entry);
        m_known.insert(at.key(), {at->facts, std::move(known)});
    }
}

bool VKLDesktopEntryMemo::readsSameFiles(const Reads& reads) const
{
    qsizetype withEntry = 0;
    for (auto at = m_known.cbegin(); at != m_known.cend(); ++at) {
        if (!at->second || !at->second->entry)
            continue;
        ++withEntry;
        const auto other = reads.constFind(at.key());
        if (other == reads.constEnd() || !sameFacts(other->facts, at->first))
            return false;
    }
    return withEntry == reads.size();
}

VKLAppIndexScan::Output VKLAppIndexScan::run(const Input& input, VKLDesktopEntryMemo& memo,
                                             const std::function<void()>& midway,
                                             platform::WorkerPool* readers)
{
    Walk walk;
    for (int i = 0; i < input.folders.size(); ++i)
        walk.folder(input.folders[i], QString(), i);
    for (const QString& path : input.rememberedFiles)
        walk.file(path);
    if (midway)
        midway();
    memo.useDesktops(input.desktops);
    const platform::MimeAssociations associations(
        std::make_shared<const platform::DesktopEntryIndex>(
            input.folders, std::vector<std::pair<DesktopEntry, int>>()),
        platform::xdgConfigFolders(), input.desktops);
    readEntries(walk.found, memo, input, associations, readers);

    Output output;
    // Made beside the new list when there are many (a few milliseconds each for thousands of
    // entries): the one takes the entries' copies, the other only the records.
    const bool beside = readers && walk.found.size() >= entriesPerThread;
    auto indexing = [&] { output.entries = entryIndex(input.folders, walk.found); };
    if (beside)
        readers->run(indexing);
    else
        indexing();
    std::vector<const Found*> records;
    records.reserve(walk.found.size());
    for (const Found& item : walk.found) {
        if (item.launchable)
            records.push_back(&item);
    }
    output.apps = merged(input.previous, records);
    output.changed = output.apps != input.previous;
    if (beside)
        readers->join();
    output.associations = associations.overIndex(output.entries);
    return output;
}
