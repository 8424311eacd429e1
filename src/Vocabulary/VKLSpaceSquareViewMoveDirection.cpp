/*
 * Converts between the numbers, titles and actions that express a pane direction. Stored numbers
 * should pass through moveDirectionFromRaw() first, because the title lookup does not check its
 * index.
 */
#include "VKLSpaceSquareViewMoveDirection.h"

#include <QCoreApplication>

QString moveDirectionTitle(VKLSpaceSquareViewMoveDirection direction)
{
    // Ordered by the enumeration's values: leftUp is 4 and picks "Left Up".
    static const char* const titles[] = {"Left",    "Right",     "Up",       "Down",
                                         "Left Up", "Left Down", "Right Up", "Right Down"};
    return QCoreApplication::translate("VKLSpaceSquareView", titles[static_cast<int>(direction)]);
}

std::optional<VKLSpaceSquareViewMoveDirection> moveDirectionFromRaw(int raw)
{
    // The upper bound is the value of rightDown and must grow with the enumeration.
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return static_cast<VKLSpaceSquareViewMoveDirection>(raw);
}

std::optional<VKLPaneStep> paneStepOf(VKLActionType action)
{
    using enum VKLActionType;
    using D = VKLSpaceSquareViewMoveDirection;
    // Covers only the four straight directions; no action leads to a diagonal one.
    switch (action) {
    case FocusPaneLeft:
        return VKLPaneStep{D::left, false};
    case FocusPaneRight:
        return VKLPaneStep{D::right, false};
    case FocusPaneUp:
        return VKLPaneStep{D::up, false};
    case FocusPaneDown:
        return VKLPaneStep{D::down, false};
    case SwapPaneLeft:
        return VKLPaneStep{D::left, true};
    case SwapPaneRight:
        return VKLPaneStep{D::right, true};
    case SwapPaneUp:
        return VKLPaneStep{D::up, true};
    case SwapPaneDown:
        return VKLPaneStep{D::down, true};
    default:
        return std::nullopt;
    }
}
