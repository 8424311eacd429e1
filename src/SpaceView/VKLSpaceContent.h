#pragma once

#include "Model/VKLFileEntry.h"
#include "Model/VKLFileEntryRemovals.h"
#include "Model/VKLSpaceViewColumnId.h"
#include "SpaceView/VKLNodeOperation.h"
#include "SpaceView/VKLSpaceFreeSpace.h"
#include "Vocabulary/VKLSpaceStatus.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QTimer;
class VKLEntryLoader;
class VKLFileOperationConflictPresenter;
class VKLFileOperationDelegate;
class VKLNodeBatchTurns;
class VKLNodeOperationQueue;
class VKLSpaceChangeObserver;
class VKLSpaceViewDelegate;
struct VKLNodeReadItem;
namespace platform {
class SerialQueue;
}

// What every content view of a pane shares, without a widget: the folder it shows and its load
// state, the selection, the busy flags that hold back reloads while a name is edited or a drag
// runs, and the fields the context menu and file operations keep on the view.
//
// The virtual operations are the slots the view types (list, icons, columns) override; the
// base behaviour here touches no control. The widget `VKLSpaceView` derives from this class,
// and tests derive recording fakes from it. Main thread only.
class VKLSpaceContent {
public:
    VKLSpaceContent();
    virtual ~VKLSpaceContent();

    VKLSpaceContent(const VKLSpaceContent&) = delete;
    VKLSpaceContent& operator=(const VKLSpaceContent&) = delete;

    // --- Owner and state -------------------------------------------------------------------
    VKLSpaceViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(VKLSpaceViewDelegate* delegate) { m_delegate = delegate; }

    const VKLFileEntryPtr& root() const { return m_root; }
    VKLSpaceStatus spaceStatus() const { return m_spaceStatus; }
    // The root's listing is still on its way from the worker.
    bool isLoadingRoot() const
    {
        return m_root && !m_root->path().isEmpty() && m_spaceStatus == VKLSpaceStatus::empty;
    }

    // A context object for queued work and timers: dropped with the view, so a late result
    // never reaches a destroyed view.
    QObject* context() const;

    // --- Virtual operations (slots), in their order ----------------------------------------
    // The path of the folder presented to the change watcher: the alias target's path when the
    // root is an alias, else the root's path; none without a root.
    virtual std::optional<QString> presentedItemPath() const;
    virtual VKLFileEntryPtr displayedFolder() const;

    virtual std::vector<VKLFileEntryPtr> selectedItems() const;
    virtual void setSelectedItems(const std::vector<VKLFileEntryPtr>& entries);

    virtual std::optional<QStringList> expandedPaths() const;
    virtual void setExpandedPaths(const std::optional<QStringList>& paths);
    virtual std::optional<QStringList> visibleColumns() const;
    virtual void setVisibleColumns(const std::optional<QStringList>& columns);
    virtual std::optional<QHash<QString, double>> columnWidths() const;
    virtual void setColumnWidths(const std::optional<QHash<QString, double>>& widths);

    virtual bool reveal(const VKLFileEntryPtr& entry);
    virtual int lod() const;
    virtual void setLod(int lod);

    virtual void focus();
    // Shows the entry's folder: loads its children (on a worker; the status, the pane's message
    // and the empty selection follow when they are in) and follows its changes while `normal`.
    virtual void setRoot(const VKLFileEntryPtr& entry, bool reload);
    virtual void attach();
    virtual void detach();
    // The pane shows another view type: this one lets go of its folder without a word to the
    // pane, so while hidden it holds no entries, takes no changes (no observer, no watch), runs
    // no cycle and drops what was waiting and any late answer. setRoot brings it back.
    void release();
    // Whether the view follows the disk and the settings now: attached or draining.
    bool followsChanges() const;
    // The shown folder is gone (its volume was unmounted): the pane shows it missing, as a
    // folder that no longer exists, and nothing of it is followed any more.
    void rootVanished();
    // The shown folder was removed or moved away while shown: the pane goes elsewhere, or the
    // folder shows as missing (as rootVanished) when no place to go is found soon.
    void rootRemoved();
    static constexpr int kMissingAfterRemovalMs = 250;
    virtual void beginRename(const VKLFileEntryPtr& entry);
    virtual void makeTableFirstResponder();
    virtual void reloadUnlessBusy();
    virtual std::optional<QStringList> restorablePaths() const;
    virtual void setRestorablePaths(const std::optional<QStringList>& paths);
    // A Reload: the folder read again, and everything shown of it. The reading is ordered with
    // the changes followed meanwhile, as reloadTree()'s.
    virtual void activate();
    virtual void reloadEntries();
    // The tree was read again after the watcher lost events: the rows follow it. Views whose
    // model brings changes in as row ranges override this so the selection and the scroll
    // stay; the others reload.
    virtual void treeReread();
    virtual void selectEntries(bool scroll);
    // Every selection change ends here: the pane's selection-dependent items follow, then
    // selectionAnnounced() (the preview panel's signal).
    void announceSelectionChange();

