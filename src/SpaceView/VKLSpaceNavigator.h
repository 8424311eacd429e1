#pragma once

#include "Model/VKLFileEntry.h"
#include "Model/VKLSortOptions.h"
#include "SpaceView/VKLRecentPlaceSort.h"
#include "SpaceView/VKLSpaceHistory.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class VKLFileEntryDelegate;

// Where a pane stands, without the pane: its root, the history of the roots it showed, its
// hidden-files switch, and the selection that waits for a root's rows. It answers which entry
// each way of going somewhere leads to (back, forward, up, a typed path, a drop, a reveal);
// the pane shows what it answers. Main thread only.
class VKLSpaceNavigator {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    // Going up: the folder above, and the path of the one left (selected once shown).
    struct UpStep {
        VKLFileEntryPtr folder;
        QString left;
    };

    const VKLFileEntryPtr& root() const { return m_root; }
    VKLSpaceHistory& history() { return m_history; }
    const VKLSpaceHistory& history() const { return m_history; }
    bool hiddenVisible() const { return m_hiddenVisible; }
    // Sets the switch and shows or hides the root's hidden children to match; false without
    // a root.
    bool setHiddenVisible(bool visible);
    // Drops the entries no longer shown under the root (hidden ones, once hidden items are).
    void keepShown(Entries& entries) const;

    // Installs a new root, carrying the sort of the one before (or the default sort); the
    // "Recent" place sorts newest first (VKLRecentPlaceSort).
    void setRoot(const VKLFileEntryPtr& entry);
    // Installs a root as it is (a restored or reset pane), its own sort kept.
    void replaceRoot(const VKLFileEntryPtr& entry);
    void releaseRoot();
    // Gives the root a sort of its own (a restored pane's).
    void sortRoot(const VKLSortOptions& sort);
    // Readies the root for showing and records it in the history: the default folder when
    // there is none, the hidden switch applied, the delegate set and what exists asked anew.
    void prepareRoot(const std::shared_ptr<VKLFileEntryDelegate>& delegate);

    // The entry a pane shows for a path, with the pane's hidden switch.
    VKLFileEntryPtr entryAt(const QString& path) const;
    // Looks for the nearest folder at or above the path that is still there (a folder removed
    // while shown leaves its pane there) on a worker, as a dead mount's answer may never come;
    // `found` gets its entry on the main thread, or none when not even "/" is. A late answer,
    // once the pane has another root or `context` is gone, is dropped.
    void findNearestExisting(const QString& path, const QObject* context,
                             std::function<void(VKLFileEntryPtr)> found);
    // One step in the history; none at its end (the root then stays).
    VKLFileEntryPtr back();
    VKLFileEntryPtr forward();
    bool canGoUp() const;
    std::optional<UpStep> upStep() const;
    // The folder a typed path leads to (empty is the default folder, "~" the home folder, a
    // file its folder); none when the root is that very path.
    VKLFileEntryPtr typedTarget(const QString& typed) const;
    // The folder of the first file URL dropped (a file its folder); none without a file URL.
    VKLFileEntryPtr dropTarget(const QList<QUrl>& urls) const;
    // The folder that holds the first path; none without paths.
    VKLFileEntryPtr revealTarget(const QStringList& paths) const;
    // The folder that holds a link's original; none when the root (or the folder it links to)
    // holds it already.
    VKLFileEntryPtr originalTarget(const QString& path) const;
    // Where a folder chooser opens: the root (a link's target), else the home folder.
    QString chooserStart() const;

    // The items to select once the current root's rows are in.
    void selectWhenLoaded(const QStringList& paths);
    // The waiting selection, once `shown` is the root and its rows are listed; it is then
    // no longer waiting. None while it has to wait or was meant for another root.
    std::optional<Entries> takePendingSelection(const VKLFileEntryPtr& shown, bool listed);

private:
    VKLFileEntryPtr m_root;
    // Counts the roots installed, so an answer asked for one root knows it came late.
    quint64 m_rootChanges = 0;
    VKLSpaceHistory m_history;
    bool m_hiddenVisible = false;
    std::pair<VKLFileEntryPtr, QStringList> m_pendingSelection;
    VKLRecentPlaceSort m_recentSort;
};

// A tag entry, a folder that lists the items carrying a tag.
bool isTagEntry(const VKLFileEntryPtr& entry);
