/*
 * Reloads an entry and its loaded subtree by way of two trees of plain data. snapshot() copies
 * what the reading needs into Nodes, read() walks them against the file system and fills matching
 * Results, and apply() merges those into the live entries, calling applyChildren() for each listed
 * level, which calls apply() again for the children it keeps. The live tree may change between the
 * steps, so children are matched by name and checked for identity before a result is used.
 * snapshot() and apply() belong on the thread that owns the entries; read() works on the nodes
 * alone.
 */
#include "VKLEntryReload.h"

#include "Extension/PathString.h"
#include "Platform/Files/HiddenNamesMemo.h"
#include "Platform/Runtime/Logging.h"
#include "VKLEntryChildrenUpdate.h"
#include "VKLEntrySorter.h"
#include "VKLFileAttributeReader.h"
#include "VKLFileEntry.h"
#include "VKLFolderListing.h"
#include "VKLParallelSlices.h"

#include <tuple>
#include <unordered_set>

namespace {

using Node = VKLEntryReload::Node;
using Result = VKLEntryReload::Result;
using Running = VKLFileAttributeReader::RunningItems;

// Reads one node and, through its children, the levels below. Each early return leaves the later
// fields of the result empty, which tells apply() how far to go. `hidden` is the memo of the
// parent's slice, null for the top node.
std::unique_ptr<Result> readNode(const Node& node, const Running& running,
                                 const std::atomic<bool>* cancelled,
                                 platform::HiddenNamesMemo* hidden = nullptr)
{
    auto result = std::make_unique<Result>();
    if (!node.readsFileSystem)
        return result;
    // prepare(): a missing item ends the reload of this entry.
    result->attributes = VKLFileAttributeReader::read(node.path, node.guard, running, hidden);
    const VKLFileAttributes& attributes = result->attributes;
    // Only an item that is missing and whose guard did not match stops here; with a matched guard
    // the reading goes on whatever `exists` says.
    if (!attributes.guardMatched && !attributes.exists)
        return result;
    // An item a copy is still producing refreshes its own attributes only.
    if (attributes.runningCopy)
        return result;
    result->extra = VKLFileAttributeReader::readExtra(node.path, node.extraGuard,
                                                      node.isFolder || attributes.isFolder,
                                                      node.isLink || attributes.isLink);
    // A collapsed entry has no loaded children to refresh: `listed` stays false and apply() leaves
    // its child list alone.
    if (!node.expanded)
        return result;
    // A link may have been pointed elsewhere since the snapshot, so a target read just now goes
    // before the folder noted in the node.
    const QString folder = attributes.link ? attributes.link->target : node.listingFolder;
    std::vector<Result::Child> children;
    std::optional<VKLFolderListing> listing;
    try {
        listing.emplace(folder, node.hiddenVisible);
    } catch (const platform::FileError& error) {
        // The error travels in the result, so apply() can log it on the owner's thread. As
        // `listed` is still false, the children already shown stay.
        result->listingError = error;
        return result;
    }
    result->listed = true;
    // Sized before the slices start, so each thread writes only its own elements and the vector
    // never moves under another one.
    children.resize(size_t(listing->size()));
    // Every item is read by itself, so a big folder reads them side by side.
    VKLParallelSlices::run(
        listing->size(), VKLParallelSlices::fileItemsPerThread,
        [&](qsizetype begin, qsizetype end) {
            // The children share one folder: its hidden names are read once per slice.
            platform::HiddenNamesMemo hiddenNames;
            for (qsizetype i = begin; i < end; ++i) {
                // The children skipped here stay blank although `listed` is already true, so
                // applying a cancelled result would put wrong children in place.
                if (cancelled && cancelled->load(std::memory_order_relaxed))
                    return;
                Result::Child& child = children[size_t(i)];
                child.name = listing->name(i);
                child.path = listing->pathOf(child.name);
                child.node = node.children.value(child.name);
                // A name the tree had at the snapshot is read against its node, so its entry can
                // be kept; any other name gets a new entry, which has no parent until
                // applyChildren() sets it.
                if (child.node) {
                    child.result = readNode(*child.node, running, cancelled, &hiddenNames);
                    continue;
                }
                child.created = VKLFileEntry::makeRead(
                    child.path, child.name, node.hiddenVisible, node.sort,
                    VKLFileAttributeReader::readListed(*listing, i, child.path, running),
                    &listing->pathPrefix());
            }
        });
    result->children = std::move(children);
    return result;
}

// What a row shows of an entry: a reload reports the row when any of it changed.
using ShownFacts =
    std::tuple<bool, bool, bool, bool, bool, quint64, std::optional<QDateTime>,
               std::optional<QDateTime>, std::optional<QDateTime>, std::optional<QStringList>,
               std::optional<QString>, std::optional<QString>, QString>;

// Holds values rather than references, because the same entry is compared with itself before and
// after a change.
ShownFacts shownFacts(const VKLFileEntry& entry)
{
    return {entry.isExists,
            entry.isHidden,
            entry.isFolder(),
            entry.isLink(),
            entry.isLocked(),
            entry.size,
            entry.modifiedDate(),
            entry.creationDate(),
            entry.addedDate(),
            entry.tags,
            entry.sourcePath(),
            entry.storedLocalName(),
            entry.link() ? entry.link()->path() : QString()};
}

} // namespace

