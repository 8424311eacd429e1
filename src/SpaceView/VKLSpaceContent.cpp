#include "VKLSpaceContent.h"

#include "Core/PathSelection.h"
#include "Core/VKLAnalytics.h"
#include "Core/VKLConf.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Model/VKLEntryLoader.h"
#include "Model/VKLGatheredEntry.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SerialQueue.h"
#include "Services/VKLFileSizeCalculator.h"
#include "Services/VKLFileTagManager.h"
#include "SpaceView/VKLNodeBatchTurns.h"
#include "SpaceView/VKLNodeOperationQueue.h"
#include "SpaceView/VKLNodeTreeApplier.h"
#include "SpaceView/VKLNodeTreeReader.h"
#include "SpaceView/VKLSpaceChangeObserver.h"
#include "SpaceView/VKLSpaceFreeSpace.h"
#include "SpaceView/VKLSpaceStatusText.h"
#include "SpaceView/VKLSpaceTrashing.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "Trash/VKLTrashEntry.h"
#include "Trash/VKLTrashPutBack.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace {

constexpr int drainIntervalMs = 200;
// Selecting the ensured entries waits until the view has shown them.
constexpr int selectEnsuredDelayMs = 300;

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLSpaceView", text);
}

QString pathOf(const VKLFileEntryPtr& entry)
{
    return entry->path();
}

} // namespace

VKLSpaceContent::VKLSpaceContent()
    : m_context(std::make_unique<QObject>())
    , m_pending(std::make_unique<VKLNodeOperationQueue>())
    , m_observer(std::make_unique<VKLSpaceChangeObserver>(*this))
    , m_cancelled(std::make_shared<std::atomic<bool>>(false))
{}

VKLSpaceContent::~VKLSpaceContent()
{
    *m_cancelled = true;
    m_observer->detach();
}

QObject* VKLSpaceContent::context() const
{
    return m_context.get();
}

platform::SerialQueue& VKLSpaceContent::nodeQueue()
{
    // Made on first use: most views never read anything on it.
    if (!m_nodeQueue)
        m_nodeQueue =
            std::make_unique<platform::SerialQueue>(QStringLiteral("tarnix.node.operation"));
    return *m_nodeQueue;
}

VKLEntryLoader& VKLSpaceContent::loader()
{
    if (!m_loader)
        m_loader = std::make_unique<VKLEntryLoader>();
    return *m_loader;
}

std::optional<QString> VKLSpaceContent::presentedItemPath() const
{
    if (!m_root)
        return std::nullopt;
    return m_root->listingFolder();
}

VKLFileEntryPtr VKLSpaceContent::displayedFolder() const
{
    return m_root;
}

std::vector<VKLFileEntryPtr> VKLSpaceContent::selectedItems() const
{
    return m_selectedItems;
}

void VKLSpaceContent::setSelectedItems(const std::vector<VKLFileEntryPtr>& entries)
{
    m_selectedItems = entries;
    selectEntries(true);
}

std::optional<QStringList> VKLSpaceContent::expandedPaths() const
{
    return m_expandedPaths;
}

void VKLSpaceContent::setExpandedPaths(const std::optional<QStringList>& paths)
{
    m_expandedPaths = paths;
}

std::optional<QStringList> VKLSpaceContent::visibleColumns() const
{
    return m_visibleColumns;
}

void VKLSpaceContent::setVisibleColumns(const std::optional<QStringList>& columns)
{
    m_visibleColumns = columns;
}

std::optional<QHash<QString, double>> VKLSpaceContent::columnWidths() const
{
    if (m_columnWidths && m_columnWidths->isEmpty())
        return std::nullopt;
    return m_columnWidths;
}

void VKLSpaceContent::setColumnWidths(const std::optional<QHash<QString, double>>& widths)
{
    m_columnWidths = widths;
}

bool VKLSpaceContent::reveal(const VKLFileEntryPtr&)
{
    return false;
}

int VKLSpaceContent::lod() const
{
    return m_lod;
}

void VKLSpaceContent::setLod(int lod)
{
    m_lod = lod;
}

