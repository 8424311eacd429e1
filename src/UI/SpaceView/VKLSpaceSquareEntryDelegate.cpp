/*
 * Passes changes of a folder entry to the pane's content view, provided that the view's root is
 * that same entry object. Reloads, rereads and removals share changeRowsIfShowing, which holds
 * them back during a rename or a drag. refreshIfShowing calls the view directly, even in those
 * states.
 */
#include "VKLSpaceSquareEntryDelegate.h"

#include "Model/VKLFileEntryRemovals.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"

VKLSpaceSquareEntryDelegate::VKLSpaceSquareEntryDelegate(VKLSpaceSquareView& pane)
    : m_pane(pane)
{}

void VKLSpaceSquareEntryDelegate::reloadIfShowing(const std::shared_ptr<VKLFileEntry>& entry)
{
    changeRowsIfShowing(entry, [](VKLSpaceView& view) { view.reloadEntries(); });
}

void VKLSpaceSquareEntryDelegate::refreshIfShowing(
    const std::shared_ptr<VKLFileEntry>& entry,
    const std::vector<std::shared_ptr<VKLFileEntry>>& children)
{
    VKLSpaceView* view = m_pane.contentView();
    if (view && view->root() == entry)
        view->refreshEntries(children);
}

void VKLSpaceSquareEntryDelegate::rereadIfShowing(const std::shared_ptr<VKLFileEntry>& entry)
{
    changeRowsIfShowing(entry, [](VKLSpaceView& view) { view.treeReread(); });
}

void VKLSpaceSquareEntryDelegate::removedIfShowing(const std::shared_ptr<VKLFileEntry>& entry,
                                                   const VKLFileEntryRemovals& removals)
{
    // Capturing by reference is enough: the change runs before this call returns or not at all.
    // When held back, the removals are not kept, only the dirty mark is.
    changeRowsIfShowing(entry, [&removals](VKLSpaceView& view) { view.applyRemovals(removals); });
}

void VKLSpaceSquareEntryDelegate::changeRowsIfShowing(
    const std::shared_ptr<VKLFileEntry>& entry, const std::function<void(VKLSpaceView&)>& change)
{
    VKLSpaceView* view = m_pane.contentView();
    // Compares pointers, so a different entry object for the same folder does not match.
    if (!view || view->root() != entry)
        return;
    // Rows moving under an open editor or a drag would leave them on other items: the view
    // catches up once they end.
    if (view->editingFilename() || view->dragging())
        view->dirtyData = true;
    else
        change(*view);
}
