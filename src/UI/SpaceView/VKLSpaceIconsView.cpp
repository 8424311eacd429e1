/*
 * Shows a folder as a grid of icons by joining the model, the collection view and the item
 * delegate, and handles selection, renaming, tree changes and drops for them. The stored selection
 * is what lasts: selectEntries() pushes it into the grid, and collectionSelectionChanged() reads
 * the user's changes back. An open name editor holds back reloads and syncs by setting dirtyData,
 * and closeEditor() makes up for them. Drops run in two steps, dropTarget() judging the place and
 * drop() handing the data to dropHandler.
 */
#include "VKLSpaceIconsView.h"

#include "Core/DropRules.h"
#include "Core/VKLConf.h"
#include "Core/VKLDraggingInfo.h"
#include "Model/VKLGatheredEntry.h"
#include "SpaceView/VKLFileProgressObserver.h"
#include "SpaceView/VKLInPlaceRename.h"
#include "SpaceView/VKLSpaceIconsModel.h"
#include "SpaceView/VKLSpaceListDrop.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "UI/Basic/VKLAutoTextBox.h"
#include "UI/Basic/VKLAutoTextView.h"
#include "UI/SpaceView/VKLEmptyViewText.h"
#include "UI/SpaceView/VKLRenamedRowKeeper.h"
#include "UI/SpaceView/VKLSpaceIconsCollectionView.h"
#include "UI/SpaceView/VKLSpaceIconsItemDelegate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHideEvent>
#include <QItemSelection>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

VKLSpaceIconsView::VKLSpaceIconsView(QWidget* parent)
    : VKLSpaceView(parent)
    , m_model(std::make_unique<VKLSpaceIconsModel>())
{
    // The view itself takes no focus; the grid inside it holds the keyboard.
    setFocusPolicy(Qt::NoFocus);
    // Drops and plain actions end in the content view's own commands.
    dropHandler = [this](const VKLDraggingInfo& info, const std::vector<VKLFileEntryPtr>& dragged,
                         const VKLFileEntryPtr& target) {
        return VKLSpaceView::performDrop(info, dragged, target);
    };
    actionHandler = [this](VKLActionType action) { performAction(action); };
    m_collection = new VKLSpaceIconsCollectionView(this);
    m_itemDelegate = new VKLSpaceIconsItemDelegate(m_collection);
    m_collection->setItemDelegate(m_itemDelegate);
    m_collection->setModel(m_model.get());
    // The folders whose numbers of items are shown are followed for them.
    m_model->folderCountsRead = [this] { folderLoaded(); };
    new VKLEmptyViewText(*m_collection, [this] { return VKLEmptyViewText::forFolder(root()); });
    setContentControl(m_collection);
    m_renamedItem = new VKLRenamedRowKeeper(
        *m_collection, [this](const VKLFileEntry& entry) { return m_model->indexOf(entry); });

    connect(m_collection->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // selectEntries() is writing the stored selection into the grid, so reading it back now
        // would overwrite the source with a half-made copy.
        if (m_selecting)
            return;
        collectionSelectionChanged();
        refreshStatusBar();
    });
    m_collection->itemHeight = [this] {
        return VKLSpaceIconsModel::level(lod()).itemSize.height();
    };
    m_collection->selectFromNothing = [this](bool forward) {
        // An empty folder has no front or back to select, so the key is reported as unused.
        if (!root() || root()->children().empty())
            return false;
        setSelectedItems({forward ? root()->children().front() : root()->children().back()});
        return true;
    };
    m_collection->blankDoubleClicked = [this] {
        if (VKLConf::doubleClickBlankAction().value() != 1)
            return;
        // The constructor sets actionHandler, so the pane is asked directly only after someone has
        // cleared it.
        if (actionHandler)
            actionHandler(VKLActionType::GoEnclosingFolder);
        else if (delegate())
            delegate()->perform(VKLActionType::GoEnclosingFolder, nullptr);
    };
    m_collection->itemDoubleClicked = [this](const QModelIndex& i) { itemDoubleClicked(i); };
    m_collection->nameClicked = [this](const QModelIndex& i) { return nameClicked(i); };
    m_collection->dragDrop.trackDrags(*this, m_draggingItems);
    m_collection->dragDrop.dropTarget = [this](const QPoint& point, const QMimeData* data,
                                               Qt::DropActions actions, bool fromSelf,
                                               Qt::DropAction* proposed) {
        return dropTarget(point, data, actions, fromSelf, proposed);
    };
    m_collection->dragDrop.performDrop = [this](const QModelIndex& target, const QMimeData* data,
                                                Qt::DropAction action) {
        return drop(target, data, action);
    };
    VKLFileProgressObserver::observe(this,
                                     [this](const QString& target) { progressArrived(target); });
    // This needs the model, the delegate and the grid, so it comes after all three are in place.
    applyLevel();
}