void VKLSpaceContent::focus() {}

// --- Root ----------------------------------------------------------------------------------

void VKLSpaceContent::setRoot(const VKLFileEntryPtr& entry, bool reload)
{
    setEditingFilename(false);
    setDragging(false);
    detach();
    const quint64 load = ++m_rootLoad;
    m_treeReadingWanted = TreeReading::none;
    if (!entry)
        return finishSetRoot(VKLSpaceStatus::empty);
    m_root = entry;
    if (entry->path().isEmpty())
        return finishSetRoot(VKLSpaceStatus::empty);
    if (!entry->isExists)
        return finishSetRoot(VKLSpaceStatus::notfound);
    if (auto* tag = dynamic_cast<VKLGatheredEntry*>(entry.get())) {
        // A tag's children come from its query: it counts as loaded at once.
        if (reload || tag->children().empty())
            tag->reload();
        return finishSetRoot(VKLSpaceStatus::normal);
    }
    if (!entry->isEffectiveFolder() || (entry->expanded && !reload))
        return finishSetRoot(VKLSpaceStatus::normal);
    if (!entry->canLoadChildren())
        return finishSetRoot(VKLSpaceStatus::denied);
    // A big folder is never listed here: the status follows when the children are in.
    m_spaceStatus = VKLSpaceStatus::empty;
    m_rootLoading = true;
    if (reload && entry->expanded && !entry->prepareError()) {
        // The folder read again keeps the entries of the names still listed (and what is
        // loaded below them), so a reload costs no new entries and nothing held goes stale.
        loader().reload(entry, [this, load, entry] {
            if (load != m_rootLoad || m_root != entry)
                return;
            const bool loaded = entry->isExists && entry->canLoadChildren();
            finishSetRoot(loaded ? VKLSpaceStatus::normal : VKLSpaceStatus::denied);
            if (loaded)
                reloadData();
        });
    } else {
        loader().loadChildren(entry, reload, [this, load, entry](bool loaded) {
            if (load != m_rootLoad || m_root != entry)
                return;
            finishSetRoot(loaded ? VKLSpaceStatus::normal : VKLSpaceStatus::denied);
            if (loaded)
                reloadData();
        });
    }
    // Watched while it is read: a change the listing came too early for would otherwise never
    // be told. What is reported meanwhile waits, and is read from the disk once the folder is in.
    attach();
}

void VKLSpaceContent::finishSetRoot(VKLSpaceStatus status)
{
    m_rootLoading = false;
    m_spaceStatus = status;
    // The root is watched as it is attached, and every folder loaded from now on as it comes
    // in (watchingThen, folderLoaded): a drain cycle started here only woke the program a moment
    // after every load to find nothing waiting.
    if (status == VKLSpaceStatus::normal)
        attach();
    else
        detach();
    if (m_delegate)
        m_delegate->showPrepareError(status);
    setSelectedItems({});
}

void VKLSpaceContent::attach()
{
    m_observer->attach();
}

void VKLSpaceContent::detach()
{
    m_observer->detach();
}

void VKLSpaceContent::release()
{
    // Late answers of loads and reads asked for the folder find another generation.
    ++m_rootLoad;
    m_rootLoading = false;
    m_treeReadingWanted = TreeReading::none;
    dirtyData = false;
    m_editingFilename = false;
    m_dragging = false;
    detach();
    m_pending->clear();
    if (m_drainTimer)
        m_drainTimer->stop();
    m_root.reset();
    m_spaceStatus = VKLSpaceStatus::empty;
    m_selectedItems.clear();
    rootReleased();
}

void VKLSpaceContent::rootVanished()
{
    if (!m_root || m_spaceStatus != VKLSpaceStatus::normal)
        return;
    stopFollowingRoot();
    finishSetRoot(VKLSpaceStatus::notfound);
}

void VKLSpaceContent::stopFollowingRoot()
{
    ++m_rootLoad;
    m_treeReadingWanted = TreeReading::none;
    dirtyData = false;
    detach();
    m_pending->clear();
    if (m_drainTimer)
        m_drainTimer->stop();
    m_root->isExists = false;
}

