#pragma once

#include "Model/VKLFileEntry.h"
#include "Vocabulary/VKLActionType.h"
#include "Vocabulary/VKLSpaceSquareViewMoveDirection.h"

#include <QString>
#include <optional>
#include <vector>

class VKLSpaceSquareView;
namespace platform {
struct KeyEvent;
}

// What a pane asks of its workspace window. The window owns its panes and outlives them, so a
// pane keeps a plain pointer, cleared by the window when it goes.
class VKLSpaceSquareViewDelegate {
public:
    virtual ~VKLSpaceSquareViewDelegate() = default;

    // Marks the pane the window's active one (the others inactive), focusing its content.
    virtual void activate(VKLSpaceSquareView* pane, bool focus) = 0;
    // The window's selection-dependent toolbar items follow the pane's selection.
    virtual void syncSelectionItems(VKLSpaceSquareView* pane) = 0;
    // The window's toolbar follows the pane's folder and view type.
    virtual void syncToolbar(VKLSpaceSquareView* pane) = 0;
    // A window-level action (hidden files, pin, sidebar, ...); true when the window took it.
    virtual bool perform(VKLActionType action, const std::vector<VKLFileEntryPtr>* entries) = 0;
    // The window's own keys, asked before the pane's; true when taken.
    virtual bool handleKeyDown(const platform::KeyEvent& event) = 0;
    // The window's last say on a key the pane did not take (save, leave full screen).
    virtual bool handleSaveOrExitFullScreenKey(const platform::KeyEvent& event) = 0;
    // Activates the neighbouring pane in that direction, or with `swap` changes their places.
    virtual void focusPane(VKLSpaceSquareView* from, VKLSpaceSquareViewMoveDirection direction,
                           bool swap) = 0;
    // The sidebar shows the active pane's start path (none clears it).
    virtual void setSidebarStartPath(const std::optional<QString>& path) = 0;
    // The id of the window's current layout; the single-pane layout draws no pane border.
    virtual int layoutId() const = 0;
    // Swaps this pane with its neighbour in that direction.
    virtual void movePane(VKLSpaceSquareView* pane, VKLSpaceSquareViewMoveDirection direction) = 0;
    // The window is pinned above the others.
    virtual bool isPinned() const = 0;
};
