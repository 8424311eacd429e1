#include "VKLSpaceSquareViewMoveDirection.h"

#include <QCoreApplication>

QString moveDirectionTitle(VKLSpaceSquareViewMoveDirection direction)
{
    static const char* const titles[] = {"Left",    "Right",     "Up",       "Down",
                                         "Left Up", "Left Down", "Right Up", "Right Down"};
    return QCoreApplication::translate("VKLSpaceSquareView", titles[static_cast<int>(direction)]);
}

std::optional<VKLSpaceSquareViewMoveDirection> moveDirectionFromRaw(int raw)
{
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return static_cast<VKLSpaceSquareViewMoveDirection>(raw);
}