void VKLSpaceContent::rootRemoved()
{
    if (!m_root || m_spaceStatus != VKLSpaceStatus::normal)
        return;
    if (!m_delegate)
        return rootVanished();
    const VKLFileEntryPtr removed = m_root;
    stopFollowingRoot();
    m_delegate->shownFolderRemoved(removed->path());
    // The folder to go to is looked for on a worker: a local disk answers within milliseconds
    // and the pane goes there without the message flashing up first; a dead mount, or no
    // folder left at all, shows the folder missing soon after.
    QTimer::singleShot(kMissingAfterRemovalMs, context(), [this, removed] {
        if (m_root == removed && m_spaceStatus == VKLSpaceStatus::normal)
            finishSetRoot(VKLSpaceStatus::notfound);
    });
}

bool VKLSpaceContent::followsChanges() const
{
    return m_observer->isAttached() || drainCycleRunning();
}

void VKLSpaceContent::beginRename(const VKLFileEntryPtr&) {}

void VKLSpaceContent::makeTableFirstResponder() {}

void VKLSpaceContent::reloadUnlessBusy() {}

std::optional<QStringList> VKLSpaceContent::restorablePaths() const
{
    return std::nullopt;
}

void VKLSpaceContent::setRestorablePaths(const std::optional<QStringList>&) {}

// --- Reloading -----------------------------------------------------------------------------

void VKLSpaceContent::activate()
{
    if (!m_root)
        return;
    makeTableFirstResponder();
    readTreeAgain(TreeReading::reload);
}

void VKLSpaceContent::forgetDerivedFacts(VKLFileEntry& entry)
{
    entry.forgetReadFacts();
    entry.contentsChanged();
    for (const VKLFileEntryPtr& child : entry.children())
        forgetDerivedFacts(*child);
}

void VKLSpaceContent::folderContentsChanged(const QString& path)
{
    VKLFileSizeCalculator::shared().forgetAround(path);
    if (m_root) {
        VKLFileEntryPtr folder = m_root->findEntryForPath(path);
        if (folder)
            folder->contentsChanged();
        // The folders around it hold it: their sizes changed with it.
        while (folder && (folder = folder->parent()))
            folder->contentsChanged();
    }
    refreshFolderInfo(path);
}

void VKLSpaceContent::reloadTree()
{
    readTreeAgain(TreeReading::afterLostEvents);
}

void VKLSpaceContent::readTreeAgain(TreeReading reading)
{
    if (!m_root)
        return;
    m_treeReadingWanted = std::max(m_treeReadingWanted, reading);
    startTreeReread();
}

// A batch read before the tree's reading but put in after it would bring back what the reading
// found gone, or take out what it found made, and the events that told of the change may be
// lost: the reading waits for the batches on their way, and the next waits for it. The batches
// that follow read later than it and are put in while it runs, so it keeps what they put in: a
// burst of thousands of changes keeps coming in while a big folder is read, and another program
// goes on writing while the user's Reload reads.
void VKLSpaceContent::startTreeReread()
{
    if (m_treeReadingWanted == TreeReading::none || m_laterReads || m_batchesInFlight > 0 ||
        !m_root)
        return;
    const TreeReading reading = std::exchange(m_treeReadingWanted, TreeReading::none);
    m_laterReads = std::make_shared<QSet<QString>>();
    const VKLFileEntryPtr root = m_root;
    const auto finish = [this, root, reading] {
        m_laterReads.reset();
        // Folders gone from the tree are watched no longer.
        m_observer->syncWatches();
        if (m_root == root)
            treeReadAgain(reading);
        // More events were lost, or a Reload asked, meanwhile.
        startTreeReread();
        if (waitsForDrain())
            startDrainCycle();
    };
    if (dynamic_cast<VKLGatheredEntry*>(root.get())) {
        root->reload();
        finish();
        return;
    }
    loader().reload(root, finish, {}, m_laterReads);
}

