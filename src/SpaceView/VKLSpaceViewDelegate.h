#pragma once

#include "Model/VKLFileEntry.h"
#include "Vocabulary/VKLActionType.h"
#include "Vocabulary/VKLSpaceSquareViewMoveDirection.h"
#include "Vocabulary/VKLSpaceStatus.h"

#include <QString>
#include <optional>
#include <vector>

namespace platform {
struct KeyEvent;
}

// What a content view asks of the pane that owns it. The pane outlives its content views, so a
// view keeps a plain pointer, cleared by the pane when it goes.
class VKLSpaceViewDelegate {
public:
    virtual ~VKLSpaceViewDelegate() = default;

    // After every root change: show the content, or a message for a folder that cannot be shown.
    virtual void showPrepareError(VKLSpaceStatus status) = 0;
    // After a selection change: selection-dependent toolbar items follow.
    virtual void updateTouchBarItems() = 0;
    // The pane's (and through it the window's) action handler, asked before the view's own.
    // `entries` is none when the view is to choose them. True when handled.
    virtual bool perform(VKLActionType action, const std::vector<VKLFileEntryPtr>* entries) = 0;

    // The rest a view may ask; a pane that has no such part answers as these do.
    // The start path of the pane's path bar; none when it has none.
    virtual std::optional<QString> startPath() const { return std::nullopt; }
    // Sets (or with none clears) the path bar's start path.
    virtual void updateStartPath(const std::optional<QString>& path) {}
    // The directions in which the window's layout has a neighbouring pane.
    virtual std::vector<VKLSpaceSquareViewMoveDirection> canMoveDirs() const { return {}; }
    // Asks the window to swap this pane with its neighbour in that direction.
    virtual void moveViewTo(VKLSpaceSquareViewMoveDirection direction) {}
    // A key-down the content view got, offered to the pane's key handling first; true when taken.
    virtual bool handleKeyDown(const platform::KeyEvent& event) { return false; }
    // Opens entries as a double click or Return does (folders become the pane's folder).
    virtual void open(const std::vector<VKLFileEntryPtr>& entries) {}
    // The content view took the keyboard focus: the window makes this pane the active one.
    virtual void activatePane() {}
    // The path bar shows this entry (the folder the view shows by now).
    virtual void showPathEntry(const VKLFileEntryPtr& entry) {}
    // A folder's children came in after the view showed it (whether it has subfolders is known
    // only now).
    virtual void folderLoaded(const VKLFileEntryPtr& folder) {}
    // Another program removed the folder the view shows, or moved it away. The view says the
    // folder is missing; the pane may go elsewhere for it.
    virtual void shownFolderRemoved(const QString& path) {}
};
