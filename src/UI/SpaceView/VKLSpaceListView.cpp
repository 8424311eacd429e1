#include "VKLSpaceListView.h"

#include "Core/DropRules.h"
#include "Core/VKLConf.h"
#include "Core/VKLDraggingInfo.h"
#include "Platform/Runtime/WallClock.h"
#include "SpaceView/VKLContextMenuBuilder.h"
#include "SpaceView/VKLFileProgressObserver.h"
#include "SpaceView/VKLInPlaceRename.h"
#include "SpaceView/VKLSpaceListColumns.h"
#include "SpaceView/VKLSpaceListDrop.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "SpaceView/VKLSpaceLoadMessage.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "Trash/VKLTrashEntry.h"
#include "UI/Basic/Toast.h"
#include "UI/SpaceView/VKLEmptyViewText.h"
#include "UI/SpaceView/VKLOutlineRows.h"
#include "UI/SpaceView/VKLRenamedRowKeeper.h"
#include "UI/SpaceView/VKLSpaceListHeaderColumns.h"
#include "UI/SpaceView/VKLSpaceListItemDelegate.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/Vocabulary/VKLContextMenuMaker.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

const std::vector<VKLSpaceListView::LevelData>& VKLSpaceListView::sizePresets()
{
    static const std::vector<LevelData> presets{{16, 5, 17}, {32, 15, 34}};
    return presets;
}

VKLSpaceListView::VKLSpaceListView(QWidget* parent)
    : VKLSpaceView(parent)
    , m_model(std::make_unique<VKLSpaceListModel>())
{
    setFocusPolicy(Qt::NoFocus);
    // Drops and plain actions end in the content view's own commands.
    dropHandler = [this](const VKLDraggingInfo& info, const std::vector<VKLFileEntryPtr>& dragged,
                         const VKLFileEntryPtr& target) {
        return VKLSpaceView::performDrop(info, dragged, target);
    };
    actionHandler = [this](VKLActionType action) { performAction(action); };
    m_outline = new VKLSpaceListOutlineView(this);
    m_columns = std::make_unique<VKLSpaceListHeaderColumns>(*this, *m_outline->header());
    m_itemDelegate = new VKLSpaceListItemDelegate(m_outline);
    m_outline->setItemDelegate(m_itemDelegate);
    m_outline->setModel(m_model.get());
    new VKLEmptyViewText(*m_outline, [this] { return VKLEmptyViewText::forFolder(root()); });
    setContentControl(m_outline);
    m_renamedRow = new VKLRenamedRowKeeper(
        *m_outline, [this](const VKLFileEntry& entry) { return m_model->indexOf(entry); });

    m_clock = new platform::WallClock(this);
    // Only while attached does the alarm ring; the clock may be set at any time.
    connect(m_clock, &platform::WallClock::alarm, this, [this] { dayChanged(true); });
    connect(m_clock, &platform::WallClock::clockChanged, this,
            [this] { dayChanged(midnightAlarm().has_value()); });

    m_model->now = [this] { return now(); };
    m_itemDelegate->now = [this] { return now(); };
    m_outline->painting = [this](bool painting) { m_itemDelegate->setPainting(painting); };
    m_model->renameRequested = [this](const VKLFileEntryPtr& entry, const QString& name) {
        return renameFromEditor(entry, name);
    };
    m_model->folderDenied = [this](const VKLFileEntryPtr& folder) {
        if (folder)
            folderRefused(*folder, m_model->indexOf(*folder));
    };
    m_model->folderCountsRead = [this] { folderLoaded(); };
    m_model->folderFetched = [this](const VKLFileEntryPtr& folder) {
        // Listed at last (its permissions changed since): the lock and its reason go.
        if (m_refusedFolders.unmark(folder->path()))
            m_outline->viewport()->update();
        folderLoaded();
        retryPendingExpansions();
    };
    m_itemDelegate->editingStarted = [this] { setEditingFilename(true); };
    connect(m_itemDelegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        setEditingFilename(false);
        m_outline->setFocus(Qt::OtherFocusReason);
    });
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    // The bar counts visible rows: an opened folder's rows come in after it expanded.
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, [this] { refreshStatusBar(); });
    connect(m_model.get(), &QAbstractItemModel::rowsRemoved, this, [this] { refreshStatusBar(); });
    connect(m_model.get(), &QAbstractItemModel::layoutChanged, this,
            [this] { dropSelectedRowsGone(); });
    connect(m_outline, &QTreeView::expanded, this, [this] { refreshStatusBar(); });
    connect(m_outline, &QTreeView::collapsed, this, [this] { refreshStatusBar(); });

    // The context menus offer the same column choice as the header's menu.
    menuBuilder().appendViewMenuItems = [this](VKLMenuDescription& menu) {
        menu.addSubmenu(tr("Visible Columns")).items = columnsMenu().items;
    };
    QHeaderView* header = m_outline->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint& at) {
                QMenu* menu = buildColumnsMenu(this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(header->mapToGlobal(at));
            });
    connect(header, &QHeaderView::sectionClicked, this, [this](int s) { sortByHeader(s); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { m_columns->sectionMoved(); });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { m_columns->sectionResized(section, size); });

    m_outline->rowHeight = [this] { return level().itemHeight; };
    m_outline->canEditName = [this] { return canTriggerEditname; };
    m_outline->refusal = [this](const QModelIndex& row) -> std::optional<QString> {
        const VKLFileEntryPtr entry = m_model->entryAt(row);
        return entry ? m_refusedFolders.reason(entry->path()) : std::nullopt;
    };
    m_outline->rightArrow = [this] {
        const VKLFileEntryPtr target = rightArrowTarget(selectedItems());
        if (!target)
            return false;
        setSelectedItems({target});
        return true;
    };
    m_outline->doubleClicked = [this](const QModelIndex& index) { openClickedRow(index); };
    m_outline->dragDrop.trackDrags(*this, m_draggingItems);
    m_outline->dragDrop.dropTarget = [this](const QPoint& point, const QMimeData* data,
                                            Qt::DropActions actions, bool fromSelf,
                                            Qt::DropAction* proposed) {
        return dropTarget(point, data, actions, fromSelf, proposed);
    };
    m_outline->dragDrop.performDrop = [this](const QModelIndex& target, const QMimeData* data,
                                             Qt::DropAction action) {
        return performDrop(target, data, action);
    };

    VKLFileProgressObserver::observe(this,
                                     [this](const QString& target) { progressArrived(target); });
    applyLevel();
    setupColumns();
}