void VKLSpaceContent::treeReadAgain(TreeReading reading)
{
    if (reading == TreeReading::reload) {
        // A Reload shows everything as it is now, also what no change of the folder's own
        // told: a file grown inside a folder, a picture rewritten keeping its time.
        forgetDerivedFacts(*m_root);
        VKLFileSizeCalculator::shared().forgetAround(m_root->path());
        reloadEntries();
    } else if (m_editingFilename || m_dragging) {
        dirtyData = true;
    } else {
        treeReread();
    }
}

void VKLSpaceContent::noteLaterRead(const QString& path)
{
    if (m_laterReads)
        m_laterReads->insert(path);
}

void VKLSpaceContent::treeReread()
{
    reloadEntries();
}

void VKLSpaceContent::reloadEntries()
{
    dirtyData = false;
    VKLFileTagManager::shared().reloadTags();
    keepSelectionInTree();
}

void VKLSpaceContent::keepSelectionInTree()
{
    std::vector<VKLFileEntryPtr> kept;
    if (m_root) {
        for (const VKLFileEntryPtr& entry : m_selectedItems) {
            // The tree's entry for the path: a reload keeps the objects of names still listed.
            if (VKLFileEntryPtr found = m_root->findEntryForPath(entry->path()))
                kept.push_back(std::move(found));
        }
    }
    m_selectedItems = std::move(kept);
}

void VKLSpaceContent::selectEntries(bool)
{
    announceSelectionChange();
}

void VKLSpaceContent::announceSelectionChange()
{
    if (m_delegate)
        m_delegate->updateTouchBarItems();
    selectionAnnounced();
}

void VKLSpaceContent::setEditingFilename(bool editing)
{
    m_editingFilename = editing;
    if (!m_editingFilename && !m_dragging && dirtyData)
        reloadEntries();
}

void VKLSpaceContent::setDragging(bool dragging)
{
    m_dragging = dragging;
    if (!m_editingFilename && !m_dragging && dirtyData)
        reloadEntries();
}

void VKLSpaceContent::folderLoaded()
{
    m_observer->syncWatches();
}

void VKLSpaceContent::refreshIfNeeded()
{
    m_observer->syncWatches();
    scheduleNodeOperations();
    if (dirtyData && !m_editingFilename && !m_dragging && m_root)
        platform::runOnMainThread(m_context.get(), [this] { reloadEntries(); });
    // The cycle runs only while something waits: a view shown with nothing waiting (every pane
    // at the start) would be woken a moment later to find nothing, as the start settles.
    if (waitsForDrain())
        startDrainCycle();
}

bool VKLSpaceContent::waitsForDrain() const
{
    return !m_pending->isEmpty() || m_batchesInFlight > 0 || dirtyData ||
           m_treeReadingWanted != TreeReading::none;
}

void VKLSpaceContent::settingsShowItemBriefInfoChanged() {}

void VKLSpaceContent::settingsCalculateAllSizesChanged() {}

void VKLSpaceContent::settingsSpaceviewColumnsChanged() {}

void VKLSpaceContent::settingsSpaceViewColumnsExtraInfoTypeChanged() {}

void VKLSpaceContent::notifySystemClockChanged() {}

void VKLSpaceContent::reloadData()
{
    if (m_editingFilename || m_dragging)
        dirtyData = true;
    else
        reloadEntries();
}

// --- Target folders, sorting, trash ---------------------------------------------------------

VKLFileEntryPtr VKLSpaceContent::pasteTargetFolder() const
{
    return VKLConf::actionTarget().value() == 1 ? targetFolder() : m_root;
}

VKLFileEntryPtr VKLSpaceContent::targetFolder() const
{
    const std::vector<VKLFileEntryPtr> selection = selectedItems();
    if (selection.empty())
        return m_root;
    const VKLFileEntryPtr& first = selection.front();
    if (selection.size() == 1 && first->isBrowsableFolder())
        return first;
    const QString folder = VKLFileEntry::parentFolderOf(first->path());
    for (const VKLFileEntryPtr& entry : selection) {
        if (VKLFileEntry::parentFolderOf(entry->path()) != folder)
            return m_root;
    }
    // An entry that has left the tree has no folder left to receive anything but the root.
    const VKLFileEntryPtr parent = first->parent();
    return parent ? parent : m_root;
}

