/*
 * Turns the URLs of a drag into local paths and reduces the offered drop actions to what the held
 * modifier keys ask for.
 */
#include "VKLDraggingInfo.h"

#include "Platform/Files/FileName.h"
#include "VKLOpeningSupport.h"

#include <QMimeData>
#include <QUrl>

std::optional<QString> VKLDraggingInfo::draggedFilePath() const
{
    const QStringList paths = draggedFilePaths();
    if (paths.isEmpty())
        return std::nullopt;
    return paths.first();
}

QStringList VKLDraggingInfo::draggedFilePaths() const
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        // Web links and other non-file URLs are skipped, so the result can be shorter than the URL
        // list.
        if (url.isValid() && url.isLocalFile())
            paths.append(platform::pathFromFileUrl(url));
    }
    return paths;
}

Qt::DropActions VKLDraggingInfo::narrowedByKeys(Qt::DropActions offered, Qt::KeyboardModifiers keys)
{
    const bool control = keys.testFlag(Qt::ControlModifier);
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    // Masking can leave nothing: Ctrl over a source that offers only moving gives an empty set.
    if (control && !shift)
        return offered & Qt::CopyAction;
    if (shift && !control)
        return offered & Qt::MoveAction;
    // Both keys link, as in the desktop's other file managers.
    if (shift && control)
        return offered & Qt::LinkAction;
    return offered;
}