VKLSpaceListView::~VKLSpaceListView()
{
    // The header's signals would reach the columns after they are gone.
    m_outline->header()->disconnect(this);
    m_outline->setModel(nullptr);
}

void VKLSpaceListView::setupOutline(VKLSpaceViewDelegate* pane)
{
    connectPane(pane, m_outline->paneKeyHandler, m_outline->focused);
}

const VKLSpaceListView::LevelData& VKLSpaceListView::level() const
{
    const auto& presets = sizePresets();
    return presets[size_t(std::clamp(lod(), 0, int(presets.size()) - 1))];
}

QDateTime VKLSpaceListView::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void VKLSpaceListView::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
}

std::optional<QDateTime> VKLSpaceListView::midnightAlarm() const
{
    return m_clock->alarmTime();
}

// --- Columns ------------------------------------------------------------------------------------

void VKLSpaceListView::setupColumns()
{
    m_columns->setup();
}

VKLMenuDescription VKLSpaceListView::columnsMenu()
{
    return m_columns->menu();
}

QMenu* VKLSpaceListView::buildColumnsMenu(QWidget* parent)
{
    return m_columns->buildMenu(parent);
}

void VKLSpaceListView::toggleColumn(int tag)
{
    m_columns->toggle(tag);
}

void VKLSpaceListView::saveColumnsAsDefault()
{
    m_columns->saveAsDefault();
}

void VKLSpaceListView::resizeEvent(QResizeEvent* event)
{
    VKLSpaceView::resizeEvent(event);
    m_columns->fitNameColumn();
}

void VKLSpaceListView::restoreDefaultColumns()
{
    m_columns->restoreDefault();
}

void VKLSpaceListView::setVisibleColumns(const std::optional<QStringList>& columns)
{
    VKLSpaceContent::setVisibleColumns(columns);
    setupColumns();
}

