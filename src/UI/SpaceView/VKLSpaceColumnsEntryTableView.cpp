/*
 * Runs one column from folder to rows: setup points the model at a folder, and a delayed load
 * brings the rows in line once the loader answers. The list's selection signals pass through
 * selectionChanged, which stays silent while m_markingSelection marks a change as the column's own
 * and holds the final report back while the mouse is selecting. A row whose name field is open is
 * not redrawn by refresh; the browser's dirtyData is set instead, to have the rows reloaded later.
 * Clearing m_entry is what makes pending timers and load answers void.
 */
#include "VKLSpaceColumnsEntryTableView.h"

#include "Core/DropRules.h"
#include "Core/VKLConf.h"
#include "Core/VKLDraggingInfo.h"
#include "Model/VKLEntryLoader.h"
#include "Platform/Files/FileError.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "SpaceView/VKLSpaceDrop.h"
#include "SpaceView/VKLSpaceListDrop.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "VKLEmptyViewText.h"
#include "VKLRenamedRowKeeper.h"
#include "VKLSpaceColumnsEntryCellDelegate.h"
#include "VKLSpaceColumnsEntryTableDelegate.h"
#include "VKLSpaceColumnsTableView.h"
#include "VKLSpaceColumnsView.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The wait before a column lists its folder, so that arrowing through folders does not list
// every one passed.
constexpr int loadDelayMs = 100;

} // namespace

// Members are initialised in the order the header declares them, and m_renamedRow dereferences
// m_table, so m_table has to stay declared before it.
VKLSpaceColumnsEntryTableView::VKLSpaceColumnsEntryTableView(VKLSpaceColumnsView& browser,
                                                             VKLEntryLoader& loader)
    : m_browser(browser)
    , m_loader(loader)
    , m_model(new VKLColumnEntryModel(this))
    , m_cells(new VKLSpaceColumnsEntryCellDelegate(this))
    , m_table(new VKLSpaceColumnsTableView(*this))
    , m_renamedRow(new VKLRenamedRowKeeper(*m_table,
                                           [this](const VKLFileEntry& entry) {
                                               // The row is looked up anew on each call, because
                                               // row numbers shift as entries come and go; an entry
                                               // that is not listed gives an invalid index.
                                               const int row = m_model->rowOf(&entry);
                                               return row < 0 ? QModelIndex() : m_model->index(row);
                                           }))
    , m_errorLabel(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setModel(m_model);
    new VKLEmptyViewText(*m_table, [this] { return VKLEmptyViewText::forFolder(m_entry); });
    m_table->setItemDelegate(m_cells);
    m_cells->setFieldDelegate(&browser);
    m_cells->setRenameHandler([this](const VKLFileEntryPtr& entry, const QString& name) {
        m_browser.renameEnded(entry, name);
    });
    m_table->setSidewaysWheel([this](QWheelEvent* event) { m_browser.scrollSideways(event); });
    // Has to come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    // The answer has three forms: nullopt refuses the drop, a valid index is the folder row that
    // takes it, and an invalid index stands for the column's own folder.
    m_table->dragDrop.dropTarget = [this](const QPoint& point, const QMimeData* data,
                                          Qt::DropActions actions, bool fromSelf,
                                          Qt::DropAction* proposed) -> std::optional<QModelIndex> {
        QModelIndex row;
        *proposed = dragOperation(dropFolderAt(point, &row), {data, actions}, fromSelf);
        return *proposed == Qt::IgnoreAction ? std::nullopt : std::optional(row);
    };
    m_table->dragDrop.performDrop = [this](const QModelIndex& row, const QMimeData* data,
                                           Qt::DropAction action) {
        // An invalid row is the "whole column" answer of dropTarget, so the drop goes to m_entry.
        return performDrop(row.isValid() ? m_model->entryAt(row.row()) : m_entry,
                           {data, Qt::DropActions(action)});
    };
    // The label is not in the layout: it lies over the list, so load and resizeEvent place it by
    // hand.
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setForegroundRole(QPalette::PlaceholderText);
    m_errorLabel->hide();
    setMinimumWidth(166);
}

