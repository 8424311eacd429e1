#pragma once

#include "Core/VKLSpaceViewType.h"

#include <map>
#include <memory>

class VKLConflictDialogPresenter;
class VKLSpaceSquareView;
class VKLSpaceView;

// A pane's content views, one per view type, each made on first use and then kept (shown and
// hidden by the pane). The pane is their parent and their delegate; they let go of it when
// this goes. Main thread only.
class VKLSpaceSquareContentViews {
public:
    explicit VKLSpaceSquareContentViews(VKLSpaceSquareView& pane);
    ~VKLSpaceSquareContentViews();

    // The view kept for a type; none before the type was first shown.
    VKLSpaceView* find(VKLSpaceViewType type) const;
    // The view kept for a type, made (hidden) when there is none yet.
    VKLSpaceView& obtain(VKLSpaceViewType type);

private:
    VKLSpaceSquareView& m_pane;
    // Asks the conflict questions of the operations the views start (paste, drops); a task
    // without a presenter is not started.
    std::shared_ptr<VKLConflictDialogPresenter> m_conflicts;
    std::map<VKLSpaceViewType, VKLSpaceView*> m_views;
};