void VKLSpaceListView::setColumnWidths(const std::optional<QHash<QString, double>>& widths)
{
    VKLSpaceContent::setColumnWidths(widths);
    m_columns->applyWidths();
}

// --- Sorting ------------------------------------------------------------------------------------

void VKLSpaceListView::sortByHeader(int section)
{
    if (!root() || section < 0 || section >= m_model->columnCount())
        return;
    const VKLSpaceViewColumnId column = VKLSpaceListModel::columnIds()[size_t(section)];
    bool ascending = root()->sortAscend;
    if (column != root()->sortColumn) {
        const auto record = VKLSpaceListColumns::column(column);
        ascending = record ? record->ascendingFirst : true;
    } else {
        ascending = !ascending;
    }
    const VKLFileEntryPtr folder = root();
    const bool foldersOnTop = folder->sortFoldersOnTop;
    // The order changes in place: selection and open folders follow their entries.
    m_model->relayout([&] { folder->sortChildren(column, ascending, foldersOnTop); });
    m_outline->header()->setSortIndicator(section,
                                          ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    VKLSpaceContent::changeSort(column);
}

// The sort keys and the menus sort here: the header shows what they chose.
void VKLSpaceListView::changeSort(VKLSpaceViewColumnId column, bool ascending, bool foldersOnTop)
{
    VKLSpaceView::changeSort(column, ascending, foldersOnTop);
    const int section = VKLSpaceListModel::columnOf(column);
    if (section >= 0 && root())
        m_outline->header()->setSortIndicator(section, root()->sortAscend ? Qt::AscendingOrder
                                                                          : Qt::DescendingOrder);
}

void VKLSpaceListView::changeSort(VKLSpaceViewColumnId column)
{
    const int section = VKLSpaceListModel::columnOf(column);
    if (section >= 0 && root())
        m_outline->header()->setSortIndicator(section, root()->sortAscend ? Qt::AscendingOrder
                                                                          : Qt::DescendingOrder);
    VKLSpaceContent::changeSort(column);
}

// --- Root, reload, selection
// ----------------------------------------------------------------------

void VKLSpaceListView::setRoot(const VKLFileEntryPtr& entry, bool reload)
{
    const bool newRoot = entry != root();
    VKLSpaceView::setRoot(entry, reload);
    if (newRoot) {
        m_pendingExpansions.clear();
        m_renamedRow->release();
    }
    if (root() != m_model->root()) {
        m_model->setRoot(root());
        setupColumns();
    }
    reloadUnlessBusy();
}

void VKLSpaceListView::rootReleased()
{
    m_pendingExpansions.clear();
    m_renamedRow->release();
    m_model->setRoot(nullptr);
}

void VKLSpaceListView::reloadEntries()
{
    // A text size chosen in Preferences reaches the rows with the reload it asks for.
    if (m_itemDelegate->setFontSize(VKLConf::filenameFontsize().value()))
        m_outline->relayoutSoon();
    VKLSpaceView::reloadEntries();
    m_model->syncAll();
    // A folder that was opening may stand as a new entry now, whose rows were never asked for.
    retryPendingExpansions();
    selectEntries(true);
    refreshStatusBar();
}

// Rows come and go as ranges, so the user's selection and scroll stay where they were; a
// reload would select and reveal the stored selection again.
void VKLSpaceListView::treeReread()
{
    keepSelectionInTree();
    m_model->syncAll();
    refreshStatusBar();
}

bool VKLSpaceListView::rowIsShown(const QModelIndex& index) const
{
    if (!index.isValid())
        return false;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) {
        if (!m_outline->isExpanded(up))
            return false;
    }
    return true;
}

