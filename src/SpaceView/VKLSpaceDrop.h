#pragma once

#include "Core/VKLDraggingInfo.h"
#include "Model/VKLFileEntry.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>
#include <vector>

class VKLSpaceContent;

// A drop onto a content view: files are copied or moved into the folder under the drop (the
// folder the view shows when the drop lands on empty space), web links become ".webloc"
// files there. A drop onto a link to a folder goes into the folder it leads to. Main thread.
class VKLSpaceDrop {
public:
    explicit VKLSpaceDrop(VKLSpaceContent& content);

    // `dragged` are the entries a drag from one of our views carries (none for another
    // program's drag); `targetItem` the entry under the drop, if any. True when the drop was
    // taken; false when there is no folder to drop into or it would go into itself.
    bool performDrop(const VKLDraggingInfo& info, const std::vector<VKLFileEntryPtr>* dragged,
                     const VKLFileEntryPtr& targetItem);

    // What a drag carries: local files, and web links with their titles (empty when the drag
    // names none). A URL that is a local file counts as a file only.
    struct Contents {
        QStringList files;
        QList<QPair<QUrl, QString>> links;
    };
    static Contents contentsOf(const VKLDraggingInfo& info);

private:
    VKLSpaceContent& m_content;
};
