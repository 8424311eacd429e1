#pragma once

#include "Core/VKLTarnixLayoutId.h"
#include "Vocabulary/VKLActionType.h"
#include "Vocabulary/VKLSpaceSquareViewMoveDirection.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace platform {
struct KeyEvent;
}

// The decisions of a workspace window's own keys, apart from the window that acts on them.
namespace VKLWindowKeySteps {

// What a key the window looks at first asks for. A hotkey of one of the window's actions is
// tried before these (the caller asks the hotkey manager and the window's actions).
enum class Step { none, toggleHiddenFiles, cyclePanesForward, cyclePanesBackward, emptyTrash };
Step keyStep(const platform::KeyEvent& event);

// The actions the window takes itself (hidden files, pin, search, sidebar, deleting the
// workspace); every other action is the pane's.
bool isWindowAction(VKLActionType action);

// The pane that Tab (or Shift-Tab) activates among `count` visible panes, from the active one
// (none: counted from the first); wraps at both ends. None without visible panes.
std::optional<int> cycledPane(int count, std::optional<int> active, bool backwards);

// The window's last say on a key its pane did not take.
enum class SaveOrExit { none, save, exitFullScreen };
SaveOrExit saveOrExitStep(const platform::KeyEvent& event, bool fullScreen);

// Where to look for the neighbouring pane of `pane` (its frame in the container, y downwards)
// in a container of `container` size: a point in container coordinates. A pane at an edge
// probes along that edge, so diagonal moves from the side panes look straight up or down.
QPoint probePoint(VKLSpaceSquareViewMoveDirection direction, const QRect& pane,
                  const QSize& container);

// The layout a window switches to before showing `entries` folders in its panes: none when it
// keeps its layout (no adjusting, or panes enough).
std::optional<VKLTarnixLayoutId> layoutForEntries(int entries, int visiblePanes, bool adjust);

} // namespace VKLWindowKeySteps