void VKLSpaceListView::selectEntries(bool scroll)
{
    VKLSpaceView::selectEntries(scroll);
    std::vector<VKLFileEntryPtr>& stored = storedSelection();
    std::vector<QModelIndex> rows;
    std::vector<VKLFileEntryPtr> kept;
    for (const VKLFileEntryPtr& entry : stored) {
        const QModelIndex index = entry ? m_model->indexOf(*entry) : QModelIndex();
        if (!rowIsShown(index))
            continue;
        kept.push_back(entry);
        rows.push_back(index);
    }
    stored = kept;
    // The user's changes refresh the status bar through selectionChanged(); the program's
    // are marked and reach it here.
    refreshStatusBar();
    m_selecting = true;
    if (rows.empty()) {
        m_outline->selectionModel()->clearSelection();
        m_selecting = false;
        return;
    }
    VKLOutlineRows::sortByFolder(rows);
    const QItemSelection selection = VKLOutlineRows::ranges(rows, m_model->columnCount() - 1);
    m_outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The anchor moves with the selection: a Shift-arrow then extends from what is drawn.
    m_outline->setAnchor(rows.back());
    m_selecting = false;
    if (scroll)
        VKLOutlineRows::reveal(*m_outline, rows);
}

qsizetype VKLSpaceListView::shownItemCount() const
{
    qsizetype count = 0;
    std::vector<QModelIndex> folders{QModelIndex()};
    while (!folders.empty()) {
        const QModelIndex folder = folders.back();
        folders.pop_back();
        const int rows = m_model->rowCount(folder);
        for (int row = 0; row < rows; ++row) {
            // Rows the name filter hides are not shown.
            if (m_outline->isRowHidden(row, folder))
                continue;
            ++count;
            const QModelIndex index = m_model->index(row, 0, folder);
            if (m_outline->isExpanded(index))
                folders.push_back(index);
        }
    }
    return count;
}