// Goes down only where an entry is expanded; a collapsed child still gets a node, so its own
// attributes are reloaded, but nothing below it is.
std::shared_ptr<const Node> VKLEntryReload::snapshot(const VKLFileEntry& entry)
{
    auto node = std::make_shared<Node>();
    node->entry = entry.weak_from_this();
    node->readsFileSystem = entry.reloadsByListing();
    node->path = entry.path();
    node->listingFolder = entry.listingFolder();
    node->guard = entry.loadedModifiedTime();
    node->extraGuard = entry.loadedExtraModifiedTime();
    node->isFolder = entry.m_isFolder;
    node->isLink = entry.m_isLink;
    node->expanded = entry.expanded;
    node->hiddenVisible = entry.m_hiddenVisible;
    node->sort = entry.sortOptions();
    if (entry.expanded) {
        node->children.reserve(entry.m_childmap.size());
        entry.m_childmap.forEach([&](const VKLFileEntryPtr& child) {
            node->children.insert(child->name, snapshot(*child));
        });
    }
    return node;
}

std::unique_ptr<Result> VKLEntryReload::read(const Node& node, const std::atomic<bool>* cancelled)
{
    // The running copies are asked for once here and passed down, so every level and slice judges
    // its items by the same list.
    return readNode(node, VKLBusyCheckSources::shared().runningItems(), cancelled);
}

// Answers whether a shown fact of this entry changed. Changes among its children don't count, as
// the listener hears of them separately. An entry that reloads by its own means counts as changed
// each time.
bool VKLEntryReload::apply(VKLFileEntry& entry, const Node& node, const Result& result,
                           VKLEntryChangeListener* listener, const LaterReads* later)
{
    if (!node.readsFileSystem) {
        entry.reload();
        return true;
    }
    // Taken before the first change to the entry, so the comparison below sees whatever the next
    // steps alter.
    const ShownFacts before = shownFacts(entry);
    entry.refreshName();
    const bool exists = entry.applyAttributes(result.attributes);
    if (exists && result.extra)
        entry.applyExtraAttributes(*result.extra);
    const bool changed = shownFacts(entry) != before;
    // The live entry is asked, not the node: it may have been collapsed while a worker read, and
    // its listing is then of no use.
    if (!exists || !entry.expanded || entry.sourcePath())
        return changed;
    if (result.listingError) {
        qCWarning(lcModel).noquote() << result.listingError->description();
        return changed;
    }
    if (result.listed)
        applyChildren(entry, result, listener, later);
    return changed;
}

