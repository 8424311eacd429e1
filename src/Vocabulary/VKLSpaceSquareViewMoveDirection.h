#pragma once

#include "VKLActionType.h"

#include <QString>
#include <optional>

// Where a neighbouring pane lies, stored as its number.
enum class VKLSpaceSquareViewMoveDirection {
    left = 0,
    right = 1,
    up = 2,
    down = 3,
    leftUp = 4,
    leftDown = 5,
    rightUp = 6,
    rightDown = 7,
};

// The localized title of a direction ("Left", "Right Up", ...).
QString moveDirectionTitle(VKLSpaceSquareViewMoveDirection direction);
// The direction of a stored number; none outside 0-7.
std::optional<VKLSpaceSquareViewMoveDirection> moveDirectionFromRaw(int raw);

// What a pane action asks of the active pane: the keyboard goes to its neighbour in the
// direction, or (swap) the two trade places.
struct VKLPaneStep {
    VKLSpaceSquareViewMoveDirection direction;
    bool swap;
};
// The step of the four actions that go to a neighbouring pane and the four swaps; none for
// any other.
std::optional<VKLPaneStep> paneStepOf(VKLActionType action);