VKLSpaceIconsView::~VKLSpaceIconsView()
{
    // The model is a member and goes before the grid, a child widget that QWidget deletes later.
    // Detaching it first keeps the grid from working on a model that is being destroyed.
    m_collection->setModel(nullptr);
}

void VKLSpaceIconsView::setupCollection(VKLSpaceViewDelegate* pane)
{
    connectPane(pane, m_collection->paneKeyHandler, m_collection->focused);
}

// Hands the level to the delegate, the model and the grid in one go, because the painted cell, the
// image size and the grid spacing must agree. As reloadEntries() calls it each time, changed font
// size and brief info settings take effect with the next reload.
void VKLSpaceIconsView::applyLevel()
{
    const auto& level = VKLSpaceIconsModel::level(lod());
    m_itemDelegate->setLevel(lod());
    m_itemDelegate->setFontSize(VKLConf::filenameFontsize().value());
    m_model->setIconSize(level.iconSize);
    m_model->setShowsBriefInfo(VKLConf::showItemBriefInfo().value());
    m_collection->setGridSize(level.itemSize.toSize());
    m_collection->setIconSize(QSize(int(level.iconSize), int(level.iconSize)));
}

void VKLSpaceIconsView::setLod(int lod)
{
    // The level is clamped before it is stored, so lod() suits the level tables. The grid changes
    // in the reload, which an open editor puts off.
    VKLSpaceView::setLod(VKLSpaceIconsModel::clampedLevel(lod));
    reloadEntries();
}

void VKLSpaceIconsView::setRoot(const VKLFileEntryPtr& entry, bool reload)
{
    VKLSpaceView::setRoot(entry, reload);
    // Setting the same folder again keeps the model's root and any kept renamed row, and only asks
    // for a reload. For a new folder the kept row is released first, as it belongs to the old one.
    if (root() != m_model->root()) {
        m_renamedItem->release();
        m_model->setRoot(root());
    }
    reloadUnlessBusy();
}

void VKLSpaceIconsView::progressArrived(const QString& path)
{
    if (!root())
        return;
    if (const VKLFileEntryPtr entry = root()->childForPath(path))
        m_model->refreshEntries({entry});
}

void VKLSpaceIconsView::rootReleased()
{
    m_renamedItem->release();
    m_model->setRoot(nullptr);
}

void VKLSpaceIconsView::reloadEntries()
{
    // Items moving under an open editor would leave it over another name, and the grid taking
    // the keyboard back would end the rename with half a name: the reload waits for its end.
    if (m_editor) {
        dirtyData = true;
        return;
    }
    // The order matters: applyLevel() sets the sizes, syncAll() brings the items up to date, and
    // only then can selectEntries() at the end find their indexes.
    VKLSpaceView::reloadEntries();
    applyLevel();
    m_model->syncAll();
    // The grid keeps the keyboard the view had; a reload (a folder listed, the zoom changed)
    // never takes it from where the user is typing: the location field, a filter, another pane.
    if (const QWidget* focus = QApplication::focusWidget();
        window() && isVisible() && focus && (focus == this || isAncestorOf(focus)))
        m_collection->setFocus(Qt::OtherFocusReason);
    selectEntries(true);
}

