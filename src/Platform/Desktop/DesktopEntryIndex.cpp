/*
 * Builds a lookup table of launchable applications from folders of desktop entries and hands it
 * out as a shared read-only object. A scan first gathers file paths by ID, settling duplicates
 * before any entry is parsed, then sorts the IDs and loads the winners into a vector. Two hashes
 * keyed by ID give the position in that vector and the folder number, so the three must be filled
 * together. A process-wide source, guarded by a mutex, can supply a ready index in place of a
 * scan.
 */
#include "DesktopEntryIndex.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// Guards the installed source; held just long enough to copy or replace it.
std::mutex sourceMutex;
// Never destroyed: a service that goes away at exit still clears it.
DesktopEntryIndex::Source& installedSource()
{
    static auto* source = new DesktopEntryIndex::Source;
    return *source;
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex(QStringList folders,
                                     std::vector<std::pair<DesktopEntry, int>> applications)
    : m_folders(std::move(folders))
{
    m_applications.reserve(applications.size());
    m_byId.reserve(qsizetype(applications.size()));
    m_folderOf.reserve(qsizetype(applications.size()));
    for (auto& [entry, folder] : applications) {
        // The size before push_back is the position the entry is about to get, and the move below
        // may empty entry.id, so both inserts come first.
        m_byId.insert(entry.id, qsizetype(m_applications.size()));
        m_folderOf.insert(entry.id, folder);
        m_applications.push_back(std::move(entry));
    }
}

std::shared_ptr<const DesktopEntryIndex> DesktopEntryIndex::current()
{
    Source source;
    {
        std::lock_guard lock(sourceMutex);
        // The copy is called after the lock is released, so a slow source blocks nobody and one
        // that calls setSource() does not deadlock.
        source = installedSource();
    }
    if (source) {
        if (auto index = source())
            return index;
    }
    return std::make_shared<const DesktopEntryIndex>();
}

void DesktopEntryIndex::setSource(Source source)
{
    std::lock_guard lock(sourceMutex);
    installedSource() = std::move(source);
}

DesktopEntryIndex::DesktopEntryIndex(const QStringList& applicationFolders, const QString& locale)
    : m_folders(applicationFolders)
{
    QHash<QString, Found> found;
    QStringList order;
    // Ascending order gives the earlier folder precedence, because collect() keeps the first path
    // it meets for an ID.
    for (int i = 0; i < m_folders.size(); ++i)
        collect(m_folders[i], QString(), i, found, order);

    // By folder, then by ID, so the list reads the same on every scan.
    std::stable_sort(order.begin(), order.end(), [&found](const QString& a, const QString& b) {
        const Found& fa = found[a];
        const Found& fb = found[b];
        return fa.folder != fb.folder ? fa.folder < fb.folder : a < b;
    });
    for (const QString& id : order) {
        const Found& f = found[id];
        auto entry = DesktopEntry::load(f.path, id, locale);
        // The ID was already claimed in collect(), so an entry skipped here still shadows one in a
        // later folder: a hidden a.desktop in folder 0 keeps a.desktop of folder 1 out.
        if (!entry || !entry->isLaunchable())
            continue;
        m_byId.insert(id, qsizetype(m_applications.size()));
        m_folderOf.insert(id, f.folder);
        m_applications.push_back(std::move(*entry));
    }
}

void DesktopEntryIndex::collect(const QString& folder, const QString& prefix, int folderIndex,
                                QHash<QString, Found>& found, QStringList& order)
{
    // Sorting by name fixes which file wins when two paths in one folder give the same ID, as
    // kde/konsole.desktop and kde-konsole.desktop do.
    const QFileInfoList children =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& child : children) {
        if (child.isDir()) {
            // A linked folder could lead back into itself.
            if (child.isSymLink())
                continue;
            // The prefix grows by one part per level: a/b/c.desktop is reached with "a-" and then
            // "a-b-", giving a-b-c.desktop.
            collect(child.filePath(), prefix + child.fileName() + QLatin1Char('-'), folderIndex,
                    found, order);
            continue;
        }
        if (!child.fileName().endsWith(QLatin1String(".desktop")))
            continue;
        const QString id = prefix + child.fileName();
        if (found.contains(id))
            continue;
        found.insert(id, {child.filePath(), folderIndex});
        order.append(id);
    }
}

std::optional<DesktopEntry> DesktopEntryIndex::application(const QString& id) const
{
    const auto it = m_byId.constFind(id);
    if (it == m_byId.constEnd())
        return std::nullopt;
    return m_applications[*it];
}

int DesktopEntryIndex::folderIndex(const QString& id) const
{
    // An entry passed in with folder -1 gives the same answer as an unknown ID; contains() tells
    // them apart.
    return m_folderOf.value(id, -1);
}

std::optional<DesktopEntry>
DesktopEntryIndex::applicationForExecutable(const QString& program) const
{
    const bool byPath = program.contains(QLatin1Char('/'));
    // Resolving links on both sides lets a link and its target match. The result is empty for a
    // file that does not exist, which ends the search below.
    const QString wanted = byPath ? QFileInfo(program).canonicalFilePath() : program;
    if (wanted.isEmpty())
        return std::nullopt;
    const DesktopEntry* hiddenMatch = nullptr;
    for (const DesktopEntry& entry : m_applications) {
        const QString executable = entry.executable();
        bool matches = false;
        if (byPath) {
            const QString resolved = executable.contains(QLatin1Char('/'))
                                         ? executable
                                         : QStandardPaths::findExecutable(executable);
            matches = !resolved.isEmpty() && QFileInfo(resolved).canonicalFilePath() == wanted;
        } else {
            // An Exec program of /usr/bin/gimp matches the plain name "gimp".
            matches = QFileInfo(executable).fileName() == program;
        }
        if (!matches)
            continue;
        if (!entry.noDisplay)
            return entry;
        // The first hidden match is kept as a fallback while the search goes on for a visible one.
        if (!hiddenMatch)
            hiddenMatch = &entry;
    }
    if (hiddenMatch)
        return *hiddenMatch;
    return std::nullopt;
}

} // namespace platform
