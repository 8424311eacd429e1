#pragma once

#include <QString>
#include <QStringList>

// Files dropped as links (the drag offered only linking, or Ctrl+Shift asked for it, as in the
// desktop's other file managers): a symbolic link to each in the folder, under the file's own
// name or the next free numbered one. Never replaces an item.
class VKLSymbolicLinkDrop {
public:
    VKLSymbolicLinkDrop() = delete;

    // The links made, in order; a file whose link cannot be made is left out.
    static QStringList make(const QString& folder, const QStringList& files);
};