VKLSpaceColumnsEntryTableView::~VKLSpaceColumnsEntryTableView() = default;

void VKLSpaceColumnsEntryTableView::setup(const VKLFileEntryPtr& entry,
                                          VKLSpaceColumnsEntryTableDelegate* delegate,
                                          VKLSpaceViewDelegate* spaceViewDelegate)
{
    m_entry = entry;
    // Back to false for each new folder, so that hasLoadAnswer never speaks for the previous one.
    m_loadAnswered = false;
    m_delegate = delegate;
    m_renamedRow->release();
    m_table->setColumnDelegate(delegate);
    m_table->setSpaceViewDelegate(spaceViewDelegate);
    {
        // Replacing the rows can drop the selection, which must not reach the delegate as the
        // user's doing.
        const QScopedValueRollback<bool> marking(m_markingSelection, true);
        m_model->setFolder(entry);
    }
    m_errorLabel->hide();
    // The weak pointer keeps a waiting timer from holding the folder alive, and `this` as context
    // cancels the timer with the column. Pointed at A and 60 ms later at B, the column skips A at
    // 100 ms, since m_entry is B by then, and loads B at 160 ms.
    const std::weak_ptr<VKLFileEntry> weak = entry;
    QTimer::singleShot(loadDelayMs, this, [this, weak] {
        if (const VKLFileEntryPtr wanted = weak.lock(); wanted && wanted == m_entry)
            load(wanted);
    });
}

// The answer counts only while the column still lists that folder: a column re-pointed or
// removed meanwhile drops it, and its error.
void VKLSpaceColumnsEntryTableView::load(const VKLFileEntryPtr& entry)
{
    // The answer may come after the column was deleted, so `self` is tested before any member is
    // touched.
    QPointer<VKLSpaceColumnsEntryTableView> self(this);
    m_loader.loadChildren(entry, false, [self, entry](bool loaded) {
        if (!self || self->m_entry != entry)
            return;
        // Set before the browser is told, so that hasLoadAnswer is already true for whatever it
        // does in folderLoaded. A failed load counts as an answer too.
        self->m_loadAnswered = true;
        self->m_browser.folderLoaded();
        // The bar counts the last column's rows, which only now are known.
        self->m_browser.refreshStatusBar();
        if (!loaded) {
            // A failure ends here: the rows are left as they are and the pane's folderLoaded is
            // not called. The label covers the list with a margin of 8 on each side, so a column
            // 166 wide leaves it 150.
            const auto& error = entry->prepareError();
            self->m_errorLabel->setText(error ? error->description()
                                              : tr("The folder cannot be read."));
            self->m_errorLabel->setGeometry(self->rect().adjusted(8, 8, -8, -8));
            self->m_errorLabel->show();
            self->m_errorLabel->raise();
            return;
        }
        // Rows that already match the folder's children are left alone, which spares the list a
        // rebuild.
        if (self->m_model->entries() != entry->children())
            self->reloadKeepingSelection();
        if (VKLSpaceViewDelegate* pane = self->m_table->spaceViewDelegate())
            pane->folderLoaded(entry);
    });
}

void VKLSpaceColumnsEntryTableView::resizeEvent(QResizeEvent* event)
{
    VKLView::resizeEvent(event);
    m_errorLabel->setGeometry(rect().adjusted(8, 8, -8, -8));
}

// The order of teardown matters less than its completeness: with m_entry empty a waiting timer or
// load fails its comparison, and with the delegates null no later signal is reported. deleteLater
// is used because the call may come from inside one of the column's own event handlers.
void VKLSpaceColumnsEntryTableView::retire()
{
    m_entry.reset();
    m_delegate = nullptr;
    m_table->setColumnDelegate(nullptr);
    m_table->setSpaceViewDelegate(nullptr);
    hide();
    setParent(nullptr);
    deleteLater();
}

