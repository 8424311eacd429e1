#pragma once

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