VKLFileEntryPtr VKLSpaceContent::currentFolder() const
{
    return m_root;
}

void VKLSpaceContent::changeSort(VKLSpaceViewColumnId column)
{
    if (m_root)
        applySort(column, m_root->sortAscend, m_root->sortFoldersOnTop);
}

void VKLSpaceContent::applySort(VKLSpaceViewColumnId column, bool ascend, bool foldersOnTop)
{
    if (!m_root)
        return;
    VKLAnalytics& analytics = VKLAnalytics::shared();
    if (analytics.on() && analytics.reporter()) {
        const auto* object = dynamic_cast<const QObject*>(this);
        const QString category = object ? QString::fromLatin1(object->metaObject()->className())
                                        : QStringLiteral("VKLSpaceView");
        analytics.reporter()->send(QStringLiteral("event"),
                                   {{QStringLiteral("ec"), category},
                                    {QStringLiteral("ea"), QStringLiteral("sort")},
                                    {QStringLiteral("el"), QString()},
                                    {QStringLiteral("column"), rawValue(column)}});
    }
    m_root->sortChildren(column, ascend, foldersOnTop);
    reloadData();
}

void VKLSpaceContent::deselectAll()
{
    VKLSpaceContent::focusAndClearSelection();
}

namespace {

std::function<void()>& previewPanelCloser()
{
    static std::function<void()> closer;
    return closer;
}

} // namespace

void VKLSpaceContent::setPreviewPanelCloser(std::function<void()> closer)
{
    previewPanelCloser() = std::move(closer);
}

void VKLSpaceContent::focusAndClearSelection()
{
    makeTableFirstResponder();
    setSelectedItems({});
    if (previewPanelCloser())
        previewPanelCloser()();
}

void VKLSpaceContent::moveToTrash(const std::vector<VKLFileEntryPtr>& entries)
{
    // In the Trash the key that put the items there takes them back out.
    if (dynamic_cast<const VKLTrashEntry*>(m_root.get()))
        return VKLTrashPutBack::putBack(entries, controller, operationDelegate);
    VKLSpaceTrashing::moveToTrash(entries, m_root, controller, operationDelegate);
}

void VKLSpaceContent::openBrokenAlias(const VKLFileEntryPtr& entry)
{
    if (!entry)
        return;
    platform::AlertQuestion question;
    question.style = platform::AlertStyle::Informational;
    question.text =
        localized("The alias “%1” can’t be opened because the original item can’t be found.")
            .arg(entry->name);
    // Escape and closing answer the second button, so that one must be the harmless "OK".
    question.acceptTitle = localized("Delete Alias");
    question.rejectTitle = localized("OK");
    const std::weak_ptr<VKLFileEntry> weak = entry;
    // The answer may come after the view is gone.
    const QPointer<QObject> alive(m_context.get());
    platform::AlertPresenter::shared().ask(question, [this, weak, alive](bool deleteAlias) {
        const VKLFileEntryPtr alias = weak.lock();
        if (deleteAlias && alias && alive)
            moveToTrash({alias});
    });
}

void VKLSpaceContent::deselect(const QString& path)
{
    for (auto it = m_selectedItems.begin(); it != m_selectedItems.end(); ++it) {
        if (isSamePath((*it)->path(), path)) {
            m_selectedItems.erase(it);
            return;
        }
    }
}

// --- Slots the view types fill --------------------------------------------------------------

void VKLSpaceContent::refreshEntries(const std::vector<VKLFileEntryPtr>&) {}

void VKLSpaceContent::insertEntries(const std::vector<int>&, const VKLFileEntryPtr&) {}

void VKLSpaceContent::insertNewEntries(const std::vector<VKLFileEntryPtr>&) {}

void VKLSpaceContent::removeEntries(const std::vector<int>&, const VKLFileEntryPtr&) {}