// Items come and go as ranges, so the selection and the scroll stay; items moving under an
// open editor would leave it over another name, so they wait for the rename's end.
void VKLSpaceIconsView::treeReread()
{
    if (m_editor) {
        dirtyData = true;
        return;
    }
    keepSelectionInTree();
    m_model->syncAll();
    refreshStatusBar();
}

// Stores only those entries that belong to the shown folder, then draws them. Without a folder the
// selection becomes empty.
void VKLSpaceIconsView::setSelectedItems(const std::vector<VKLFileEntryPtr>& entries)
{
    std::vector<VKLFileEntryPtr> kept;
    if (const VKLFileEntryPtr folder = root()) {
        // The children of a gathered place (a tag, the Trash) lie in folders of their own.
        const bool gathered = dynamic_cast<VKLGatheredEntry*>(folder.get()) != nullptr;
        for (const VKLFileEntryPtr& entry : entries) {
            if (!entry)
                continue;
            // In the folder /a, an entry /a/b/c is dropped because its parent is /a/b.
            if (!gathered && VKLFileEntry::parentFolderOf(entry->path()) != folder->path())
                continue;
            // This looks up the name alone; selectEntries() later checks that the model holds this
            // very entry.
            if (folder->childMap().contains(entry->name))
                kept.push_back(entry);
        }
    }
    storedSelection() = std::move(kept);
    selectEntries(true);
}

void VKLSpaceIconsView::selectEntries(bool scroll)
{
    VKLSpaceView::selectEntries(scroll);
    QItemSelection selection;
    QModelIndex last;
    for (const VKLFileEntryPtr& entry : storedSelection()) {
        const QModelIndex index = m_model->indexOf(*entry);
        // The model may hold another object for the same item. Such an entry is not drawn as
        // selected, though it stays in the stored selection.
        if (!index.isValid() || m_model->entryAt(index) != entry)
            continue;
        selection.select(index, index);
        last = index;
    }
    // Both select() and setAnchor() can signal a change; the flag keeps that from replacing the
    // stored selection with just the items found here.
    m_selecting = true;
    // An empty selection still goes through, as this is what clears the grid.
    m_collection->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (last.isValid()) {
        // The anchor moves with the selection: a Shift-arrow then extends from what is drawn.
        m_collection->setAnchor(last);
        if (scroll)
            m_collection->scrollTo(last, QAbstractItemView::PositionAtCenter);
    }
    // The signal handler was held off, so the status bar is refreshed by hand.
    m_selecting = false;
    refreshStatusBar();
}

// Replaces the stored selection with what the grid shows and announces it. The caller must not be
// inside selectEntries().
void VKLSpaceIconsView::collectionSelectionChanged()
{
    std::vector<VKLFileEntryPtr> entries;
    QModelIndexList rows = m_collection->selectionModel()->selectedIndexes();
    // Indexes come in the order of selecting; sorting puts the entries in the order of the rows.
    // Clicking row 5 and then row 2 stores 2 before 5.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& index : std::as_const(rows)) {
        if (VKLFileEntryPtr entry = m_model->entryAt(index))
            entries.push_back(std::move(entry));
    }
    storedSelection() = std::move(entries);
    announceSelectionChange();
}

bool VKLSpaceIconsView::reveal(const VKLFileEntryPtr& entry)
{
    if (!entry)
        return false;
    // The entry is the folder already shown, so there is nothing to open.
    if (root() && root()->matchesPath(entry->path()))
        return true;
    // Any other folder becomes the pane's folder.
    if (delegate())
        delegate()->open({entry});
    return true;
}

void VKLSpaceIconsView::focus()
{
    makeTableFirstResponder();
}

void VKLSpaceIconsView::makeTableFirstResponder()
{
    if (window())
        m_collection->setFocus(Qt::OtherFocusReason);
}

void VKLSpaceIconsView::settingsShowItemBriefInfoChanged()
{
    reloadUnlessBusy();
}

void VKLSpaceIconsView::forwardKeyEvent(const platform::KeyEvent& event, bool keyDown)
{
    m_collection->forwardKey(event, keyDown);
}

