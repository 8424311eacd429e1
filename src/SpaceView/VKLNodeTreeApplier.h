#pragma once

#include "SpaceView/VKLNodeTreeReader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

class VKLSpaceContent;

// The main-thread half of the node operations: puts what the node queue read into the view's
// tree and tells the view's slots each change right after making it. A batch may come in
// slices (VKLNodeBatchTurns): each call changes the tree and the rows together, and refreshes
// the status bar and every touched folder's own information. Main thread. While the view is
// busy, added and removed rows wait for its next reload.
class VKLNodeTreeApplier {
public:
    explicit VKLNodeTreeApplier(VKLSpaceContent& content);

    // The entries found for the paths leave the tree.
    void remove(std::span<const QString> paths);
    // Each read item is refreshed, or added when its folder is loaded. Answers the entries
    // ensured: the refreshed ones, then the added ones folder by folder in row order.
    std::vector<VKLFileEntryPtr> ensure(std::span<const VKLNodeReadItem> items);

private:
    // A folder of the batch's paths, looked up once however many items it holds: thousands of
    // files copied into one folder cost one walk of the tree, not one a file.
    struct Folder {
        bool inRoot = false;
        VKLFileEntryPtr entry;
        std::vector<const VKLNodeReadItem*> fresh;
    };

    Folder& folderOf(const QString& path);
    VKLFileEntryPtr existing(const QString& path);
    void removeEntries(const std::vector<VKLFileEntryPtr>& entries);
    // The entry takes the path (a change of letter case comes through) and the facts.
    void refresh(const VKLFileEntryPtr& entry, const VKLNodeReadItem& item);
    // Puts new entries under their folder in sort order; the ones that may be shown.
    std::vector<VKLFileEntryPtr> insert(const VKLFileEntryPtr& folder,
                                        const std::vector<const VKLNodeReadItem*>& items);
    // While a name is edited or a drag runs, rows neither come nor go under the editor or the
    // pointer: the tree changes and the view shows it with the reload that ends the edit or the
    // drag (dirtyData).
    bool holdsRows() const;
    void showAdded(const std::vector<VKLFileEntryPtr>& added);
    void refreshTouched(bool changed);

    VKLSpaceContent& m_content;
    QHash<QString, Folder> m_folders;
    QStringList m_touched; // first-seen order
};