void VKLSpaceContent::applyRemovals(const VKLFileEntryRemovals&) {}

void VKLSpaceContent::refreshFolderInfo(const QString&) {}

bool VKLSpaceContent::bottomStatusVisible() const
{
    return m_bottomStatusVisible;
}

void VKLSpaceContent::setBottomStatusVisible(bool visible)
{
    m_bottomStatusVisible = visible;
}

void VKLSpaceContent::refreshStatusBar() {}

QString VKLSpaceContent::statusText(qsizetype selected, qsizetype shown) const
{
    if (!m_root)
        return {};
    VKLSpaceStatusText text;
    text.selected = selected;
    text.shown = shown;
    text.withSizes = VKLConf::calculateAllSizes().value();
    if (text.withSizes) {
        for (const VKLFileEntryPtr& child : m_root->children())
            text.shownSize += child->size;
        const std::vector<VKLFileEntryPtr> selection = selectedItems();
        const QList<VKLFileEntryPtr> list(selection.begin(), selection.end());
        for (const VKLFileEntryPtr& entry : topLevelEntries(list, pathOf))
            text.selectedSize += entry->size;
    }
    text.available = freeSpace(m_root->listingFolder());
    return text.text();
}

void VKLSpaceContent::setFreeSpaceMeasure(FreeSpaceMeasure measure)
{
    VKLSpaceFreeSpace::setMeasure(std::move(measure));
}

std::optional<qint64> VKLSpaceContent::freeSpace(const QString& folder) const
{
    // The bar shows the last answer and is refreshed when a new one differs.
    if (!m_freeSpace) {
        m_freeSpace = std::make_unique<VKLSpaceFreeSpace>(
            [this] { const_cast<VKLSpaceContent*>(this)->refreshStatusBar(); });
    }
    return m_freeSpace->of(folder);
}

QString VKLSpaceContent::statusText() const
{
    return statusText(qsizetype(selectedItems().size()),
                      m_root ? qsizetype(m_root->children().size()) : 0);
}

// --- Node operations -----------------------------------------------------------------------

VKLSpaceContent::DirtyMark& VKLSpaceContent::DirtyMark::operator=(bool dirty)
{
    m_dirty = dirty;
    if (dirty)
        m_content.startDrainCycle();
    return *this;
}

void VKLSpaceContent::startDrainCycle()
{
    if (!m_drainTimer) {
        m_drainTimer = std::make_unique<QTimer>();
        m_drainTimer->setInterval(drainIntervalMs);
        QObject::connect(m_drainTimer.get(), &QTimer::timeout, m_context.get(),
                         [this] { drainTick(); });
    }
    if (!m_drainTimer->isActive())
        m_drainTimer->start();
}

void VKLSpaceContent::drainTick()
{
    refreshIfNeeded();
    // A timer that fired for nothing would keep an idle program waking five times a second.
    if (!waitsForDrain())
        m_drainTimer->stop();
}

bool VKLSpaceContent::drainCycleRunning() const
{
    return m_drainTimer && m_drainTimer->isActive();
}

void VKLSpaceContent::appendNodeOperations(const std::vector<VKLNodeOperation>& operations)
{
    m_pending->append(operations);
    startDrainCycle();
}

qsizetype VKLSpaceContent::pendingNodeOperationCount() const
{
    return m_pending->size();
}

void VKLSpaceContent::scheduleNodeOperations()
{
    // One batch at a time: the next waits until the last one is in the tree, the first until
    // the shown folder is; none goes while a reading of the tree waits to start.
    startTreeReread();
    if (m_rootLoading || m_batchesInFlight > 0 || m_treeReadingWanted != TreeReading::none ||
        m_pending->isEmpty())
        return;
    VKLNodeOperationQueue::Take taken = m_pending->take();
    if (taken.folder) {
        // Thousands of changes in one folder (a copy into it): each path read once, and the
        // disk says whether it is there. Reading the whole folder instead would cost as much as
        // the folder is big on every tick of a long copy.
        QSet<QString> paths;
        for (const VKLNodeOperation& operation : taken.operations)
            paths.insert(operation.path);
        applyRead({}, paths, {});
        return;
    }
    const VKLNodeOperationBatch batch = VKLNodeOperationBatch::merge(taken.operations);
    if (!batch.checks.isEmpty())
        applyRead(QStringList(batch.ensures.begin(), batch.ensures.end()), batch.checks,
                  batch.removals);
    else if (!batch.isEmpty())
        startBatch(batch.removals, batch.ensures, false);
}