VKLFileEntryPtr VKLSpaceIconsView::entryAtPoint(const QPoint& windowPosition) const
{
    // The grid works in coordinates of its viewport. A point in the empty part of a cell gives an
    // invalid index, since indexAt() counts only the image and texts.
    const QPoint local = m_collection->viewport()->mapFrom(window(), windowPosition);
    return m_model->entryAt(m_collection->indexAt(local));
}

QRect VKLSpaceIconsView::rowRect(const VKLFileEntryPtr& entry) const
{
    const QModelIndex index = entry ? m_model->indexOf(*entry) : QModelIndex();
    if (!index.isValid())
        return {};
    const QRect cell = m_collection->visualRect(index);
    // visualRect() is relative to the viewport, so the corner is moved into this view's
    // coordinates; the size stays the same. An entry without an item gives an empty rectangle.
    return QRect(m_collection->viewport()->mapTo(this, cell.topLeft()), cell.size());
}

// --- Opening and renaming
// -------------------------------------------------------------------------

void VKLSpaceIconsView::itemDoubleClicked(const QModelIndex& index)
{
    const VKLFileEntryPtr entry = m_model->entryAt(index);
    if (!entry || !delegate())
        return;
    // With three items selected, a double click on one of them opens all three; on an item outside
    // the selection it opens that one alone.
    const auto selected = selectedItems();
    if (std::find(selected.begin(), selected.end(), entry) != selected.end())
        delegate()->open(selected);
    else
        delegate()->open({entry});
}

bool VKLSpaceIconsView::nameClicked(const QModelIndex& index)
{
    const VKLFileEntryPtr entry = m_model->entryAt(index);
    const auto selected = selectedItems();
    // The click was a while ago, so the conditions are checked now. Paths are compared rather than
    // pointers, so an entry object read anew for the same file still counts.
    if (!entry || !canTriggerEditname || m_editor || selected.size() != 1 ||
        selected.front()->path() != entry->path())
        return false;
    // A rename opened by a click holds nothing back.
    openEditor(entry, false);
    return true;
}

void VKLSpaceIconsView::beginRename(const VKLFileEntryPtr& entry)
{
    const QModelIndex index = entry && root() ? m_model->indexOf(*entry) : QModelIndex();
    if (!index.isValid())
        return;
    // Scrolling comes first because placeEditor() positions the box by where the item is at that
    // moment.
    m_collection->scrollTo(index);
    // closeEditor() takes this flag back, which it knows to do from the true passed to
    // openEditor().
    setEditingFilename(true);
    openEditor(entry, true);
}

void VKLSpaceIconsView::openEditor(const VKLFileEntryPtr& entry, bool holdsReloads)
{
    // One editor at a time: a rename still open is given up without committing its text.
    if (m_editor)
        closeEditor(false);
    const auto& level = VKLSpaceIconsModel::level(lod());
    m_editingEntry = entry;
    // The name as it was at the start is kept so that the commit can set it against the typed one.
    m_openedText = entry->localName();
    m_editorHoldsReloads = holdsReloads;
    // As a child of the viewport the box shares the coordinates of visualRect(), so placeEditor()
    // needs no mapping.
    m_editor = new VKLAutoTextBox(m_collection->viewport());
    m_editor->setFilename(true);
    m_editor->setMaxWidth(level.itemSize.width());
    m_editor->setMaxHeight(45);
    m_editor->textView()->setFont(m_itemDelegate->nameFont(font()));
    m_editor->textView()->setAutoTextDelegate(this);
    // The filter sees the text view lose the focus, which ends the rename in eventFilter().
    m_editor->textView()->installEventFilter(this);
    m_editor->beginEditing(m_openedText);
    // The box is no layout's: it takes the size its text asks for itself, as the user types.
    connect(m_editor->textView()->document(), &QTextDocument::contentsChanged, m_editor,
            [this] { placeEditor(); });
    // The text was set before the connection was made, so the first placing is done by hand.
    placeEditor();
    m_itemDelegate->setEditingEntry(entry.get());
    m_editor->show();
    m_editor->textView()->setFocus(Qt::OtherFocusReason);
    m_collection->viewport()->update();
}

