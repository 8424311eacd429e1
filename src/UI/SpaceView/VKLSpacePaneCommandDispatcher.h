#pragma once

#include "Model/VKLFileEntry.h"
#include "SpaceView/VKLSpaceMenuValidation.h"
#include "Vocabulary/VKLActionType.h"

#include <vector>

class VKLSpaceSquareView;

// The one place where a pane's commands meet their handlers: the main menu's File, View and Go
// commands (and whether each is enabled now) and the actions its content views pass up. The
// handlers are the pane's own. Main thread only.
class VKLSpacePaneCommandDispatcher {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    explicit VKLSpacePaneCommandDispatcher(VKLSpaceSquareView& pane);

    void runCommand(VKLSpacePaneCommand command);
    VKLSpaceMenuItemState validate(VKLSpacePaneCommand command) const;
    // An action a content view passes up: the window is offered it first. `given` none: the
    // selection, else the shown folder. False when neither the window nor the pane runs it.
    bool perform(VKLActionType action, const Entries* given);

private:
    VKLSpaceMenuState menuState() const;
    void showOriginal(const Entries* given);

    VKLSpaceSquareView& m_pane;
};
