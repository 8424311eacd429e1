#include "VKLNodeTreeApplier.h"

#include "Extension/PathString.h"
#include "Model/VKLFileEntryRemovals.h"
#include "Platform/Runtime/MainThread.h"
#include "SpaceView/VKLSpaceContent.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {

// Selecting the ensured entries waits until the view has shown them.
constexpr int selectEnsuredDelayMs = 300;

void addOnce(QStringList& list, const QString& value)
{
    if (!list.contains(value))
        list.append(value);
}

// Whether the item was read while a copy wrote it, and that copy has ended since: its end
// report (which clears the row) may have come before the read did.
bool copyEndedSinceRead(const VKLNodeReadItem& item)
{
    return item.attributes.runningCopy && item.attributes.runningCopy->ended();
}

} // namespace

VKLNodeTreeApplier::VKLNodeTreeApplier(VKLSpaceContent& content)
    : m_content(content)
{}

VKLFileEntryPtr VKLNodeTreeApplier::lookup(const QString& path) const
{
    const VKLFileEntryPtr& root = m_content.root();
    return root ? root->findEntryForPath(path) : nullptr;
}

void VKLNodeTreeApplier::apply(const QSet<QString>& removals,
                               const std::vector<VKLNodeReadItem>& ensures, bool selectEnsured)
{
    QStringList touched;
    for (const QString& path : removals)
        addOnce(touched, VKLFileEntry::parentFolderOf(path));
    const bool removed = removePaths(removals);
    for (const VKLNodeReadItem& item : ensures)
        addOnce(touched, VKLFileEntry::parentFolderOf(item.path));

    std::vector<VKLFileEntryPtr> refreshed;
    std::vector<VKLFileEntryPtr> reveal;
    QStringList folders; // first-seen order
    QHash<QString, std::vector<const VKLNodeReadItem*>> fresh;
    const VKLFileEntryPtr root = m_content.root();
    for (const VKLNodeReadItem& item : ensures) {
        if (!root || !root->containsPath(item.path, true))
            continue;
        const bool ended = copyEndedSinceRead(item);
        if (ended && item.created)
            item.created->setSourcePath(std::nullopt);
        if (VKLFileEntryPtr entry = lookup(item.path)) {
            refresh(entry, item);
            if (ended)
                entry->setSourcePath(std::nullopt);
            refreshed.push_back(entry);
            continue;
        }
        const QString folder = VKLFileEntry::parentFolderOf(item.path);
        addOnce(folders, folder);
        fresh[folder].push_back(&item);
    }
    if (selectEnsured)
        reveal = refreshed;
    for (const QString& folder : std::as_const(folders)) {
        const std::vector<VKLFileEntryPtr> added = insert(lookup(folder), fresh.value(folder));
        if (selectEnsured)
            reveal.insert(reveal.end(), added.begin(), added.end());
        showAdded(added);
    }
    if (!refreshed.empty())
        m_content.refreshEntries(refreshed);
    if (removed || !ensures.empty())
        m_content.refreshStatusBar();
    for (const QString& folder : std::as_const(touched))
        m_content.refreshFolderInfo(folder);
    if (selectEnsured && !reveal.empty()) {
        VKLSpaceContent* content = &m_content;
        platform::runOnMainThreadAfter(selectEnsuredDelayMs, m_content.context(),
                                       [content, reveal] { content->setSelectedItems(reveal); });
    }
}

bool VKLNodeTreeApplier::removePaths(const QSet<QString>& paths)
{
    std::vector<VKLFileEntryPtr> found;
    for (const QString& path : paths) {
        if (VKLFileEntryPtr entry = lookup(path))
            found.push_back(std::move(entry));
    }
    removeEntries(found);
    return !found.empty();
}

void VKLNodeTreeApplier::removeEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    if (entries.empty())
        return;
    const VKLFileEntryRemovals removals = VKLFileEntryRemovals::remove(entries);
    if (removals.entries.isEmpty())
        return;
    if (holdsRows())
        m_content.dirtyData = true;
    else
        m_content.applyRemovals(removals);
}

bool VKLNodeTreeApplier::holdsRows() const
{
    return m_content.editingFilename() || m_content.dragging();
}

void VKLNodeTreeApplier::showAdded(const std::vector<VKLFileEntryPtr>& added)
{
    if (!holdsRows())
        m_content.insertNewEntries(added);
    else if (!added.empty())
        m_content.dirtyData = true;
}

void VKLNodeTreeApplier::refresh(const VKLFileEntryPtr& entry, const VKLNodeReadItem& item)
{
    if (entry->path() != item.path) {
        entry->setPath(item.path);
        entry->name = lastPathComponent(item.path);
        if (const VKLFileEntryPtr parent = entry->parent())
            parent->rebuildChildMap();
        entry->updateChildPaths();
    }
    entry->applyAttributes(item.attributes);
}

std::vector<VKLFileEntryPtr>
VKLNodeTreeApplier::insert(const VKLFileEntryPtr& folder,
                           const std::vector<const VKLNodeReadItem*>& items)
{
    std::vector<VKLFileEntryPtr> added;
    const VKLFileEntryPtr& root = m_content.root();
    // A folder whose children were never read gets them when they are first read.
    if (!root || !folder || !folder->expanded)
        return added;
    for (const VKLNodeReadItem* item : items) {
        const VKLFileEntryPtr& entry = item->created;
        if (!entry || (entry->isHidden && !root->hiddenVisible()) ||
            folder->childNamed(entry->name))
            continue;
        entry->setParent(folder);
        entry->sortColumn = folder->sortColumn;
        entry->sortAscend = folder->sortAscend;
        entry->sortFoldersOnTop = folder->sortFoldersOnTop;
        added.push_back(entry);
    }
    if (added.empty())
        return added;
    {
        std::lock_guard lock(root->monitor());
        folder->insertChildren(added);
    }
    // In row order, so a view can insert them front to back: a walk of the folder that hashes
    // only the new entries, not every child of a big folder.
    const std::unordered_set<const VKLFileEntry*> fresh = [&added] {
        std::unordered_set<const VKLFileEntry*> set;
        for (const VKLFileEntryPtr& entry : added)
            set.insert(entry.get());
        return set;
    }();
    std::vector<VKLFileEntryPtr> inRowOrder;
    inRowOrder.reserve(added.size());
    for (const VKLFileEntryPtr& child : folder->children()) {
        if (fresh.contains(child.get()))
            inRowOrder.push_back(child);
    }
    return inRowOrder;
}