// Centres the box under the icon, its top where the painted name starts: around a centre of 150, a
// box 80 wide starts at 110. If the entry has no item any more, the box stays where it is.
void VKLSpaceIconsView::placeEditor()
{
    if (!m_editor || !m_editingEntry)
        return;
    const QModelIndex index = m_model->indexOf(*m_editingEntry);
    if (!index.isValid())
        return;
    const auto geometry = VKLSpaceIconsItemDelegate::geometry(m_collection->visualRect(index),
                                                              VKLSpaceIconsModel::level(lod()));
    m_editor->resize(m_editor->sizeHint());
    m_editor->move(int(geometry.nameTopCentre.x() - m_editor->width() / 2.0),
                   int(geometry.nameTopCentre.y()));
}

bool VKLSpaceIconsView::eventFilter(QObject* watched, QEvent* event)
{
    // closeEditor() moves the focus itself; m_closingEditor keeps that from asking for a second
    // close.
    if (m_editor && watched == m_editor->textView() && event->type() == QEvent::FocusOut &&
        !m_closingEditor) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The window going to the background cancels; a click elsewhere commits.
        if (reason == Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] { closeEditor(false); });
        else if (reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] { closeEditor(true); });
    }
    return VKLSpaceView::eventFilter(watched, event);
}

void VKLSpaceIconsView::finishRename()
{
    closeEditor(true);
}

// A rename open when the view goes (its window closing, also at quit or log-out) ends with the
// typed name, as in the list: the window's going is no cancel.
void VKLSpaceIconsView::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, as when the window is minimized, and leaves
    // the editor open.
    if (!event->spontaneous())
        finishRename();
    VKLSpaceView::hideEvent(event);
}

void VKLSpaceIconsView::renameEditorText()
{
    closeEditor(true);
}

void VKLSpaceIconsView::renameEditorCancel()
{
    closeEditor(false);
}

// Ends the rename, with the typed name if commit is true. It may be called at any time: without an
// editor, or while already closing, it does nothing.
void VKLSpaceIconsView::closeEditor(bool commit)
{
    if (!m_editor || m_closingEditor)
        return;
    m_closingEditor = true;
    // The text and the entry are taken out before the editor goes, since the commit below needs
    // both.
    const QString text = m_editor->textView()->toPlainText();
    const VKLFileEntryPtr entry = std::exchange(m_editingEntry, nullptr);
    m_itemDelegate->setEditingEntry(nullptr);
    // The focus goes back to the grid before the editor hides: a hidden focus widget hands it
    // to the next widget of the window, another pane, which would become the active one.
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == m_editor || m_editor->isAncestorOf(focused)))
        m_collection->setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    // The call can come from the editor's own text view, so the box is deleted later rather than
    // under its caller.
    m_editor->deleteLater();
    // From here on the view counts as having no editor, so a reload or sync set off by the commit
    // goes through instead of being put off.
    m_editor = nullptr;
    m_closingEditor = false;
    // On a cancel the condition stops at commit and the file is left alone.
    const bool renamed = commit && VKLInPlaceRename::commit(entry, m_openedText, text) ==
                                       VKLInPlaceRename::Outcome::renamed;
    // The new name can change the item's place in the folder, so a reload follows.
    if (renamed && entry->parent())
        dirtyData = true;
    // The row is kept before the reload below, which may move the item.
    if (renamed)
        m_renamedItem->keep(entry);
    // Only a rename from beginRename() set the flag; it is dropped before the reload is asked for.
    if (m_editorHoldsReloads)
        setEditingFilename(false);
    // This also catches up on whatever was held back while the editor was open. Without a reload,
    // a repaint brings back the name the delegate had left out.
    if (dirtyData)
        reloadUnlessBusy();
    else
        m_collection->viewport()->update();
}

// --- Tree changes
// ---------------------------------------------------------------------------------

void VKLSpaceIconsView::syncRoot(const VKLFileEntryPtr& parent)
{
    // Items moving under an open editor would leave it over another name: even a rename opened
    // by a click waits for its end.
    if (m_editor)
        dirtyData = true;
    else if (parent && parent == root())
        m_model->syncFolder(*parent);
    refreshStatusBar();
}