void VKLSpaceListView::selectionChanged()
{
    if (m_selecting)
        return;
    // Each row's place is looked up once, in the selection's own order (the outline finds a
    // row fast near the one it found last), then sorted: thousands of selected rows stay cheap.
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows();
    std::vector<std::pair<int, VKLFileEntryPtr>> placed;
    placed.reserve(size_t(rows.size()));
    for (const QModelIndex& row : rows) {
        if (VKLFileEntryPtr entry = m_model->entryAt(row))
            placed.emplace_back(m_outline->visualRect(row).top(), std::move(entry));
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<VKLFileEntryPtr> entries;
    entries.reserve(placed.size());
    for (auto& [top, entry] : placed)
        entries.push_back(std::move(entry));
    storedSelection() = std::move(entries);
    announceSelectionChange();
    refreshStatusBar();
}

void VKLSpaceListView::dropSelectedRowsGone()
{
    std::vector<VKLFileEntryPtr>& selected = storedSelection();
    const auto gone = std::remove_if(selected.begin(), selected.end(), [this](const auto& entry) {
        return !entry || !m_model->indexOf(*entry).isValid();
    });
    if (gone == selected.end())
        return;
    selected.erase(gone, selected.end());
    announceSelectionChange();
    refreshStatusBar();
}

VKLFileEntryPtr VKLSpaceListView::rightArrowTarget(const std::vector<VKLFileEntryPtr>& selected)
{
    if (selected.size() != 1 || !selected[0] || VKLSpaceListModel::isExpandableRow(*selected[0]))
        return nullptr;
    const VKLFileEntryPtr parent = selected[0]->parent();
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children();
    const auto at = std::find(siblings.begin(), siblings.end(), selected[0]);
    if (at == siblings.end() || at + 1 == siblings.end())
        return nullptr;
    const auto folder = std::find_if(at + 1, siblings.end(), [](const VKLFileEntryPtr& e) {
        return VKLSpaceListModel::isExpandableRow(*e);
    });
    return folder != siblings.end() ? *folder : siblings.back();
}

// A folder's size is that of everything below it: its row and those of the folders it lies in
// are drawn again, asking for their sizes anew.
void VKLSpaceListView::refreshFolderInfo(const QString& path)
{
    if (!root())
        return;
    std::vector<VKLFileEntryPtr> rows;
    for (VKLFileEntryPtr folder = root()->findEntryForPath(path); folder && folder != root();
         folder = folder->parent())
        rows.push_back(folder);
    if (!rows.empty())
        m_model->refreshEntries(rows);
}

// --- Size presets, focus, keys ------------------------------------------------------------------

void VKLSpaceListView::applyLevel()
{
    const LevelData& preset = level();
    m_itemDelegate->setMetrics(preset.iconSize, preset.labelLeft, preset.itemHeight);
    m_itemDelegate->setFontSize(VKLConf::filenameFontsize().value());
    m_model->setIconSize(preset.iconSize);
    m_outline->setIconSize(QSize(int(preset.iconSize), int(preset.iconSize)));
    m_outline->relayoutSoon();
}

void VKLSpaceListView::setLod(int lod)
{
    VKLSpaceView::setLod(std::clamp(lod, 0, int(sizePresets().size()) - 1));
    applyLevel();
    reloadEntries();
}

void VKLSpaceListView::focus()
{
    makeTableFirstResponder();
}

void VKLSpaceListView::makeTableFirstResponder()
{
    if (window())
        m_outline->setFocus(Qt::OtherFocusReason);
}

void VKLSpaceListView::forwardKeyEvent(const platform::KeyEvent& event, bool keyDown)
{
    m_outline->forwardKey(event, keyDown);
}

VKLFileEntryPtr VKLSpaceListView::entryAtPoint(const QPoint& windowPosition) const
{
    const QWidget* top = window();
    const QPoint local = m_outline->viewport()->mapFrom(top, windowPosition);
    return m_model->entryAt(m_outline->indexAt(local));
}

QRect VKLSpaceListView::rowRect(const VKLFileEntryPtr& entry) const
{
    const QModelIndex index = entry ? m_model->indexOf(*entry) : QModelIndex();
    if (!rowIsShown(index))
        return {};
    QRect row = m_outline->visualRect(index);
    row.setLeft(0);
    row.setRight(m_outline->viewport()->width());
    return QRect(m_outline->viewport()->mapTo(this, row.topLeft()), row.size());
}

// --- Midnight
// -------------------------------------------------------------------------------------

void VKLSpaceListView::attach()
{
    VKLSpaceView::attach();
    armMidnightAlarm();
}

void VKLSpaceListView::armMidnightAlarm()
{
    // The start of the next calendar day, also on days of 23 or 25 hours.
    m_clock->setAlarm(platform::WallClock::nextMidnight(now()));
}

// Past midnight, or with the clock set (by hand, by time synchronisation, on waking from
// sleep), only the dates read otherwise ("Today", "Yesterday"): the rows are drawn again where
// they stand, as after a reading of the folder, so the rows selected and the place the user
// scrolled to stay. A reload would select the selection anew and scroll to it.
void VKLSpaceListView::dayChanged(bool followingDays)
{
    // The next midnight from the time it is now: the day after, or another day the clock was
    // set to.
    if (followingDays)
        armMidnightAlarm();
    if (editingFilename() || dragging())
        dirtyData = true;
    else
        treeReread();
}

void VKLSpaceListView::detach()
{
    VKLSpaceView::detach();
    if (m_clock)
        m_clock->cancelAlarm();
}

void VKLSpaceListView::settingsCalculateAllSizesChanged()
{
    reloadUnlessBusy();
}

void VKLSpaceListView::settingsSpaceviewColumnsChanged()
{
    setupColumns();
}

// --- Rename
// ---------------------------------------------------------------------------------------

void VKLSpaceListView::beginRename(const VKLFileEntryPtr& entry)
{
    m_outline->setFocus(Qt::OtherFocusReason);
    const QModelIndex index = entry ? m_model->indexOf(*entry) : QModelIndex();
    if (!rowIsShown(index))
        return;
    m_outline->scrollTo(index);
    m_outline->edit(index);
}

void VKLSpaceListView::finishRename()
{
    if (m_outline->finishEditing())
        setEditingFilename(false);
}

// A rename open when the view goes (its window closing, also at quit or log-out) ends as
// focus leaving the field does: with the typed name, while the rows and the model still exist.
void VKLSpaceListView::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        finishRename();
    VKLSpaceView::hideEvent(event);
}

