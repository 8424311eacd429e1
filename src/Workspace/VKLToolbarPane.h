#pragma once

#include "Core/VKLSpaceViewType.h"
#include "Vocabulary/VKLSpaceStatus.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class VKLFileEntry;

// What a workspace window's toolbar reads of a pane. The pane implements it; the toolbar keeps
// its items in step with the active pane through it.
class VKLToolbarPane {
public:
    virtual ~VKLToolbarPane() = default;

    // Whether this is the window's active pane.
    virtual bool isActivePane() const = 0;
    // The state of the folder the pane's content view shows.
    virtual VKLSpaceStatus folderStatus() const = 0;
    virtual VKLSpaceViewType viewType() const = 0;
    // The place of the shown folder in the history, and the history's length.
    virtual int historyIndex() const = 0;
    virtual int historyCount() const = 0;
    virtual bool hiddenVisible() const = 0;
    // The selected entries of the content view; empty without a content view.
    virtual std::vector<std::shared_ptr<VKLFileEntry>> selectedEntries() const = 0;
    // The path of the content view's folder; none without one.
    virtual std::optional<QString> rootPath() const = 0;
};
