#include "DropRules.h"

#include "Core/VKLItemDevices.h"
#include "Extension/PathString.h"

Qt::DropAction dropActionFor(const VKLDraggingInfo& info, const QString& target)
{
    const auto source = info.draggedFilePath();
    const bool mayMove = info.sourceOperationMask.testFlag(Qt::MoveAction);
    const bool mayCopy = info.sourceOperationMask.testFlag(Qt::CopyAction);
    // A drag that offers only links (or Ctrl+Shift left only that) must never move the files.
    if (!mayMove && !mayCopy && info.sourceOperationMask.testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    // Asked at every move of the pointer: never a stat that could hang here.
    if (source && VKLItemDevices::shared().sameVolume(*source, target))
        return mayMove ? Qt::MoveAction : Qt::CopyAction;
    return mayCopy ? Qt::CopyAction : Qt::MoveAction;
}

bool canDropOnFolder(const VKLDraggingInfo& info, const QString& target)
{
    for (const QString& dragged : info.draggedFilePaths()) {
        if (isInDirectory(target, dragged, true) || isSamePath(target, dragged))
            return false;
    }
    return true;
}
