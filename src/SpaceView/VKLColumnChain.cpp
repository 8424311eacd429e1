/*
 * Works out columns, selections and widths from the entries and numbers passed in, and keeps
 * nothing between calls. layout() comes first, and columnSelection() then takes its result with an
 * index into the folders. Functions given a selection of several entries look only at the first
 * one's parent, so they count on a list that commonParent() has let through. The new selections
 * are returned, and applying them is left to the caller.
 */
#include "VKLColumnChain.h"

#include "Extension/PathString.h"

#include <algorithm>
#include <numeric>

std::vector<VKLFileEntryPtr> VKLColumnChain::Layout::fullList() const
{
    std::vector<VKLFileEntryPtr> list = folders;
    if (preview)
        list.push_back(preview);
    return list;
}

std::vector<VKLFileEntryPtr>
VKLColumnChain::commonParent(const std::vector<VKLFileEntryPtr>& entries)
{
    if (entries.empty() || !entries.front()->parent())
        return entries;
    const QString folder = entries.front()->parent()->path();
    for (const VKLFileEntryPtr& entry : entries) {
        // Parents are compared by path, so two entry objects for the same folder still count as
        // one parent.
        const VKLFileEntryPtr parent = entry->parent();
        if (!parent || parent->path() != folder)
            return {};
    }
    return entries;
}

VKLColumnChain::Layout VKLColumnChain::layout(const VKLFileEntryPtr& root,
                                              const std::vector<VKLFileEntryPtr>& selection)
{
    Layout result;
    if (!root)
        return result;
    // Several selected entries start the walk at their folder, so none of them gets a column or a
    // preview. No selection leaves the entry null and only the root's column remains.
    VKLFileEntryPtr entry;
    if (selection.size() == 1)
        entry = selection.front();
    else if (selection.size() > 1)
        entry = selection.front()->parent();
    const QString rootPath = root->path();
    // Each step puts a folder in front, so the list ends up running from left to right. With root
    // /h and /h/a/b.txt selected, b.txt becomes the preview, a goes into the folders, and the walk
    // stops at /h.
    while (entry) {
        if (entry->matchesPath(rootPath) || entry->containsPath(rootPath, true))
            break;
        if (entry->isExpandable())
            result.folders.insert(result.folders.begin(), entry);
        else
            result.preview = entry;
        entry = entry->parent();
    }
    // The walk stops before adding the root, so it is put in front here: the example above ends as
    // h, a.
    if (result.folders.empty() || !isSamePath(result.folders.front()->path(), rootPath))
        result.folders.insert(result.folders.begin(), root);
    return result;
}

std::vector<VKLFileEntryPtr>
VKLColumnChain::columnSelection(const Layout& layout, const std::vector<VKLFileEntryPtr>& selection,
                                std::size_t index)
{
    // at() throws for an index past the last folder, and the preview has no index of its own here.
    const VKLFileEntryPtr& folder = layout.folders.at(index);
    if (!selection.empty()) {
        const VKLFileEntryPtr parent = selection.front()->parent();
        if (parent && parent->path() == folder->path())
            return selection;
    }
    // With folders h, a and preview b.txt selected, column 1 lists b.txt and took the branch
    // above, while column 0 selects entry 1 of the full list, which is a.
    const std::vector<VKLFileEntryPtr> full = layout.fullList();
    if (index + 1 < full.size())
        return {full[index + 1]};
    return {};
}

VKLFileEntryPtr VKLColumnChain::previewEntry(const std::vector<VKLFileEntryPtr>& selection)
{
    if (selection.size() == 1 && !selection.front()->isExpandable())
        return selection.front();
    return nullptr;
}

VKLFileEntryPtr VKLColumnChain::currentFolder(const VKLFileEntryPtr& root,
                                              const std::vector<VKLFileEntryPtr>& selection)
{
    if (selection.empty())
        return root;
    const VKLFileEntryPtr& first = selection.front();
    // This can be null, when the one entry is not a browsable folder and has no parent.
    if (selection.size() == 1)
        return first->isBrowsableFolder() ? first : first->parent();
    const VKLFileEntryPtr parent = first->parent();
    if (!parent)
        return root;
    if (parent->isBrowsableFolder())
        return parent;
    // A parent that cannot be browsed as a folder, though it lists the entries, is no place for
    // the view to go by, so the next level up is used.
    const VKLFileEntryPtr grandParent = parent->parent();
    return grandParent ? grandParent : root;
}