void VKLSpaceIconsView::refreshEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    for (const VKLFileEntryPtr& entry : entries) {
        // Only direct children of the shown folder are refreshed; others are passed over.
        if (!entry || entry->parent() != root())
            continue;
        // The entry being renamed waits for the editor to close while the others are refreshed
        // now. A rename opened by a click does not set the flag itself and so holds nothing back
        // here.
        if (editingFilename() && m_editor && m_editingEntry == entry) {
            dirtyData = true;
            continue;
        }
        m_model->refreshEntries({entry});
    }
}

void VKLSpaceIconsView::insertEntries(const std::vector<int>&, const VKLFileEntryPtr& parent)
{
    // The positions are not used: the model syncs the whole folder.
    syncRoot(parent);
}

void VKLSpaceIconsView::insertNewEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    // The first entry's parent stands for all of them, so the entries must come from one folder.
    if (!entries.empty() && entries.front())
        syncRoot(entries.front()->parent());
}

void VKLSpaceIconsView::removeEntries(const std::vector<int>&, const VKLFileEntryPtr& parent)
{
    syncRoot(parent);
    // The stored selection is read back from the grid on the next turn of the event loop, which
    // drops the removed entries from it.
    QTimer::singleShot(0, this, [this] { collectionSelectionChanged(); });
}

void VKLSpaceIconsView::applyRemovals(const VKLFileEntryRemovals& removals)
{
    for (const VKLFileEntryRemoval& removal : removals.entries)
        syncRoot(removal.parent);
    // One read-back is enough for all removals, however many folders they touched.
    QTimer::singleShot(0, this, [this] { collectionSelectionChanged(); });
}

void VKLSpaceIconsView::refreshFolderInfo(const QString& path)
{
    // The folder's information shows only in the brief line, so without it nothing needs
    // redrawing.
    if (!VKLConf::showItemBriefInfo().value() || !root())
        return;
    if (const VKLFileEntryPtr child = root()->childForPath(path))
        refreshEntries({child});
}

// --- Drops
// ----------------------------------------------------------------------------------------

std::optional<QModelIndex> VKLSpaceIconsView::dropTarget(const QPoint& point, const QMimeData* data,
                                                         Qt::DropActions actions, bool fromSelf,
                                                         Qt::DropAction* proposed) const
{
    const VKLDraggingInfo info{data, actions};
    // The reference below needs an empty list that outlives the expression, for drags from
    // elsewhere.
    static const std::vector<VKLFileEntryPtr> none;
    const std::vector<VKLFileEntryPtr>& own = fromSelf ? m_draggingItems : none;
    // Empty space, including the margins of a cell, gives no item, and the drop is then judged for
    // the view's own folder.
    VKLFileEntryPtr item = m_model->entryAt(m_collection->indexAt(point));
    // An item that is no folder takes the drop into the view's folder.
    if (item && !item->isEffectiveFolder())
        item.reset();
    const VKLFileEntryPtr target = VKLSpaceListDrop::target(item, root(), own, info);
    // No value means the drop is refused, whereas an invalid index, returned below, means the
    // view's own folder.
    if (!target)
        return std::nullopt;
    *proposed = dropActionFor(info, target->path());
    return target == root() ? QModelIndex() : m_model->indexOf(*target);
}

bool VKLSpaceIconsView::drop(const QModelIndex& target, const QMimeData* data,
                             Qt::DropAction action)
{
    // Reads the index as dropTarget() wrote it: an invalid one stands for the shown folder.
    const VKLFileEntryPtr folder = target.isValid() ? m_model->entryAt(target) : root();
    if (!folder || !dropHandler)
        return false;
    const VKLDraggingInfo info{data, Qt::DropActions(action)};
    const bool taken = dropHandler(info, m_draggingItems, folder);
    // The drag is over whether or not the drop was taken, so its items are forgotten either way.
    m_draggingItems.clear();
    // This redraws a subfolder that took the drop. The shown folder itself is passed over, as it
    // is not its own child.
    refreshEntries({folder});
    return taken;
}
