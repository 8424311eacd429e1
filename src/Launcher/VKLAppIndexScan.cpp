#include "VKLAppIndexScan.h"

#include "Extension/PathString.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Desktop/MimeAssociations.h"
#include "Platform/Desktop/XdgKeyFile.h"
#include "Platform/Files/FileName.h"
#include "VKLDesktopEntryReader.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>

using platform::DesktopEntry;

namespace {

struct Found {
    QString id;
    QString path;
    int folder = -1;
    VKLDesktopEntryMemo::Facts facts;
    std::optional<DesktopEntry> entry;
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
        struct stat st {};
        if (::stat(platform::encodeFileName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return;
        // A link back to a parent would otherwise be walked for ever.
        const auto key = qMakePair(quint64(st.st_dev), quint64(st.st_ino));
        if (m_entered.contains(key))
            return;
        m_entered.insert(key);
        for (const QString& name : names(path)) {
            const QString child = path + QLatin1Char('/') + name;
            struct stat facts {};
            if (::stat(platform::encodeFileName(child).constData(), &facts) != 0)
                continue;
            if (S_ISDIR(facts.st_mode))
                folder(child, prefix + name + QLatin1Char('-'), folderIndex);
            else if (S_ISREG(facts.st_mode) && name.endsWith(QLatin1String(".desktop")))
                add(prefix + name, child, folderIndex, facts);
        }
    }

    void file(const QString& path)
    {
        struct stat facts {};
        if (!path.endsWith(QLatin1String(".desktop")) ||
            ::stat(platform::encodeFileName(path).constData(), &facts) != 0 ||
            !S_ISREG(facts.st_mode) || m_paths.contains(path))
            return;
        add(lastPathComponent(path), path, -1, facts);
    }

private:
    static QStringList names(const QString& path)
    {
        QStringList names;
        DIR* dir = ::opendir(platform::encodeFileName(path).constData());
        if (!dir)
            return names;
        while (const dirent* item = ::readdir(dir)) {
            if (item->d_name[0] == '.')
                continue;
            names.append(platform::decodeFileName(item->d_name));
        }
        ::closedir(dir);
        names.sort();
        return names;
    }

    void add(const QString& id, const QString& path, int folderIndex, const struct stat& facts)
    {
        if (m_ids.contains(id))
            return;
        m_ids.insert(id);
        m_paths.insert(path);
        found.push_back({id, path, folderIndex, factsOf(facts), std::nullopt});
    }

    QSet<QPair<quint64, quint64>> m_entered; // folders by device and inode
    QSet<QString> m_ids;
    QSet<QString> m_paths;
};

QString memoKey(const Found& found, const QString& locale)
{
    return found.path + QChar(0) + found.id + QChar(0) + locale;
}

// Reads the entries the memo does not answer, on up to four threads.
void readEntries(std::vector<Found>& found, VKLDesktopEntryMemo& memo, const QString& locale)
{
    std::vector<Found*> toRead;
    for (Found& item : found) {
        if (const auto* known = memo.find(memoKey(item, locale), item.facts))
            item.entry = *known;
        else
            toRead.push_back(&item);
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < toRead.size(); i = next++) {
            Found& item = *toRead[i];
            const auto data = platform::XdgKeyFile::read(item.path);
            if (data)
                item.entry = DesktopEntry::parse(*data, item.path, item.id, locale);
        }
    };
    constexpr size_t perThread = 64;
    const size_t threads = std::min<size_t>({4, std::max(1u, std::thread::hardware_concurrency()),
                                             (toRead.size() + perThread - 1) / perThread});
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    for (const Found* item : toRead)
        memo.insert(memoKey(*item, locale), item->facts, item->entry);
}

// The new list: unchanged records stay the same objects and in their places.
std::vector<VKLAppIndexDataPtr> merged(const std::vector<VKLAppIndexDataPtr>& previous,
                                       std::vector<VKLAppIndexData> records)
{
    QHash<QString, qsizetype> place;
    for (qsizetype i = 0; i < qsizetype(previous.size()); ++i)
        place.insert(previous[i]->path, i);
    std::vector<VKLAppIndexDataPtr> apps(previous.size());
    std::vector<VKLAppIndexDataPtr> added;
    for (VKLAppIndexData& record : records) {
        const auto old = place.constFind(record.path);
        if (old == place.constEnd()) {
            added.push_back(VKLAppIndexData::make(std::move(record)));
            continue;
        }
        const VKLAppIndexDataPtr& before = previous[*old];
        apps[*old] =
            before->sameContent(record) ? before : VKLAppIndexData::make(std::move(record));
    }
    std::erase(apps, nullptr);
    apps.insert(apps.end(), added.begin(), added.end());
    return apps;
}

} // namespace

const std::optional<DesktopEntry>* VKLDesktopEntryMemo::find(const QString& key,
                                                             const Facts& facts) const
{
    const auto it = m_memos.constFind(key);
    if (it == m_memos.constEnd() || !sameFacts(it->facts, facts))
        return nullptr;
    return &it->entry;
}

void VKLDesktopEntryMemo::insert(const QString& key, const Facts& facts,
                                 std::optional<DesktopEntry> entry)
{
    m_memos.insert(key, {facts, std::move(entry)});
}

VKLAppIndexScan::Output VKLAppIndexScan::run(const Input& input, VKLDesktopEntryMemo& memo,
                                             const std::function<void()>& midway)
{
    Walk walk;
    for (int i = 0; i < input.folders.size(); ++i)
        walk.folder(input.folders[i], QString(), i);
    for (const QString& path : input.rememberedFiles)
        walk.file(path);
    if (midway)
        midway();
    readEntries(walk.found, memo, input.locale);

    const platform::MimeAssociations associations(
        std::make_shared<const platform::DesktopEntryIndex>(
            input.folders, std::vector<std::pair<DesktopEntry, int>>()),
        platform::xdgConfigFolders(), input.desktops);
    const VKLDesktopEntryReader reader(associations, input.desktops);
    std::vector<VKLAppIndexData> records;
    std::vector<std::pair<DesktopEntry, int>> launchable;
    for (const Found& item : walk.found) {
        if (!item.entry)
            continue;
        auto record = reader.record(*item.entry, item.facts.modified.tv_sec);
        if (!record)
            continue;
        records.push_back(std::move(*record));
        launchable.emplace_back(*item.entry, item.folder);
    }
    Output output;
    output.apps = merged(input.previous, std::move(records));
    output.entries =
        std::make_shared<const platform::DesktopEntryIndex>(input.folders, std::move(launchable));
    return output;
}