VKLFileEntryPtr VKLColumnChain::displayedFolder(const VKLFileEntryPtr& root,
                                                const std::vector<Column>& columns)
{
    // Searched from the right, as columns beyond the deepest selection have nothing selected and
    // say nothing about the place.
    for (auto column = columns.rbegin(); column != columns.rend(); ++column) {
        if (column->selected.empty())
            continue;
        if (column->selected.size() == 1 && column->selected.front()->isBrowsableFolder())
            return column->selected.front();
        return column->folder;
    }
    return root;
}

std::optional<QStringList>
VKLColumnChain::restorablePaths(const std::vector<VKLFileEntryPtr>& selection)
{
    if (selection.empty())
        return std::nullopt;
    const QString path = selection.front()->path();
    if (selection.size() == 1)
        return QStringList{path};
    const QString parent = parentPath(path);
    // With /a/b and /a/c selected the folder /a is saved. The root, which has no folder above it,
    // stands for itself.
    return QStringList{path == u"/" || parent == path ? QStringLiteral("/") : parent};
}

std::vector<VKLFileEntryPtr> VKLColumnChain::climb(const VKLFileEntryPtr& root,
                                                   const std::vector<VKLFileEntryPtr>& selection)
{
    if (selection.empty())
        return {};
    const VKLFileEntryPtr parent = selection.front()->parent();
    // Both cases end in an empty selection, so repeated calls come to rest there.
    if (!parent || parent == root)
        return {};
    return {parent};
}

std::vector<VKLFileEntryPtr> VKLColumnChain::afterColumnCleared(const VKLFileEntryPtr& root,
                                                                const VKLFileEntryPtr& columnFolder)
{
    if (!columnFolder || (root && columnFolder->path() == root->path()))
        return {};
    return {columnFolder};
}

std::vector<VKLFileEntryPtr> VKLColumnChain::deselect(const std::vector<VKLFileEntryPtr>& selection,
                                                      const QString& path)
{
    std::vector<VKLFileEntryPtr> result = selection;
    if (selection.size() == 1 && isSamePath(selection.front()->path(), path)) {
        // An entry without a parent stays selected, as there is nothing to give way to.
        if (VKLFileEntryPtr parent = selection.front()->parent())
            result = {parent};
        return result;
    }
    const auto found =
        std::find_if(result.begin(), result.end(),
                     [&](const VKLFileEntryPtr& entry) { return isSamePath(entry->path(), path); });
    if (found != result.end())
        result.erase(found);
    return result;
}

std::optional<std::vector<VKLFileEntryPtr>>
VKLColumnChain::trashReselection(const VKLFileEntryPtr& folder,
                                 const std::vector<int>& selectedRows)
{
    if (!folder)
        return std::nullopt;
    // The rows index the children as they are now, so the trashed entries must still be among
    // them. Rows 1 and 3 of six children give the child at 4, while row 5 has none below it and
    // gives the folder.
    const int last =
        selectedRows.empty() ? 0 : *std::max_element(selectedRows.begin(), selectedRows.end());
    const auto& children = folder->children();
    if (std::size_t(last) + 1 < children.size())
        return std::vector<VKLFileEntryPtr>{children[std::size_t(last) + 1]};
    return std::vector<VKLFileEntryPtr>{folder};
}

double VKLColumnChain::previewWidth(double viewWidth, const std::vector<double>& columnWidths)
{
    const double columns = std::accumulate(columnWidths.begin(), columnWidths.end(), 0.0);
    // Columns of 166 and 200 in a view of 1000 leave 634 for the preview. In a view of 600 only
    // 234 would be left, so it gets 360.
    return std::max(minPreviewWidth, viewWidth - columns);
}

double VKLColumnChain::stripWidth(double viewWidth, const std::vector<double>& columnWidths)
{
    const double columns = std::accumulate(columnWidths.begin(), columnWidths.end(), 0.0);
    // In that second case the strip is 366 + 360 = 726, wider than the view.
    return columns + previewWidth(viewWidth, columnWidths);
}

double VKLColumnChain::fittedColumnWidth(const std::vector<double>& rowWidths)
{
    const double widest =
        rowWidths.empty() ? 0.0 : *std::max_element(rowWidths.begin(), rowWidths.end());
    return std::max(widest, minColumnWidth);
}
