/*
 * Presents a pane to the toolbar code through the VKLToolbarPane interface, so that code needs no
 * knowledge of the view class. Access is const throughout.
 */
#pragma once

#include "Workspace/VKLToolbarPane.h"

class VKLSpaceSquareView;

// A pane as the toolbar reads it.
class VKLSquareToolbarPane final : public VKLToolbarPane {
public:
    explicit VKLSquareToolbarPane(const VKLSpaceSquareView& pane)
        : m_pane(pane)
    {}

    bool isActivePane() const override;
    VKLSpaceStatus folderStatus() const override;
    VKLSpaceViewType viewType() const override;
    int historyIndex() const override;
    int historyCount() const override;
    bool hiddenVisible() const override;
    std::vector<std::shared_ptr<VKLFileEntry>> selectedEntries() const override;
    std::optional<QString> rootPath() const override;

private:
    // Not owned: the pane must outlive this object.
    const VKLSpaceSquareView& m_pane;
};
