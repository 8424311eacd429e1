/*
 * Applies read results to the entry tree and passes the resulting row changes to the content.
 * Paths are grouped by parent folder through a per-call cache: removals look up their entries
 * there and take them out together, while ensures refresh entries already present and collect the
 * others per folder for one insertion each. Row changes are withheld while the content is editing
 * or dragging, and a dirty flag is left instead. Both ways end by reporting the touched folders.
 */
#include "VKLNodeTreeApplier.h"

#include "Extension/PathString.h"
#include "Model/VKLFileEntryRemovals.h"
#include "SpaceView/VKLSpaceContent.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {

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

// The answer points into the hash, so use it before the next path is looked up: an insertion may
// move the stored folders. A folder inside the root without an entry in the tree is cached too,
// with inRoot set and entry null.
VKLNodeTreeApplier::Folder& VKLNodeTreeApplier::folderOf(const QString& path)
{
    const auto found = m_folders.find(path);
    if (found != m_folders.end())
        return *found;
    Folder folder;
    const VKLFileEntryPtr& root = m_content.root();
    folder.inRoot = root && (root->matchesPath(path) || root->containsPath(path, true));
    if (folder.inRoot)
        folder.entry = root->findEntryForPath(path);
    return *m_folders.insert(path, std::move(folder));
}

VKLFileEntryPtr VKLNodeTreeApplier::existing(const QString& path)
{
    const Folder& folder = folderOf(VKLFileEntry::parentFolderOf(path));
    // With the parent in the tree, a lookup among its children settles the matter, and null then
    // means there is no such entry.
    if (folder.entry)
        return folder.entry->childNamed(lastPathComponent(path));
    // The root itself, or a path outside it: the one walk the tree answers.
    const VKLFileEntryPtr& root = m_content.root();
    return root && !folder.inRoot ? root->findEntryForPath(path) : nullptr;
}

void VKLNodeTreeApplier::remove(std::span<const QString> paths)
{
    // Cached folders hold for one call only: the tree may change between calls, and the fresh
    // lists point to items owned by the caller of an earlier ensure.
    m_folders.clear();
    std::vector<VKLFileEntryPtr> found;
    for (const QString& path : paths) {
        m_content.noteLaterRead(path);
        addOnce(m_touched, VKLFileEntry::parentFolderOf(path));
        if (VKLFileEntryPtr entry = existing(path))
            found.push_back(std::move(entry));
    }
    // Every path is looked up before anything is removed, so a folder and an item inside it can
    // both be found in the same call.
    removeEntries(found);
    refreshTouched(!found.empty());
}

std::vector<VKLFileEntryPtr> VKLNodeTreeApplier::ensure(std::span<const VKLNodeReadItem> items)
{
    m_folders.clear();
    std::vector<VKLFileEntryPtr> ensured;
    QStringList folders; // first-seen order
    for (const VKLNodeReadItem& item : items) {
        m_content.noteLaterRead(item.path);
        const QString folderPath = VKLFileEntry::parentFolderOf(item.path);
        addOnce(m_touched, folderPath);
        Folder& folder = folderOf(folderPath);
        if (!folder.inRoot)
            continue;
        const bool ended = copyEndedSinceRead(item);
        // The new entry may still be inserted below, so it loses its copy source before it can
        // reach the tree.
        if (ended && item.created)
            item.created->setSourcePath(std::nullopt);
        const VKLFileEntryPtr entry =
            folder.entry ? folder.entry->childNamed(lastPathComponent(item.path)) : nullptr;
        if (entry) {
            refresh(entry, item);
            // This must follow refresh, which has just applied attributes read while the copy was
            // still running.
            if (ended)
                entry->setSourcePath(std::nullopt);
            ensured.push_back(entry);
            continue;
        }
        // Only the first new item of a folder lists it, so three new files in one folder lead to a
        // single insertion.
        if (folder.fresh.empty())
            folders.append(folderPath);
        folder.fresh.push_back(&item);
    }
    if (!ensured.empty())
        m_content.refreshEntries(ensured);
    // New entries go in after the loop, which is why the answer holds refreshed entries first,
    // whatever order the items came in.
    for (const QString& path : std::as_const(folders)) {
        const Folder& folder = m_folders[path];
        const std::vector<VKLFileEntryPtr> added = insert(folder.entry, folder.fresh);
        ensured.insert(ensured.end(), added.begin(), added.end());
        showAdded(added);
    }
    refreshTouched(!items.empty());
    return ensured;
}

void VKLNodeTreeApplier::refreshTouched(bool changed)
{
    if (changed)
        m_content.refreshStatusBar();
    // Touched folders are reported even if no entry changed, for instance when a removed path was
    // never in the tree.
    for (const QString& folder : std::as_const(m_touched))
        m_content.folderContentsChanged(folder);
    m_touched.clear();
}

void VKLNodeTreeApplier::removeEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    if (entries.empty())
        return;
    const VKLFileEntryRemovals removals = VKLFileEntryRemovals::remove(entries);
    if (removals.entries.isEmpty())
        return;
    // The entries have already left the tree here; only the update of the rows is put off.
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
    // The child was found by name and yet its path differs, so path and name are both replaced.
    // The parent's child map is rebuilt after the new name is set, and the paths below the entry
    // follow last.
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
        // Skipped are items without a created entry, hidden ones while the root does not show
        // them, and names the folder already has.
        if (!entry || (entry->isHidden && !root->hiddenVisible()) ||
            folder->childNamed(entry->name))
            continue;
        entry->setParent(folder);
        // The new entry takes over the folder's sort settings before it is inserted.
        entry->sortColumn = folder->sortColumn;
        entry->sortAscend = folder->sortAscend;
        entry->sortFoldersOnTop = folder->sortFoldersOnTop;
        added.push_back(entry);
    }
    if (added.empty())
        return added;
    {
        // The root's monitor is held for the change of the children only, not for the checks
        // before or the walk after.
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
    // If b and d are added to a folder showing a, b, c, d, the walk answers b, then d, whatever
    // order they were read in.
    for (const VKLFileEntryPtr& child : folder->children()) {
        if (fresh.contains(child.get()))
            inRowOrder.push_back(child);
    }
    return inRowOrder;
}