bool VKLSpaceListView::renameFromEditor(const VKLFileEntryPtr& entry, const QString& name)
{
    const auto outcome = VKLInPlaceRename::commit(entry, entry->localName(), name);
    if (outcome != VKLInPlaceRename::Outcome::renamed)
        return false;
    m_renamedRow->keep(entry);
    // The parent sorted the new name in; the rows follow once the editor has closed.
    if (entry->parent())
        dirtyData = true;
    else
        m_model->refreshEntries({entry});
    if (!editingFilename() && !dragging() && dirtyData)
        reloadEntries();
    return true;
}

// --- Tree changes
// ---------------------------------------------------------------------------------

void VKLSpaceListView::refreshEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    // The model looks the rows up once for all the changes of a turn.
    if (!editingFilename()) {
        m_model->refreshEntries(entries);
        return;
    }
    for (const VKLFileEntryPtr& entry : entries) {
        const QModelIndex index = entry ? m_model->indexOf(*entry) : QModelIndex();
        if (!index.isValid())
            continue;
        // The row being renamed is redrawn by the reload after the rename.
        if (editingFilename() && m_outline->editingRow() == index) {
            dirtyData = true;
            continue;
        }
        m_model->refreshEntries({entry});
    }
}

void VKLSpaceListView::insertEntries(const std::vector<int>&, const VKLFileEntryPtr& parent)
{
    if (parent)
        m_model->syncFolder(*parent);
    refreshStatusBar();
}

void VKLSpaceListView::insertNewEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    if (!entries.empty() && entries.front())
        if (const VKLFileEntryPtr parent = entries.front()->parent())
            m_model->syncFolder(*parent);
    refreshStatusBar();
}

void VKLSpaceListView::removeEntries(const std::vector<int>&, const VKLFileEntryPtr& parent)
{
    if (parent)
        m_model->syncFolder(*parent);
    refreshStatusBar();
}

void VKLSpaceListView::applyRemovals(const VKLFileEntryRemovals& removals)
{
    for (const VKLFileEntryRemoval& removal : removals.entries) {
        if (removal.parent)
            m_model->syncFolder(*removal.parent);
    }
    refreshStatusBar();
}

void VKLSpaceListView::moveToTrash(const std::vector<VKLFileEntryPtr>& entries)
{
    // What to select once the entries have gone: the row after the last selected one.
    QModelIndex after = m_model->index(0, 0);
    const QModelIndexList selected = m_outline->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        after = *std::max_element(
            selected.begin(), selected.end(), [this](const QModelIndex& a, const QModelIndex& b) {
                return m_outline->visualRect(a).top() < m_outline->visualRect(b).top();
            });
    }
    if (after.isValid())
        after = m_outline->indexBelow(after);
    if (const VKLFileEntryPtr next = m_model->entryAt(after))
        selectionAfterOperation = std::vector<VKLFileEntryPtr>{next};
    VKLSpaceView::moveToTrash(entries);
}

// --- Open, expand, grant
// --------------------------------------------------------------------------

bool VKLSpaceListView::reveal(const VKLFileEntryPtr& entry)
{
    if (!entry)
        return false;
    if (root() && root()->matchesPath(entry->path()))
        return true;
    const QModelIndex index = m_model->indexOf(*entry);
    if (!index.isValid())
        return false;
    m_outline->expand(index);
    return m_outline->isExpanded(index);
}

void VKLSpaceListView::openClickedRow(const QModelIndex& index)
{
    const VKLFileEntryPtr entry = m_model->entryAt(index);
    if (!entry) {
        if (VKLConf::doubleClickBlankAction().value() != 1)
            return;
        if (actionHandler)
            actionHandler(VKLActionType::GoEnclosingFolder);
        else if (delegate())
            delegate()->perform(VKLActionType::GoEnclosingFolder, nullptr);
        return;
    }
    if (!delegate())
        return;
    const auto selected = selectedItems();
    if (std::find(selected.begin(), selected.end(), entry) != selected.end())
        delegate()->open(selected);
    else
        delegate()->open({entry});
}

// A folder that stays unreadable does not stand open and empty: it closes again, its triangle
// turns into a lock that keeps the system's reason as its tool tip, and the reason shows over
// the list at once, as a column of the column view shows it in the column and the path bar
// over itself; a click on a triangle asks for no alert to be dismissed.
void VKLSpaceListView::folderRefused(const VKLFileEntry& folder, const QModelIndex& index)
{
    if (index.isValid())
        m_outline->collapse(index);
    const QString reason = VKLSpaceLoadMessage::refusedReason(folder);
    m_refusedFolders.mark(folder.path(), reason);
    m_outline->viewport()->update();
    makeToast(*this, reason);
}

