#include "VKLEntryReload.h"

#include "VKLFileAttributeReader.h"
#include "VKLFileEntry.h"
#include "VKLFolderListing.h"
#include "VKLParallelSlices.h"
#include "Platform/Runtime/Logging.h"


namespace {

using Node = VKLEntryReload::Node;
using Result = VKLEntryReload::Result;
using Running = VKLFileAttributeReader::RunningItems;

std::unique_ptr<Result> readNode(const Node& node, const Running& running,
                                 const std::atomic<bool>* cancelled)
{
    auto result = std::make_unique<Result>();
    if (!node.readsFileSystem)
        return result;
    // prepare(): a missing item ends the reload of this entry.
    result->attributes = VKLFileAttributeReader::read(node.path, node.guard, running);
    const VKLFileAttributes& attributes = result->attributes;
    if (!attributes.guardMatched && !attributes.exists)
        return result;
    // An item a copy is still producing refreshes its own attributes only.
    if (attributes.runningCopy)
        return result;
    result->extra = VKLFileAttributeReader::readExtra(
        node.path, node.extraGuard, node.isFolder || attributes.isFolder, node.isLink, running);
    if (!node.expanded)
        return result;
    const QString folder = result->extra->linkTarget.value_or(node.listingFolder);
    std::vector<Result::Child> children;
    std::optional<VKLFolderListing> listing;
    try {
        listing.emplace(folder, node.hiddenVisible);
    } catch (const platform::FileError& error) {
        result->listingError = error;
        return result;
    }
    result->listed = true;
    children.resize(size_t(listing->size()));
    // Every item is read by itself, so a big folder reads them side by side.
    VKLParallelSlices::run(listing->size(), VKLParallelSlices::fileItemsPerThread,
                           [&](qsizetype begin, qsizetype end) {
                               for (qsizetype i = begin; i < end; ++i) {
                                   if (cancelled && cancelled->load(std::memory_order_relaxed))
                                       return;
                                   Result::Child& child = children[size_t(i)];
                                   child.name = listing->name(i);
                                   child.path = listing->pathOf(child.name);
                                   child.node = node.children.value(child.name);
                                   if (child.node) {
                                       child.result = readNode(*child.node, running, cancelled);
                                       continue;
                                   }
                                   child.created = VKLFileEntry::makeRead(
                                       child.path, child.name, node.hiddenVisible, node.sort,
                                       VKLFileAttributeReader::readListed(
                                           listing->folderFd(), listing->nativeFolder(),
                                           listing->nativeName(i), child.path, running));
                               }
                           });
    result->children = std::move(children);
    return result;
}

} // namespace

std::shared_ptr<const Node> VKLEntryReload::snapshot(const VKLFileEntry& entry)
{
    auto node = std::make_shared<Node>();
    node->entry = entry.weak_from_this();
    node->readsFileSystem = entry.reloadsByListing();
    node->path = entry.m_path;
    node->listingFolder = entry.listingFolder();
    node->guard = entry.m_loadedModifiedTime;
    node->extraGuard = entry.m_loadedExtraModifiedTime;
    node->isFolder = entry.m_isFolder;
    node->isLink = entry.m_isLink;
    node->expanded = entry.expanded;
    node->hiddenVisible = entry.m_hiddenVisible;
    node->sort = entry.sortOptions();
    if (entry.expanded) {
        node->children.reserve(entry.m_childmap.size());
        for (auto it = entry.m_childmap.begin(); it != entry.m_childmap.end(); ++it)
            node->children.insert(it.key(), snapshot(**it));
    }
    return node;
}

std::unique_ptr<Result> VKLEntryReload::read(const Node& node, const std::atomic<bool>* cancelled)
{
    return readNode(node, VKLFileAttributeReader::runningItems(), cancelled);
}

void VKLEntryReload::apply(VKLFileEntry& entry, const Node& node, const Result& result)
{
    if (!node.readsFileSystem) {
        entry.reload();
        return;
    }
    entry.refreshName();
    if (!entry.applyAttributes(result.attributes))
        return;
    if (result.extra)
        entry.applyExtraAttributes(*result.extra);
    if (!entry.expanded || entry.sourcePath)
        return;
    if (result.listingError) {
        qCWarning(lcModel).noquote() << result.listingError->description();
        return;
    }
    if (!result.listed)
        return;
    const VKLFileEntryPtr self = entry.shared_from_this();
    std::vector<VKLFileEntryPtr> children;
    children.reserve(result.children.size());
    for (const Result::Child& child : result.children) {
        // The entry under the name now: the tree may have changed while a worker read.
        if (VKLFileEntryPtr existing = entry.m_childmap.value(child.name)) {
            if (child.node && child.result && child.node->entry.lock() == existing)
                apply(*existing, *child.node, *child.result);
            children.push_back(std::move(existing));
            continue;
        }
        VKLFileEntryPtr created = child.created;
        if (created) {
            created->m_parent = self;
            created->sortColumn = entry.sortColumn;
            created->sortAscend = entry.sortAscend;
            created->sortFoldersOnTop = entry.sortFoldersOnTop;
        } else {
            // Taken out of the tree while the worker read: made again, as a reload would.
            created = VKLFileEntry::make(child.path, self, false, entry.m_hiddenVisible, true);
        }
        entry.m_childmap.insert(created->name, created);
        children.push_back(std::move(created));
    }
    entry.setChildren(std::move(children));
    entry.m_preparedFolderChildren = false;
    entry.sortChildren(entry.sortColumn, entry.sortAscend, entry.sortFoldersOnTop);
}

void VKLEntryReload::run(VKLFileEntry& entry)
{
    const auto node = snapshot(entry);
    const auto result = read(*node);
    apply(entry, *node, *result);
}
