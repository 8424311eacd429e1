#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>

class QMimeData;

// What a drag over a folder carries: its data and the operations its source allows. The views
// build it from their drag events.
struct VKLDraggingInfo {
    const QMimeData* data = nullptr;
    Qt::DropActions sourceOperationMask;

    // The local path of the first dragged URL that is a file URL; none without one.
    std::optional<QString> draggedFilePath() const;
    // The local paths of every dragged file URL, in order.
    QStringList draggedFilePaths() const;

    // What a drag offers once the held keys narrow it: Ctrl leaves only copying, Shift only
    // moving, both only linking; no key leaves the offer as it is.
    static Qt::DropActions narrowedByKeys(Qt::DropActions offered, Qt::KeyboardModifiers keys);
};
