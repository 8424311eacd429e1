#pragma once

#include "Vocabulary/VKLActionType.h"
#include "Vocabulary/VKLSpaceSquareViewMoveDirection.h"

#include <optional>

class VKLTypeAheadClock;

namespace platform {
struct KeyEvent;
}

// What the pane's key steps act on: the window, the hotkeys and the shown content view, as
// the pane reaches them. Main thread only.
class VKLSpaceKeyTarget {
public:
    virtual ~VKLSpaceKeyTarget() = default;

    // The window's own keys, asked first; true when it took the key.
    virtual bool windowHandleKeyDown(const platform::KeyEvent& event) = 0;
    // Makes the neighbouring pane active, or with `swap` changes places with it.
    virtual void focusPane(VKLSpaceSquareViewMoveDirection direction, bool swap) = 0;
    virtual bool editingFilename() const = 0;
    // Ends a rename by giving the focus back to the view's key view.
    virtual void endRename() = 0;
    virtual int selectionCount() const = 0;
    virtual void deselectAll() = 0;
    // The shown folder loaded (no message over the pane).
    virtual bool statusNormal() const = 0;
    // The user's (else the default) action bound to the key.
    virtual std::optional<VKLActionType> hotkeyAction(const platform::KeyEvent& event) const = 0;
    // Runs an action through the content view's dispatcher; true when performed.
    virtual bool performAction(VKLActionType action) = 0;
    virtual void deleteImmediately() = 0;
    virtual void openSelection() = 0;
    // Renames the one selected entry when it is neither locked nor busy; silent otherwise.
    virtual void renameSingleSelection() = 0;
    virtual void toggleQuickLook() = 0;
    // Closes the preview panel when it shows; true when it did.
    virtual bool closePreviewPanel() { return false; }
    // Changes the zoom level by one step up or down.
    virtual void zoom(int step) = 0;
    virtual void trashSelection() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    // The window's last say (save, leave full screen); true when it took the key.
    virtual bool windowHandleSaveOrExitFullScreenKey(const platform::KeyEvent& event) = 0;
    // Whether a name is being typed for type-to-select; none where no view selects by name.
    virtual VKLTypeAheadClock* typeAhead() { return nullptr; }
};
