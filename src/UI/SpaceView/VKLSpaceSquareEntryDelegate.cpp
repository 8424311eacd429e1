#include "VKLSpaceSquareEntryDelegate.h"

#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"

VKLSpaceSquareEntryDelegate::VKLSpaceSquareEntryDelegate(VKLSpaceSquareView& pane)
    : m_pane(pane)
{}

void VKLSpaceSquareEntryDelegate::reloadIfShowing(const std::shared_ptr<VKLFileEntry>& entry)
{
    VKLSpaceView* view = m_pane.contentView();
    if (!view || view->root() != entry)
        return;
    if (view->editingFilename() || view->dragging())
        view->dirtyData = true;
    else
        view->reloadEntries();
}

void VKLSpaceSquareEntryDelegate::refreshIfShowing(
    const std::shared_ptr<VKLFileEntry>& entry,
    const std::vector<std::shared_ptr<VKLFileEntry>>& children)
{
    VKLSpaceView* view = m_pane.contentView();
    if (view && view->root() == entry)
        view->refreshEntries(children);
}