std::optional<QStringList> VKLSpaceListView::expandedPaths() const
{
    if (!root())
        return QStringList{};
    QSet<QString> paths;
    root()->collectExpandedPaths(
        [this](const VKLFileEntry& entry) {
            if (&entry == root().get())
                return true;
            const QModelIndex index = m_model->indexOf(entry);
            return index.isValid() && m_outline->isExpanded(index);
        },
        paths, true);
    // Folders still waiting for their rows are open as far as the user knows.
    for (const QString& path : m_pendingExpansions)
        paths.insert(path);
    return QStringList(paths.begin(), paths.end());
}

void VKLSpaceListView::setExpandedPaths(const std::optional<QStringList>& paths)
{
    if (!paths || !root())
        return;
    for (const QString& path : *paths)
        expandAlong(path);
}

void VKLSpaceListView::expandAlong(const QString& path)
{
    // Opens each folder on the way; a folder still loading (the root included) takes the rest
    // of the way once its rows are in.
    VKLFileEntryPtr folder = root();
    if (folder && spaceStatus() != VKLSpaceStatus::normal) {
        keepPending(path);
        return;
    }
    while (folder && !folder->matchesPath(path) && folder->containsPath(path, true)) {
        VKLFileEntryPtr next;
        for (const VKLFileEntryPtr& child : folder->children()) {
            if (child->matchesPath(path) || child->containsPath(path, true)) {
                next = child;
                break;
            }
        }
        if (!next || !VKLSpaceListModel::isExpandableRow(*next))
            return;
        const QModelIndex index = m_model->indexOf(*next);
        if (!index.isValid())
            return;
        m_outline->expand(index);
        if (!m_model->isFetched(*next)) {
            keepPending(path);
            return;
        }
        folder = next;
    }
}

void VKLSpaceListView::keepPending(const QString& path)
{
    if (!m_pendingExpansions.contains(path))
        m_pendingExpansions << path;
}

void VKLSpaceListView::retryPendingExpansions()
{
    const QStringList pending = std::exchange(m_pendingExpansions, {});
    for (const QString& path : pending)
        expandAlong(path);
}

// --- Drops
// ----------------------------------------------------------------------------------------

std::optional<QModelIndex> VKLSpaceListView::dropTarget(const QPoint& point, const QMimeData* data,
                                                        Qt::DropActions actions, bool fromSelf,
                                                        Qt::DropAction* proposed) const
{
    QModelIndex row = m_outline->indexAt(point).siblingAtColumn(0);
    if (row.isValid()) {
        // Near a row's top or bottom edge the drop goes between rows: into their folder.
        const QRect rect = m_outline->visualRect(row);
        const int edge = std::max(2, rect.height() / 4);
        if (point.y() < rect.top() + edge || point.y() > rect.bottom() - edge)
            row = row.parent();
    }
    const VKLDraggingInfo info{data, actions};
    static const std::vector<VKLFileEntryPtr> none;
    const VKLFileEntryPtr target = VKLSpaceListDrop::target(
        m_model->entryAt(row), root(), fromSelf ? m_draggingItems : none, info);
    if (!target)
        return std::nullopt;
    *proposed = dropActionFor(info, target->path());
    return target == root() ? QModelIndex() : m_model->indexOf(*target);
}

bool VKLSpaceListView::performDrop(const QModelIndex& target, const QMimeData* data,
                                   Qt::DropAction action)
{
    const VKLFileEntryPtr folder = target.isValid() ? m_model->entryAt(target) : root();
    if (!folder || !dropHandler)
        return false;
    const VKLDraggingInfo info{data, Qt::DropActions(action)};
    return dropHandler(info, m_draggingItems, folder);
}

void VKLSpaceListView::progressArrived(const QString& path)
{
    if (!root())
        return;
    if (const VKLFileEntryPtr entry = root()->findEntryForPath(path))
        m_model->refreshEntries({entry});
}
