/*
 * Maps key events, pane counts and pane frames to small answers: a step, a pane index, a point or
 * a layout. The functions work from their arguments alone, share no state and do not call one
 * another, so they can be used in any order. Carrying an answer out is left to the caller, and a
 * "none" or empty result means there is nothing to do here.
 */
#include "VKLWindowKeySteps.h"

#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"

namespace VKLWindowKeySteps {

namespace Flag = platform::ModifierFlag;
namespace Key = platform::KeyCode;
using Dir = VKLSpaceSquareViewMoveDirection;

Step keyStep(const platform::KeyEvent& event)
{
    const bool shift = event.holds(Flag::Shift);
    // Each case in this switch returns, so a key taken here does not reach the Tab test below;
    // that is why Tab is listed here too.
    if (event.holds(Flag::Command | Flag::Shift)) {
        switch (event.keyCode) {
        case Key::Period:
        case Key::KeypadDecimal:
            return Step::toggleHiddenFiles;
        case Key::Tab:
            return Step::cyclePanesBackward;
        case Key::Delete:
        case Key::ForwardDelete:
            return Step::emptyTrash;
        default:
            return Step::none;
        }
    }
    if (event.keyCode == Key::Tab)
        return shift ? Step::cyclePanesBackward : Step::cyclePanesForward;
    return Step::none;
}

bool isWindowAction(VKLActionType action)
{
    // An action added to the enumeration goes to the pane until it is listed here.
    switch (action) {
    case VKLActionType::HiddenFiles:
    case VKLActionType::PinTop:
    case VKLActionType::Search:
    case VKLActionType::Sidebar:
    case VKLActionType::DeleteCurrentWorkspace:
        return true;
    default:
        return false;
    }
}

std::optional<int> cycledPane(int count, std::optional<int> active, bool backwards)
{
    if (count <= 0)
        return std::nullopt;
    // A missing or out-of-range active index counts as 0. With three panes and none active,
    // forwards gives 1 and backwards gives 2; a single pane gives 0 both ways.
    const int from = active && *active >= 0 && *active < count ? *active : 0;
    const int next = from + (backwards ? -1 : 1);
    if (next >= count)
        return 0;
    if (next < 0)
        return count - 1;
    return next;
}

SaveOrExit saveOrExitStep(const platform::KeyEvent& event, bool fullScreen)
{
    if (event.holds(Flag::Command) && event.keyCode == Key::S)
        return SaveOrExit::save;
    // Escape outside full screen yields none, so it stays free for other uses.
    if (event.keyCode == Key::Escape && fullScreen)
        return SaveOrExit::exitFullScreen;
    return SaveOrExit::none;
}

QPoint probePoint(Dir direction, const QRect& pane, const QSize& container)
{
    // Worked out with y growing upwards from the container's bottom, then mirrored: "top" is
    // the pane's top-left corner measured that way.
    const int W = container.width();
    const int H = container.height();
    const int w = pane.width();
    const int h = pane.height();
    const int px = pane.x();
    // The pane's top edge measured from the bottom. In a 1000 × 600 container, a 500 × 300 pane at
    // (500, 300) has py = 300 and is at the right and the bottom; moving up probes (980, 320),
    // which is returned as (980, 280).
    const int py = H - pane.y();
    const bool atLeft = px == 0;
    // The edge tests are exact, so a pane one pixel away from an edge does not count as being at
    // it.
    const bool atRight = px + w == W;
    const bool atTop = py == H;
    const bool atBottom = py == h;

    int x = 0;
    switch (direction) {
    case Dir::left:
        // Plain left and right are not held inside: from a pane at the left edge this gives -20,
        // outside the container.
        x = px - 20;
        break;
    case Dir::right:
        x = px + w + 20;
        break;
    case Dir::leftUp:
    case Dir::leftDown:
        x = atLeft ? 20 : px - 20;
        break;
    case Dir::rightUp:
    case Dir::rightDown:
        x = atRight ? W - 20 : px + w + 20;
        break;
    case Dir::up:
    case Dir::down:
        // The left edge is tested first, so a pane as wide as the container probes at 20.
        x = atLeft ? 20 : atRight ? W - 20 : px + w / 2;
        break;
    }
    int y = 0;
    switch (direction) {
    case Dir::left:
    case Dir::right:
        y = atTop ? H - 20 : atBottom ? 20 : py - h / 2;
        break;
    case Dir::up:
    case Dir::leftUp:
    case Dir::rightUp:
        // A pane already at the top stays in its own row, 20 below the edge, so a diagonal move
        // finds its side neighbour there.
        y = atTop ? H - 20 : py + 20;
        break;
    case Dir::down:
    case Dir::leftDown:
    case Dir::rightDown:
        y = atBottom ? 20 : py - (h + 20);
        break;
    }
    return QPoint(x, H - y);
}

std::optional<VKLTarnixLayoutId> layoutForEntries(int entries, int visiblePanes, bool adjust)
{
    if (!adjust || entries <= visiblePanes)
        return std::nullopt;
    if (entries == 3)
        return VKLTarnixLayoutId::layout_2;
    if (entries == 2)
        return VKLTarnixLayoutId::layout_1;
    // Reached by every other count that exceeds the visible panes, for example five entries with
    // four panes.
    return VKLTarnixLayoutId::layout_0;
}

} // namespace VKLWindowKeySteps