// An open name field would go with the rows, without its typed name: the rows wait for the
// rename's end, which shows the browser's held rows anew.
void VKLSpaceColumnsEntryTableView::reloadKeepingSelection()
{
    if (m_table->editingRow().isValid()) {
        m_browser.dirtyData = true;
        return;
    }
    // Taken before the reload, which may lose the selection. Entries that have left the folder are
    // passed over by select.
    const std::vector<VKLFileEntryPtr> selected = selectedEntries();
    {
        const QScopedValueRollback<bool> marking(m_markingSelection, true);
        m_model->reload();
    }
    // An empty list is not passed on, since select would clear the selection unmarked and so could
    // report it.
    if (!selected.empty())
        select(selected);
}

std::vector<int> VKLSpaceColumnsEntryTableView::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model returns rows in the order of its ranges, not of the list: row 5 picked
    // before row 2 has to come out as 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<VKLFileEntryPtr> VKLSpaceColumnsEntryTableView::selectedEntries() const
{
    std::vector<VKLFileEntryPtr> entries;
    for (int row : selectedRows())
        if (VKLFileEntryPtr entry = m_model->entryAt(row))
            entries.push_back(std::move(entry));
    return entries;
}

void VKLSpaceColumnsEntryTableView::select(const std::vector<VKLFileEntryPtr>& entries)
{
    if (!m_entry)
        return;
    if (entries.empty()) {
        m_table->clearSelection();
        return;
    }
    // The comparison depends on order, and selectedEntries is in row order. The same entries in
    // another order are simply selected again.
    if (selectedEntries() == entries)
        return;
    QItemSelection selection;
    std::vector<int> rows;
    // Entries not listed here are skipped. If none is listed, the empty selection still replaces
    // the old one, and does so unreported.
    for (const VKLFileEntryPtr& entry : entries) {
        const int row = m_model->rowOf(entry.get());
        if (row >= 0) {
            rows.push_back(row);
            selection.select(m_model->index(row), m_model->index(row));
        }
    }
    std::sort(rows.begin(), rows.end());
    // Covers both the selection and the anchor move below, so neither is reported.
    const QScopedValueRollback<bool> marking(m_markingSelection, true);
    QItemSelectionModel* model = m_table->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) {
        // The anchor moves with the selection: a Shift-arrow then extends from what is drawn.
        m_table->setAnchor(m_model->index(rows.back()));
        // Going down in row order, each step scrolls only as far as it must, so when the rows do
        // not all fit it is the lowest one that ends in view.
        for (int row : rows)
            m_table->scrollTo(m_model->index(row));
    }
}

void VKLSpaceColumnsEntryTableView::deselectAll()
{
    // Marked, unlike the empty case of select: the delegate does not hear of this clearing.
    const QScopedValueRollback<bool> marking(m_markingSelection, true);
    m_table->clearSelection();
}

void VKLSpaceColumnsEntryTableView::selectionChanged()
{
    if (m_markingSelection || !m_delegate)
        return;
    // While the mouse is selecting, each change gives only the light notice; the flag leaves the
    // full report to mouseSelectionEnded.
    if (m_table->mouseSelecting()) {
        m_selectionChangedByMouse = true;
        m_delegate->columnSelectionChanging(*this);
        return;
    }
    m_delegate->columnSelectionDidChange(*this, selectedEntries());
}

void VKLSpaceColumnsEntryTableView::mouseSelectionEnded()
{
    // The exchange resets the flag even when there is no delegate, and a press that changed
    // nothing reports nothing.
    if (!std::exchange(m_selectionChangedByMouse, false) || !m_delegate)
        return;
    m_delegate->columnSelectionDidChange(*this, selectedEntries());
}

VKLFileEntryPtr VKLSpaceColumnsEntryTableView::entryAt(const QPoint& windowPosition) const
{
    // indexAt expects viewport coordinates, so the window point is mapped first. A point below the
    // last row gives null.
    const QPoint local = m_table->viewport()->mapFrom(window(), windowPosition);
    const QModelIndex index = m_table->indexAt(local);
    return index.isValid() ? m_model->entryAt(index.row()) : nullptr;
}