void VKLSpaceContent::applyNodeOperations(const QSet<QString>& removePaths,
                                          const QSet<QString>& ensurePaths, bool selectEnsured)
{
    startBatch(removePaths, ensurePaths, selectEnsured);
}

void VKLSpaceContent::readPathsThen(const QStringList& paths, ReadItemsDone done)
{
    ++m_batchesInFlight;
    const bool hiddenVisible = m_root && m_root->hiddenVisible();
    const VKLSortOptions sort = m_root ? m_root->sortOptions() : VKLSortOptions{};
    QObject* context = m_context.get();
    nodeQueue().async([this, context, paths, hiddenVisible, sort, done = std::move(done)] {
        auto items = std::make_shared<std::vector<VKLNodeReadItem>>(
            VKLNodeTreeReader::readPaths(paths, hiddenVisible, sort));
        VKLNodeTreeReader::orderAsRows(*items, sort);
        platform::runOnMainThread(context, [this, items, done] {
            --m_batchesInFlight;
            done(*items);
        });
    });
}

void VKLSpaceContent::startBatch(const QSet<QString>& removals, const QSet<QString>& ensures,
                                 bool selectEnsured, std::function<void()> applied)
{
    readPathsThen(QStringList(ensures.begin(), ensures.end()),
                  [this, removals, selectEnsured,
                   applied = std::move(applied)](std::vector<VKLNodeReadItem>& items) mutable {
                      applyInTurns(QStringList(removals.begin(), removals.end()), std::move(items),
                                   selectEnsured, std::move(applied));
                  });
}

void VKLSpaceContent::applyInTurns(QStringList removals, std::vector<VKLNodeReadItem> items,
                                   bool selectEnsured, std::function<void()> applied)
{
    auto batch = std::make_shared<VKLNodeBatchTurns>(std::move(removals), std::move(items));
    applyTurnOf(batch, m_rootLoad, selectEnsured, std::move(applied));
}

void VKLSpaceContent::applyTurnOf(const std::shared_ptr<VKLNodeBatchTurns>& batch, quint64 load,
                                  bool selectEnsured, std::function<void()> applied)
{
    // The rest of a batch read for a root shown before is dropped: the new root's load reads
    // the disk anyway. Whoever waits for the batch still hears that it is over.
    const bool sameRoot = load == m_rootLoad;
    VKLNodeTreeApplier applier(*this);
    if (sameRoot && !batch->applyTurn(applier)) {
        // Counted in flight, so the next batch waits for this one's last slice.
        ++m_batchesInFlight;
        platform::runOnMainThread(m_context.get(), [this, batch, load, selectEnsured,
                                                    applied = std::move(applied)]() mutable {
            --m_batchesInFlight;
            applyTurnOf(batch, load, selectEnsured, std::move(applied));
        });
        return;
    }
    if (sameRoot && selectEnsured && !batch->ensured().empty()) {
        platform::runOnMainThreadAfter(
            selectEnsuredDelayMs, m_context.get(),
            [this, reveal = batch->ensured()] { setSelectedItems(reveal); });
    }
    startTreeReread();
    if (applied)
        applied();
}

void VKLSpaceContent::ensurePath(const QString& path, std::function<void(VKLFileEntryPtr)> done)
{
    // The same queue as the other node operations, so it lands in order with them.
    const quint64 load = m_rootLoad;
    startBatch({}, {path}, false, [this, path, load, done = std::move(done)] {
        const bool sameRoot = load == m_rootLoad && m_root;
        done(sameRoot ? m_root->findEntryForPath(path) : nullptr);
    });
}