    bool editingFilename() const { return m_editingFilename; }
    void setEditingFilename(bool editing);
    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging);
    // One pass of the drain cycle (every 0.2 s while something is held back): the watches
    // follow the loaded folders, the next batch of node operations goes, then a held-back
    // reload when nothing is busy. The cycle rests once nothing waits; node operations and a
    // dirty mark wake it.
    void refreshIfNeeded();
    // A folder of the tree was loaded by a view's own model, or the numbers of items of folders
    // it shows came in: it is watched from now on (the
    // content's own loads watch theirs themselves).
    void folderLoaded();
    bool drainCycleRunning() const;

    virtual void settingsShowItemBriefInfoChanged();
    virtual void settingsCalculateAllSizesChanged();
    virtual void settingsSpaceviewColumnsChanged();
    virtual void settingsSpaceViewColumnsExtraInfoTypeChanged();
    // The system clock was set; dates shown as "Today" may be wrong now.
    virtual void notifySystemClockChanged();

    // The busy rule: while a name is edited or a drag runs only marks the data dirty.
    void reloadData();

    virtual VKLFileEntryPtr pasteTargetFolder() const;
    VKLFileEntryPtr targetFolder() const;
    virtual VKLFileEntryPtr currentFolder() const;
    // Sorts by the column, keeping the root's direction and folders-on-top choice.
    virtual void changeSort(VKLSpaceViewColumnId column);
    // Reports the change, re-sorts the tree and reloads (or marks the data dirty while busy).
    void applySort(VKLSpaceViewColumnId column, bool ascend, bool foldersOnTop);
    virtual void deselectAll();
    void focusAndClearSelection();
    // How focusAndClearSelection closes the shared preview panel when it is shown; the panel's
    // owner in the UI installs it (none: there is no panel to close).
    static void setPreviewPanelCloser(std::function<void()> closer);
    // Busy and locked entries stop it with an alert; the shown folder itself is never trashed.
    virtual void moveToTrash(const std::vector<VKLFileEntryPtr>& entries);
    // The alert for an alias whose original is gone, offering to trash the alias.
    void openBrokenAlias(const VKLFileEntryPtr& entry);
    virtual void deselect(const QString& path);

    // Tree changes already made, told to the control. Rows are positions in the parent's
    // children as they were (removals) or are (insertions).
    virtual void refreshEntries(const std::vector<VKLFileEntryPtr>& entries);
    virtual void insertEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent);
    virtual void insertNewEntries(const std::vector<VKLFileEntryPtr>& entries);
    virtual void removeEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent);
    virtual void applyRemovals(const VKLFileEntryRemovals& removals);
    virtual void refreshFolderInfo(const QString& path);
    // The items of the folder at `path` came, went or changed: its count and size, and the
    // sizes of the folders it lies in, are read again as their rows are drawn.
    void folderContentsChanged(const QString& path);

    virtual bool bottomStatusVisible() const;
    virtual void setBottomStatusVisible(bool visible);
    virtual void refreshStatusBar();
    // The bottom bar's text for `selected` of `shown` entries; without arguments the selection
    // and the root's children are counted.
    QString statusText(qsizetype selected, qsizetype shown) const;
    QString statusText() const;
    // The free space of the folder's volume as last measured (none before the first answer);
    // measures again in the background.
    std::optional<qint64> freeSpace(const QString& folder) const;
    // Tests: measures free space in place of the volume (called on a worker); empty for the
    // volume's own answer.
    using FreeSpaceMeasure = VKLSpaceFreeSpace::Measure;
    static void setFreeSpaceMeasure(FreeSpaceMeasure measure);

    // --- Node operations: the only road by which disk changes reach the entry tree ----------
    // Producers append; the drain cycle applies them in batches on the main thread.
    void appendNodeOperations(const std::vector<VKLNodeOperation>& operations);
    void scheduleNodeOperations();
    // Applies removals and ensures at once (a mirrored move or duplicate selects the ensured).
    void applyNodeOperations(const QSet<QString>& removePaths, const QSet<QString>& ensurePaths,
                             bool selectEnsured);
    // Reads the item at `path` on the node queue and, on the main thread, puts its entry into
    // the tree (or refreshes the one there); `done` then gets the tree's entry, or none when the
    // item lies outside the root, is missing or its folder's children were never read.
    void ensurePath(const QString& path, std::function<void(VKLFileEntryPtr)> done);
    // The folder's children read on a worker when they were not yet; `done` gets whether they
    // are in place (a tag's folder is asked its query at once).
    void loadChildrenThen(const VKLFileEntryPtr& folder, std::function<void(bool)> done);
    // As loadChildrenThen, but always answered after the loads asked before it: a folder whose
    // listing is under way (the root just handed over) answers once its children are in.
    void loadChildrenInTurn(const VKLFileEntryPtr& folder, std::function<void(bool)> done);
    // Reads the paths on the node queue; on the main thread those still on disk are ensured and
    // the others leave the tree.
    void applyDiskState(const QStringList& paths);
    void removeEntryForPath(const QString& path);
    void refreshEntryIfExists(const VKLFileEntryPtr& entry);
    // The operations waiting for the drain cycle.
    qsizetype pendingNodeOperationCount() const;
    // Reads the root and its loaded folders again (events were lost) and compares them with the
    // tree, then treeReread() unless busy. One reading at a time: a burst of losses while
    // another program writes thousands of files costs one more reading, not one each.
    void reloadTree();
    // The tree took the item at `path` as the disk has it now (a batch read it, a rename moved
    // an entry): a reading of the whole tree under way, older, leaves it so.
    void noteLaterRead(const QString& path);

    // Selects an entry an operation made or renamed and starts its rename, making its folder
    // visible first; the completion gets the entry, or none when it could not be shown.
    void beginRenameAfterOperation(const VKLFileEntryPtr& entry, const VKLFileEntryPtr& folder,
                                   const std::function<void(VKLFileEntryPtr)>& completion);

    // --- Fields the context menu and the file operations keep -------------------------------
    bool canTriggerEditname = true;
    std::optional<std::vector<VKLFileEntryPtr>> menuSelectedItems;
    VKLFileEntryPtr menuSelectTarget;
    std::optional<std::vector<VKLFileEntryPtr>> selectionAfterOperation;
    bool editingAfterOperation = false;
    // A reload held back while a name is edited or a drag runs; marking it wakes the drain
    // cycle.
    class DirtyMark {
    public:
        explicit DirtyMark(VKLSpaceContent& content)
            : m_content(content)
        {}
        DirtyMark(const DirtyMark&) = delete;
        DirtyMark& operator=(bool dirty);
        operator bool() const { return m_dirty; }

    private:
        VKLSpaceContent& m_content;
        bool m_dirty = false;
    };
    DirtyMark dirtyData{*this};
    // Asks the conflict questions of the tasks this view starts: the window's presenter.
    std::weak_ptr<VKLFileOperationConflictPresenter> controller;
    // The answers to the tasks this view starts (copy, move, duplicate, trash).
    std::shared_ptr<VKLFileOperationDelegate> operationDelegate;