QRect VKLSpaceColumnsEntryTableView::rowRect(const VKLFileEntry* entry) const
{
    const int row = m_model->rowOf(entry);
    if (row < 0)
        return {};
    // visualRect is in viewport coordinates and may lie outside them for a row scrolled out of
    // view; only its corner needs mapping, as the size stays the same.
    const QRect rect = m_table->visualRect(m_model->index(row));
    return QRect(m_table->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

// Measures from the row at the top of the viewport to the last one that starts inside it, so the
// cost follows the rows in view and not the folder's size. In a viewport 100 high with rows of 20,
// tops 0 to 80 are measured and the row at 100 stops the loop, being past bottom() at 99. An empty
// list gives 0.
double VKLSpaceColumnsEntryTableView::fittingWidth() const
{
    double widest = 0;
    const QRect visible = m_table->viewport()->rect();
    const QModelIndex first = m_table->indexAt(visible.topLeft());
    if (!first.isValid())
        return 0;
    for (int row = first.row(); row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        if (m_table->visualRect(index).top() > visible.bottom())
            break;
        widest = std::max(widest, m_cells->fittingWidth(index));
    }
    return widest;
}

void VKLSpaceColumnsEntryTableView::beginEditing(const VKLFileEntryPtr& entry)
{
    const int row = m_model->rowOf(entry.get());
    if (row < 0)
        return;
    // Set before the field opens, because both refresh methods look at this flag before they check
    // for an open field.
    m_browser.setEditingFilename(true);
    m_table->scrollTo(m_model->index(row));
    // This call opens the field although the list has no edit triggers of its own.
    m_table->edit(m_model->index(row));
}

void VKLSpaceColumnsEntryTableView::keepInView(const VKLFileEntryPtr& entry)
{
    m_renamedRow->keep(entry);
}

void VKLSpaceColumnsEntryTableView::finishEditing()
{
    m_table->finishEditing();
}

bool VKLSpaceColumnsEntryTableView::focusTable()
{
    if (!window())
        return false;
    m_table->setFocus(Qt::OtherFocusReason);
    return true;
}

// A row whose name is being edited is left alone; the browser reloads once editing ends.
bool VKLSpaceColumnsEntryTableView::refresh(const VKLFileEntryPtr& entry)
{
    if (!m_entry || m_model->rowOf(entry.get()) < 0)
        return false;
    const QModelIndex index = m_model->index(m_model->rowOf(entry.get()));
    // indexWidget returns the open name field when the row has one, so the other rows are still
    // refreshed during a rename.
    if (m_browser.editingFilename() && m_table->indexWidget(index)) {
        m_browser.dirtyData = true;
        return false;
    }
    return m_model->refreshEntry(entry.get());
}

std::vector<VKLFileEntryPtr>
VKLSpaceColumnsEntryTableView::refresh(const std::vector<VKLFileEntryPtr>& entries)
{
    if (!m_entry)
        return {};
    std::vector<VKLFileEntryPtr> kept = entries;
    if (m_browser.editingFilename()) {
        // A null entry counts as not edited and stays in the list that goes to the model.
        const auto edited = [this](const VKLFileEntryPtr& entry) {
            const int row = entry ? m_model->rowOf(entry.get()) : -1;
            return row >= 0 && m_table->indexWidget(m_model->index(row));
        };
        const auto from = std::remove_if(kept.begin(), kept.end(), edited);
        // Only the edited row is held back; the remaining entries are refreshed now.
        if (from != kept.end())
            m_browser.dirtyData = true;
        kept.erase(from, kept.end());
    }
    return m_model->refreshEntries(kept);
}

void VKLSpaceColumnsEntryTableView::syncRows()
{
    // Rows that go can take their selection with them, so the change is marked as the column's
    // own.
    const QScopedValueRollback<bool> marking(m_markingSelection, true);
    m_model->sync();
}

void VKLSpaceColumnsEntryTableView::insertEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    const QScopedValueRollback<bool> marking(m_markingSelection, true);
    m_model->insertEntries(entries);
}

void VKLSpaceColumnsEntryTableView::removeRows(const std::vector<int>& rows)
{
    // Not marked, unlike syncRows and insertEntries: a selection change caused by the removal goes
    // through selectionChanged.
    m_model->removeRowsAt(rows);
}

void VKLSpaceColumnsEntryTableView::openRowAt(int row)
{
    // A double click on blank space arrives as row -1 and has no entry.
    const VKLFileEntryPtr clicked = m_model->entryAt(row);
    VKLSpaceViewDelegate* pane = m_browser.delegate();
    if (!clicked) {
        if (VKLConf::doubleClickBlankAction().value() == 1 && pane)
            pane->perform(VKLActionType::GoEnclosingFolder, nullptr);
        return;
    }
    if (!pane)
        return;
    const std::vector<VKLFileEntryPtr> selection = m_browser.selectedItems();
    // A row within the selection opens all of it, any other row only itself: with A and B
    // selected, a double click on B opens both, on C just C.
    if (std::find(selection.begin(), selection.end(), clicked) != selection.end())
        pane->open(selection);
    else
        pane->open({clicked});
}

void VKLSpaceColumnsEntryTableView::dragWillBegin()
{
    m_browser.setDragging(true);
    // A copy, so the list of dragged entries holds even if the selection changes while the drag
    // runs.
    m_draggingItems = selectedEntries();
}

// The dragged entries go with the drag, so a later drop from elsewhere is not judged by them.
void VKLSpaceColumnsEntryTableView::dragDidEnd()
{
    m_draggingItems.clear();
    m_browser.setDragging(false);
    // Catches up on a reload put off earlier. With a name field still open it waits for the
    // rename's end instead.
    if (!m_browser.editingFilename() && m_browser.dirtyData)
        m_browser.reloadEntries();
}

void VKLSpaceColumnsEntryTableView::editorClosed()
{
    m_browser.renameClosed();
}

// --- Drops
// ----------------------------------------------------------------------------------------

// A folder row takes a drop itself; any other point of the column is its folder's.
VKLFileEntryPtr VKLSpaceColumnsEntryTableView::dropFolderAt(const QPoint& point,
                                                            QModelIndex* row) const
{
    const QModelIndex index = m_table->indexAt(point);
    // A row that is not expandable falls through, and the cleared index then marks the whole
    // column as the target.
    if (VKLFileEntryPtr entry = index.isValid() ? m_model->entryAt(index.row()) : nullptr;
        entry && entry->isExpandable()) {
        *row = index;
        return entry;
    }
    *row = {};
    return m_entry;
}

// Looks through all columns, since the drag may have started in another one. The reference is to
// that column's own list, which empties in its dragDidEnd, or to a static empty list.
const std::vector<VKLFileEntryPtr>& VKLSpaceColumnsEntryTableView::browserDraggingItems() const
{
    for (const VKLSpaceColumnsEntryTableView* column : m_browser.columnViews()) {
        if (!column->draggingItems().empty())
            return column->draggingItems();
    }
    static const std::vector<VKLFileEntryPtr> none;
    return none;
}

Qt::DropAction VKLSpaceColumnsEntryTableView::dragOperation(const VKLFileEntryPtr& target,
                                                            const VKLDraggingInfo& info,
                                                            bool fromSelf) const
{
    // A drag from outside is judged against no dragged entries. A null target, as after retire,
    // ends as IgnoreAction.
    static const std::vector<VKLFileEntryPtr> none;
    const VKLFileEntryPtr folder =
        target ? VKLSpaceListDrop::target(target, nullptr, fromSelf ? browserDraggingItems() : none,
                                          info)
               : nullptr;
    return folder ? dropActionFor(info, folder->path()) : Qt::IgnoreAction;
}

bool VKLSpaceColumnsEntryTableView::performDrop(const VKLFileEntryPtr& target,
                                                const VKLDraggingInfo& info)
{
    if (!target)
        return false;
    // Still filled during a drop from one of the browser's columns, because dragDidEnd runs only
    // after the drag has returned. A null pointer tells the drop that the entries are not the
    // browser's.
    const std::vector<VKLFileEntryPtr>& dragged = browserDraggingItems();
    return VKLSpaceDrop(m_browser).performDrop(info, dragged.empty() ? nullptr : &dragged, target);
}
