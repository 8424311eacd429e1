/*
 * Answers the toolbar by reading the pane anew at each call; nothing is cached, so no refresh is
 * needed when the pane changes. A pane may have no content view, and then the status is empty, the
 * selection has no entries and there is no root path.
 */
#include "VKLSquareToolbarPane.h"

#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"

bool VKLSquareToolbarPane::isActivePane() const
{
    return m_pane.isActivated();
}

VKLSpaceStatus VKLSquareToolbarPane::folderStatus() const
{
    return m_pane.contentView() ? m_pane.contentView()->spaceStatus() : VKLSpaceStatus::empty;
}

VKLSpaceViewType VKLSquareToolbarPane::viewType() const
{
    return m_pane.viewType();
}

int VKLSquareToolbarPane::historyIndex() const
{
    return int(m_pane.history().index());
}

int VKLSquareToolbarPane::historyCount() const
{
    return int(m_pane.history().entries().size());
}

bool VKLSquareToolbarPane::hiddenVisible() const
{
    return m_pane.hiddenVisible();
}

std::vector<std::shared_ptr<VKLFileEntry>> VKLSquareToolbarPane::selectedEntries() const
{
    return m_pane.contentView() ? m_pane.contentView()->selectedItems()
                                : std::vector<std::shared_ptr<VKLFileEntry>>{};
}

std::optional<QString> VKLSquareToolbarPane::rootPath() const
{
    // A view can be there without a root, so both are tested before the path is read.
    if (!m_pane.contentView() || !m_pane.contentView()->root())
        return std::nullopt;
    return m_pane.contentView()->root()->path();
}