void VKLSpaceContent::applyDiskState(const QStringList& paths)
{
    applyRead({}, QSet<QString>(paths.begin(), paths.end()), {});
}

void VKLSpaceContent::applyRead(const QStringList& ensures, const QSet<QString>& checks,
                                QSet<QString> removals)
{
    QStringList paths = ensures;
    paths.append(QStringList(checks.begin(), checks.end()));
    readPathsThen(paths, [this, checks, removals = std::move(removals)](
                             std::vector<VKLNodeReadItem>& items) mutable {
        // The items that are there close up in place: a copy of a few thousand facts would
        // take fresh pages from the system on the main thread at every batch.
        // The paths gone keep the order of the read, so a slice of them is few runs of rows.
        QStringList gone(removals.begin(), removals.end());
        size_t present = 0;
        for (VKLNodeReadItem& item : items) {
            if (!item.attributes.exists && checks.contains(item.path))
                gone.append(item.path);
            else if (&item != &items[present++])
                items[present - 1] = std::move(item);
        }
        items.erase(items.begin() + qsizetype(present), items.end());
        applyInTurns(std::move(gone), std::move(items), false, {});
    });
}

void VKLSpaceContent::loadChildrenThen(const VKLFileEntryPtr& folder,
                                       std::function<void(bool)> done)
{
    if (auto* tag = dynamic_cast<VKLGatheredEntry*>(folder.get())) {
        if (tag->children().empty())
            tag->reload();
        return done(true);
    }
    if (folder->expanded)
        return done(true);
    loader().loadChildren(folder, false, watchingThen(std::move(done)));
}

void VKLSpaceContent::loadChildrenInTurn(const VKLFileEntryPtr& folder,
                                         std::function<void(bool)> done)
{
    if (dynamic_cast<VKLGatheredEntry*>(folder.get()))
        return loadChildrenThen(folder, std::move(done));
    loader().loadChildren(folder, false, watchingThen(std::move(done)));
}

std::function<void(bool)> VKLSpaceContent::watchingThen(std::function<void(bool)> done)
{
    return [this, done = std::move(done)](bool loaded) {
        m_observer->syncWatches();
        if (done)
            done(loaded);
    };
}

void VKLSpaceContent::removeEntryForPath(const QString& path)
{
    noteLaterRead(path);
    const VKLFileEntryPtr entry = m_root ? m_root->findEntryForPath(path) : nullptr;
    const VKLFileEntryPtr parent = entry ? entry->parent() : nullptr;
    if (parent) {
        const auto& children = parent->children();
        const auto found = std::find(children.begin(), children.end(), entry);
        if (found != children.end()) {
            const int row = int(found - children.begin());
            parent->removeChildAt(row);
            deselect(entry->path());
            // An open rename or a drag holds the view's rows back, so they may lack children
            // the tree has: the tree's position could name another row, the open field's among
            // them. The rows follow at its end.
            if (m_editingFilename || m_dragging)
                dirtyData = true;
            else
                removeEntries({row}, parent);
        }
    }
    const QString folder = VKLFileEntry::parentFolderOf(path);
    platform::runOnMainThread(m_context.get(), [this, folder] { folderContentsChanged(folder); });
}

void VKLSpaceContent::refreshEntryIfExists(const VKLFileEntryPtr& entry)
{
    if (entry && entry->prepare())
        refreshEntries({entry});
}

void VKLSpaceContent::beginRenameAfterOperation(
    const VKLFileEntryPtr& entry, const VKLFileEntryPtr& folder,
    const std::function<void(VKLFileEntryPtr)>& completion)
{
    const auto complete = [&completion](VKLFileEntryPtr result) {
        if (completion)
            completion(std::move(result));
    };
    if (!entry)
        return complete(nullptr);
    const bool shown = !folder || (m_root && (isSamePath(folder->path(), m_root->path()) ||
                                              isSamePath(folder->path(), m_root->listingFolder())));
    if (!shown && !reveal(folder))
        return complete(nullptr);
    canTriggerEditname = true;
    setSelectedItems({entry});
    beginRename(entry);
    complete(entry);
}
