#pragma once

#include "SpaceView/VKLNodeTreeReader.h"

#include <QSet>
#include <QString>
#include <vector>

class VKLSpaceContent;

// The main-thread half of the node operations: puts what the node queue read into the view's
// tree and tells the view's slots each change right after making it, in this order: the
// removals, the new entries of each folder, the refreshed entries, the status bar, then every
// touched folder's own information. Main thread. While the view is busy, added and removed rows
// wait for its next reload.
class VKLNodeTreeApplier {
public:
    explicit VKLNodeTreeApplier(VKLSpaceContent& content);

    // One batch: the entries of `removals` leave the tree, each read ensure is refreshed or
    // added (when its folder is loaded). With `selectEnsured` the ensured entries become the
    // selection 0.3 s later.
    void apply(const QSet<QString>& removals, const std::vector<VKLNodeReadItem>& ensures,
               bool selectEnsured);

private:
    struct Added {
        QString folder;
        std::vector<VKLFileEntryPtr> entries;
    };

    // Removes the entries found for the paths; whether any was found.
    bool removePaths(const QSet<QString>& paths);
    void removeEntries(const std::vector<VKLFileEntryPtr>& entries);
    // The entry takes the path (a change of letter case comes through) and the facts.
    void refresh(const VKLFileEntryPtr& entry, const VKLNodeReadItem& item);
    // Puts new entries under their folder in sort order; the ones that may be shown.
    std::vector<VKLFileEntryPtr> insert(const VKLFileEntryPtr& folder,
                                        const std::vector<const VKLNodeReadItem*>& items);
    VKLFileEntryPtr lookup(const QString& path) const;
    // While a name is edited or a drag runs, rows neither come nor go under the editor or the
    // pointer: the tree changes and the view shows it with the reload that ends the edit or the
    // drag (dirtyData).
    bool holdsRows() const;
    void showAdded(const std::vector<VKLFileEntryPtr>& added);

    VKLSpaceContent& m_content;
};