// Builds the new child list, sorts it and puts it in place in one replacement. An entry whose name
// is still listed is kept; one that is no longer listed drops out simply by not being added.
void VKLEntryReload::applyChildren(VKLFileEntry& entry, const Result& result,
                                   VKLEntryChangeListener* listener, const LaterReads* later)
{
    // Becomes the parent of new entries and also keeps this entry alive to the end, even if the
    // listener lets go of it. The entry must therefore be owned by a shared_ptr.
    const VKLFileEntryPtr self = entry.shared_from_this();
    const VKLSortOptions sort = entry.sortOptions();
    const bool anyLater = later && !later->isEmpty();
    // A folder shown under a link lists its items under the link's target.
    const auto readLater = [&](const QString& name, const QString& listedPath) {
        // A path in `later` may be spelled either way: when the link "/a/l" leads to "/b", both
        // "/b/x" and "/a/l/x" mean the item x.
        return anyLater && (later->contains(listedPath) ||
                            later->contains(appendingPathComponent(entry.path(), name)));
    };
    std::vector<VKLFileEntryPtr> children;
    children.reserve(result.children.size());
    std::unordered_set<const VKLFileEntry*> changed;
    QSet<QString> listed;
    for (const Result::Child& child : result.children) {
        const bool newer = readLater(child.name, child.path);
        if (anyLater)
            listed.insert(child.name);
        // The entry under the name now: the tree may have changed while a worker read.
        if (VKLFileEntryPtr existing = entry.m_childmap.value(child.name)) {
            // The result is used only for the very entry the snapshot saw. One put under the same
            // name since, or one with a later reading, stays in the list with the state it has.
            // apply() comes last in the condition because it changes the entry and must not run
            // unless the other tests pass.
            if (!newer && child.node && child.result && child.node->entry.lock() == existing &&
                apply(*existing, *child.node, *child.result, listener, later))
                changed.insert(existing.get());
            children.push_back(std::move(existing));
            continue;
        }
        // Gone since, as a later reading found.
        if (newer)
            continue;
        VKLFileEntryPtr created = child.created;
        if (created) {
            // The worker made the entry without a parent and with the sort options of the
            // snapshot; the live ones replace them, as the user may have sorted anew meanwhile.
            created->m_parent = self;
            created->sortColumn = sort.column;
            created->sortAscend = sort.ascend;
            created->sortFoldersOnTop = sort.foldersOnTop;
        } else {
            // Taken out of the tree while the worker read: made again, as a reload would.
            created = VKLFileEntry::make(child.path, self, false, entry.m_hiddenVisible, true);
        }
        children.push_back(std::move(created));
    }
    // Made (or renamed into place) after the listing was read, as a later reading found.
    if (anyLater) {
        // children() still gives the old list here, since the replacement comes further down. A
        // child that is neither listed nor named in `later` is left out and so removed.
        for (const VKLFileEntryPtr& child : entry.children()) {
            if (!listed.contains(child->name) && readLater(child->name, child->path()))
                children.push_back(child);
        }
    }
    entry.m_preparedFolderChildren = false;
    // Sorting waits until the kept children have their new facts, since a changed size or date can
    // move a row.
    VKLEntrySorter::sort(children, sort);
    VKLEntryChildrenUpdate::replace(entry, std::move(children), listener);
    // Changed rows are reported after the replacement, when the entries already stand at their new
    // places.
    VKLEntryChildrenUpdate::reportChanged(entry, changed, listener);
}

// The calling thread must own the tree, as all three steps run on it. Nothing is read between
// reading and applying, so there are no later paths to pass.
void VKLEntryReload::run(VKLFileEntry& entry, VKLEntryChangeListener* listener)
{
    const auto node = snapshot(entry);
    const auto result = read(*node);
    apply(entry, *node, *result, listener);
}