protected:
    virtual void selectionAnnounced() {}
    // The view let go of its folder (release): its control shows nothing.
    virtual void rootReleased() {}
    // The stored selection, for overrides of setSelectedItems that keep their own rule.
    std::vector<VKLFileEntryPtr>& storedSelection() { return m_selectedItems; }
    // The stored selection keeps only entries the tree still holds under their paths.
    void keepSelectionInTree();

private:
    void finishSetRoot(VKLSpaceStatus status);
    // Nothing of the shown folder is followed any more, and it counts as gone.
    void stopFollowingRoot();
    // What a reading of the whole tree is for; a Reload also does what the other asks.
    enum class TreeReading { none, afterLostEvents, reload };
    // Asks for a reading of the root and its loaded folders; one asked while another runs
    // follows it.
    void readTreeAgain(TreeReading reading);
    // The reading asked for, once none runs and no batch is on its way.
    void startTreeReread();
    // The rows follow the reading just put in place.
    void treeReadAgain(TreeReading reading);
    static void forgetDerivedFacts(VKLFileEntry& entry);
    void startDrainCycle();
    void drainTick();
    // Node operations wait, a batch is on its way or a held-back reload is due.
    bool waitsForDrain() const;
    // `done` after a load, once what came in is watched.
    std::function<void(bool)> watchingThen(std::function<void(bool)> done);
    using ReadItemsDone = std::function<void(std::vector<VKLNodeReadItem>& items)>;
    // Reads the paths on the node queue and hands the items to `done` on the main thread.
    void readPathsThen(const QStringList& paths, ReadItemsDone done);
    // Reads `ensures` and `checks`; a checked path the disk no longer has leaves the tree with
    // `removals`, everything else read is ensured.
    void applyRead(const QStringList& ensures, const QSet<QString>& checks, QSet<QString> removals);
    void startBatch(const QSet<QString>& removals, const QSet<QString>& ensures, bool selectEnsured,
                    std::function<void()> applied = {});
    // Puts a read batch into the tree a turn's budget at a time; `applied` once all of it is in
    // (or the root changed meanwhile). With `selectEnsured` the ensured entries become the
    // selection once the view has shown them.
    void applyInTurns(QStringList removals, std::vector<VKLNodeReadItem> items, bool selectEnsured,
                      std::function<void()> applied);
    void applyTurnOf(const std::shared_ptr<VKLNodeBatchTurns>& batch, quint64 load,
                     bool selectEnsured, std::function<void()> applied);
    platform::SerialQueue& nodeQueue();
    VKLEntryLoader& loader();

    // First: the queued work of the members below is dropped with it, after they are gone.
    std::unique_ptr<QObject> m_context;
    VKLSpaceViewDelegate* m_delegate = nullptr;
    VKLFileEntryPtr m_root;
    VKLSpaceStatus m_spaceStatus = VKLSpaceStatus::empty;
    std::vector<VKLFileEntryPtr> m_selectedItems;
    std::optional<QStringList> m_expandedPaths;
    std::optional<QStringList> m_visibleColumns;
    std::optional<QHash<QString, double>> m_columnWidths;
    int m_lod = 0;
    bool m_editingFilename = false;
    bool m_dragging = false;
    bool m_bottomStatusVisible = false;
    quint64 m_rootLoad = 0;     // counts root changes, so a late load answer is dropped
    bool m_rootLoading = false; // the shown folder is being read: changes wait for it
    // The tree is to be read again (once the batches on their way are in), and what for.
    TreeReading m_treeReadingWanted = TreeReading::none;
    // While the tree is read again: the paths put in from later readings since it began.
    std::shared_ptr<QSet<QString>> m_laterReads;
    int m_batchesInFlight = 0;
    std::unique_ptr<VKLNodeOperationQueue> m_pending;
    std::unique_ptr<QTimer> m_drainTimer;
    std::unique_ptr<VKLSpaceChangeObserver> m_observer;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    std::unique_ptr<VKLEntryLoader> m_loader;
    mutable std::unique_ptr<VKLSpaceFreeSpace> m_freeSpace;
    // Last: joined first, while everything its work may post to still exists.
    std::unique_ptr<platform::SerialQueue> m_nodeQueue;
};
