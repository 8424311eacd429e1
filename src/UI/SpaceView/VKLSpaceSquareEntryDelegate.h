#pragma once

#include "Model/VKLFileEntryDelegate.h"

#include <functional>

class VKLSpaceSquareView;
class VKLSpaceView;

// The pane as its root's delegate: a change of the shown folder reloads the content view, or
// marks it for a reload while a rename or a drag is under way there. Entries hold their
// delegate weakly; the pane owns this.
class VKLSpaceSquareEntryDelegate : public VKLFileEntryDelegate {
public:
    explicit VKLSpaceSquareEntryDelegate(VKLSpaceSquareView& pane);
    void reloadIfShowing(const std::shared_ptr<VKLFileEntry>& entry) override;
    void refreshIfShowing(const std::shared_ptr<VKLFileEntry>& entry,
                          const std::vector<std::shared_ptr<VKLFileEntry>>& children) override;
    void rereadIfShowing(const std::shared_ptr<VKLFileEntry>& entry) override;
    void removedIfShowing(const std::shared_ptr<VKLFileEntry>& entry,
                          const VKLFileEntryRemovals& removals) override;

private:
    void changeRowsIfShowing(const std::shared_ptr<VKLFileEntry>& entry,
                             const std::function<void(VKLSpaceView&)>& change);

    VKLSpaceSquareView& m_pane;
};
