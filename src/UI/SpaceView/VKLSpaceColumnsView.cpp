#include "VKLSpaceColumnsView.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Model/VKLEntryLoader.h"
#include "Model/VKLGatheredEntry.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLColumnChain.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "SpaceView/VKLInPlaceRename.h"
#include "SpaceView/VKLNameFilter.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "UI/Basic/SplitViewExtension.h"
#include "UI/Basic/VKLKeyEventAdapter.h"
#include "UI/SpaceView/VKLRowNameFilter.h"
#include "VKLFilePreviewView.h"
#include "VKLSpaceColumnsEntryPreviewView.h"
#include "VKLSpaceColumnsEntryTableView.h"
#include "VKLSpaceColumnsTableView.h"

#include <QApplication>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using Chain = VKLColumnChain;

namespace {

// The Qt key of a neutral key code, for keys handed on to a column's list.
int qtKeyOf(quint16 keyCode)
{
    using namespace platform::KeyCode;
    static const QHash<quint16, int> keys = {
        {LeftArrow, Qt::Key_Left}, {RightArrow, Qt::Key_Right}, {DownArrow, Qt::Key_Down},
        {UpArrow, Qt::Key_Up},     {Return, Qt::Key_Return},    {Home, Qt::Key_Home},
        {End, Qt::Key_End},        {PageUp, Qt::Key_PageUp},    {PageDown, Qt::Key_PageDown},
    };
    return keys.value(keyCode, Qt::Key_unknown);
}

Qt::KeyboardModifiers qtModifiersOf(const platform::KeyEvent& event)
{
    using namespace platform::ModifierFlag;
    Qt::KeyboardModifiers modifiers;
    if (event.holds(Shift))
        modifiers |= Qt::ShiftModifier;
    if (event.holds(Command))
        modifiers |= Qt::ControlModifier;
    if (event.holds(Option))
        modifiers |= Qt::AltModifier;
    if (event.holds(Control))
        modifiers |= Qt::MetaModifier;
    return modifiers;
}

} // namespace

VKLSpaceColumnsView::VKLSpaceColumnsView(QWidget* parent)
    : VKLSpaceView(parent)
    , m_loader(std::make_unique<VKLEntryLoader>(QStringLiteral("tarnix.columns.loader")))
    , m_scrollView(new QScrollArea(this))
    , m_splitView(new VKLSplitView(Qt::Horizontal))
    , m_bottomView(new QWidget(this))
    , m_bottomLabel(new QLabel(m_bottomView))
    , m_preview(new VKLSpaceColumnsEntryPreviewView(m_splitView))
{
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFixedHeight(1);

    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setWidget(m_splitView);
    m_scrollView->viewport()->installEventFilter(this);

    m_splitView->setDelegate(this);
    m_splitView->setChildrenCollapsible(false);
    m_splitView->setHandleWidth(1);
    m_splitView->addWidget(m_preview);
    connect(m_splitView, &QSplitter::splitterMoved, this,
            [this](int position, int handle) { splitterMoved(position, handle); });
    m_preview->setSidewaysWheel([this](QWheelEvent* event) { scrollSideways(event); });

    QFont small = m_bottomLabel->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    m_bottomLabel->setFont(small);
    m_bottomLabel->setAlignment(Qt::AlignCenter);
    auto* bottomLayout = new QVBoxLayout(m_bottomView);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(m_bottomLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(separator);
    layout->addWidget(m_scrollView, 1);
    layout->addWidget(m_bottomView);
    setBottomStatusVisible(false);
}

VKLSpaceColumnsView::~VKLSpaceColumnsView() = default;

QString VKLSpaceColumnsView::bottomText() const
{
    return m_bottomLabel->text();
}

// --- Columns -------------------------------------------------------------------------------

VKLSpaceColumnsEntryTableView* VKLSpaceColumnsView::addColumn(const VKLFileEntryPtr& folder)
{
    auto* column = new VKLSpaceColumnsEntryTableView(*this, *m_loader);
    m_splitView->insertWidget(int(m_columns.size()), column);
    m_columns.push_back(column);
    m_widths.push_back(newColumnWidth);
    column->setup(folder, this, delegate());
    return column;
}

// A column may be the one whose report runs now: it goes once that report has returned.
void VKLSpaceColumnsView::removeColumnsFrom(std::size_t index)
{
    while (m_columns.size() > index) {
        VKLSpaceColumnsEntryTableView* column = m_columns.back();
        m_columns.pop_back();
        m_widths.pop_back();
        // The browser keeps the keyboard: a column hidden with it would hand it to the next
        // widget of the window, another pane's view, which would make its pane the active one.
        if (column->isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
        column->retire();
    }
}

void VKLSpaceColumnsView::placePreview()
{
    m_splitView->addWidget(m_preview); // moves it to the end when it is there already
}

VKLSpaceColumnsEntryTableView* VKLSpaceColumnsView::activeColumn() const
{
    for (auto column = m_columns.rbegin(); column != m_columns.rend(); ++column)
        if (!(*column)->selectedRows().empty())
            return *column;
    return nullptr;
}

VKLSpaceColumnsEntryTableView*
VKLSpaceColumnsView::columnListing(const VKLFileEntryPtr& folder) const
{
    for (VKLSpaceColumnsEntryTableView* column : m_columns)
        if (column->entry() == folder)
            return column;
    return nullptr;
}

VKLSpaceColumnsEntryTableView* VKLSpaceColumnsView::columnOf(const VKLFileEntryPtr& entry) const
{
    return entry ? columnListing(entry->parent()) : nullptr;
}

void VKLSpaceColumnsView::updateColumns(bool scroll)
{
    const QScopedValueRollback<bool> updating(m_updatingSelections, true);
    announceSelectionChange();
    const std::vector<VKLFileEntryPtr> selection = selectedItems();
    const Chain::Layout layout = Chain::layout(root(), selection);
    for (std::size_t i = 0; i < layout.folders.size(); ++i) {
        const VKLFileEntryPtr& folder = layout.folders[i];
        VKLSpaceColumnsEntryTableView* column = nullptr;
        if (i < m_columns.size()) {
            column = m_columns[i];
            if (!column->entry() || column->entry()->path() != folder->path())
                column->setup(folder, this, delegate());
        } else {
            column = addColumn(folder);
        }
        const std::vector<VKLFileEntryPtr> selected = Chain::columnSelection(layout, selection, i);
        if (selected.empty())
            column->deselectAll();
        else
            column->select(selected);
    }
    removeColumnsFrom(layout.folders.size());
    applyNameFilter();
    const bool focused = hasFocus() || isAncestorOf(QApplication::focusWidget());
    if (focused)
        focus();
    if (m_preview->preview().entry() != layout.preview)
        m_preview->preview().setEntry(layout.preview);
    placePreview();
    layoutColumns();
    if (delegate())
        delegate()->showPathEntry(displayedFolder());
    if (scroll) {
        const bool previewing = layout.preview != nullptr;
        QTimer::singleShot(0, this, [this, previewing] {
            if (previewing)
                m_scrollView->ensureWidgetVisible(m_preview, 0, 0);
            else
                scrollToActiveColumn();
        });
    }
}

void VKLSpaceColumnsView::followSelection(const std::vector<VKLFileEntryPtr>& selection)
{
    storedSelection() = shownOnly(selection);
    updateColumns(true);
    refreshStatusBar();
}

void VKLSpaceColumnsView::refreshPreviewIfShowing(const VKLFileEntryPtr& entry)
{
    const VKLFileEntryPtr shown = m_preview->preview().entry();
    if (!shown || !shown->matchesPath(entry->path()))
        return;
    m_preview->preview().setEntry(shown);
    updateColumns(true);
}

// --- Widths and scrolling ------------------------------------------------------------------

void VKLSpaceColumnsView::layoutColumns()
{
    std::vector<double> widths(m_widths.begin(), m_widths.end());
    const double viewWidth = m_scrollView->viewport()->width();
    const int strip = int(Chain::stripWidth(viewWidth, widths));
    const int handles = m_splitView->handleWidth() * int(m_columns.size());
    m_splitView->setFixedSize(strip + handles, m_scrollView->viewport()->height());
    applyWidths();
}

void VKLSpaceColumnsView::applyWidths()
{
    const QScopedValueRollback<bool> applying(m_applyingWidths, true);
    std::vector<double> widths(m_widths.begin(), m_widths.end());
    QList<int> sizes(m_widths.begin(), m_widths.end());
    sizes << int(Chain::previewWidth(m_scrollView->viewport()->width(), widths));
    m_splitView->setSizes(sizes);
}

// A dragged divider sizes the column to its left; the preview takes up the difference.
void VKLSpaceColumnsView::splitterMoved(int, int handle)
{
    if (m_applyingWidths || handle < 1 || std::size_t(handle) > m_columns.size())
        return;
    const QList<int> sizes = m_splitView->sizes();
    m_widths[std::size_t(handle - 1)] = std::max(int(Chain::minColumnWidth), sizes.at(handle - 1));
    layoutColumns();
}

void VKLSpaceColumnsView::resizeEvent(QResizeEvent* event)
{
    VKLSpaceView::resizeEvent(event);
    layoutColumns();
}

// The strip is as tall as the visible area, which changes also when the status bar comes or
// goes.
bool VKLSpaceColumnsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollView->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    return VKLSpaceView::eventFilter(watched, event);
}

void VKLSpaceColumnsView::scrollToActiveColumn()
{
    // Without a selection the last column is the active one (the root's alone after Escape).
    VKLSpaceColumnsEntryTableView* active = activeColumn();
    if (!active && !m_columns.empty())
        active = m_columns.back();
    if (!active)
        return;
    QRect area = active->geometry();
    const auto found = std::find(m_columns.begin(), m_columns.end(), active);
    if (found + 1 != m_columns.end())
        area |= (*(found + 1))->geometry();
    m_scrollView->ensureVisible(area.center().x(), area.center().y(), area.width() / 2, 0);
}

void VKLSpaceColumnsView::scrollSideways(QWheelEvent* event)
{
    QScrollBar* bar = m_scrollView->horizontalScrollBar();
    const int delta = event->pixelDelta().isNull()
                          ? event->angleDelta().x() * bar->singleStep() / 40
                          : event->pixelDelta().x();
    bar->setValue(bar->value() - delta);
}

VKLSpaceColumnsEntryTableView* VKLSpaceColumnsView::entryTable(const QPoint& windowPosition) const
{
    QWidget* top = window();
    const QPoint inViewport = m_scrollView->viewport()->mapFrom(top, windowPosition);
    if (!m_scrollView->viewport()->rect().contains(inViewport))
        return nullptr;
    for (VKLSpaceColumnsEntryTableView* column : m_columns)
        if (column->rect().contains(column->mapFrom(top, windowPosition)))
            return column;
    return nullptr;
}

void VKLSpaceColumnsView::autoSizeColumn(int divider)
{
    if (divider < 0 || std::size_t(divider) >= m_columns.size())
        return;
    const double widest = m_columns[std::size_t(divider)]->fittingWidth();
    m_widths[std::size_t(divider)] = int(std::ceil(Chain::fittedColumnWidth({widest})));
    layoutColumns();
}

void VKLSpaceColumnsView::splitViewDoubleClicked(VKLSplitView& splitView, const QMouseEvent& event)
{
    autoSizeColumn(dividerIndex(splitView, event));
}

// --- Content view slots --------------------------------------------------------------------

VKLFileEntryPtr VKLSpaceColumnsView::displayedFolder() const
{
    std::vector<Chain::Column> columns;
    for (VKLSpaceColumnsEntryTableView* column : m_columns)
        columns.push_back({column->entry(), column->selectedEntries()});
    return Chain::displayedFolder(root(), columns);
}

void VKLSpaceColumnsView::setSelectedItems(const std::vector<VKLFileEntryPtr>& entries)
{
    followSelection(Chain::commonParent(entries));
}

bool VKLSpaceColumnsView::reveal(const VKLFileEntryPtr& entry)
{
    if (!entry || (root() && entry->matchesPath(root()->path())))
        return true;
    followSelection({entry});
    return true;
}

void VKLSpaceColumnsView::focus()
{
    if (VKLSpaceColumnsEntryTableView* column = activeColumn())
        column->focusTable();
    else if (!m_columns.empty())
        m_columns.back()->focusTable();
}

void VKLSpaceColumnsView::setRoot(const VKLFileEntryPtr& entry, bool reload)
{
    if (entry != root())
        m_restoring.reset();
    VKLSpaceContent::setRoot(entry, reload);
    removeColumnsFrom(0);
    if (root())
        addColumn(root());
    if (hasFocus())
        focus();
    applyNameFilter();
    m_preview->preview().setEntry(nullptr);
    placePreview();
    layoutColumns();
    setBottomStatusVisible(VKLConf::spaceBottomStatusbarVisible().value());
}

void VKLSpaceColumnsView::rootReleased()
{
    m_restoring.reset();
    removeColumnsFrom(0);
    m_preview->preview().setEntry(nullptr);
    placePreview();
    layoutColumns();
}

void VKLSpaceColumnsView::beginRename(const VKLFileEntryPtr& entry)
{
    if (!entry)
        return;
    const QString path = entry->path();
    const QString folder =
        path == u"/" || parentPath(path) == path ? QStringLiteral("/") : parentPath(path);
    for (VKLSpaceColumnsEntryTableView* column : m_columns) {
        if (column->entry() && isSamePath(column->entry()->path(), folder)) {
            // The field opens where the user sees it.
            m_scrollView->ensureWidgetVisible(column, 0, 0);
            column->beginEditing(entry);
            return;
        }
    }
}

void VKLSpaceColumnsView::makeTableFirstResponder()
{
    if (!m_columns.empty())
        m_columns.back()->focusTable();
}

std::optional<QStringList> VKLSpaceColumnsView::restorablePaths() const
{
    if (m_restoring)
        return QStringList{*m_restoring};
    return Chain::restorablePaths(selectedItems());
}

void VKLSpaceColumnsView::setRestorablePaths(const std::optional<QStringList>& paths)
{
    m_restoring.reset();
    if (!root() || !paths || paths->isEmpty() || root()->matchesPath(paths->first()))
        return;
    m_restoring = paths->first();
    restoreStep(root(), *m_restoring);
}

// The saved path is the selection's own path: the item, or the folder on its way, is the child
// of that very name. A link whose target is (or holds) the path stands in only when no child
// is, as it does for a path saved through a link that has since been replaced by its target.
VKLFileEntryPtr VKLSpaceColumnsView::savedChild(const std::vector<VKLFileEntryPtr>& children,
                                                const QString& path)
{
    for (const VKLFileEntryPtr& child : children)
        if (isSamePath(child->path(), path))
            return child;
    const auto byLink = std::find_if(children.begin(), children.end(), [&path](const auto& child) {
        return child->matchesPath(path);
    });
    if (byLink == children.end() || savedFolder(children, path))
        return nullptr;
    return *byLink;
}

VKLFileEntryPtr VKLSpaceColumnsView::savedFolder(const std::vector<VKLFileEntryPtr>& children,
                                                 const QString& path)
{
    for (const VKLFileEntryPtr& child : children)
        if (child->isEffectiveFolder() && isInDirectory(path, child->path(), true))
            return child;
    for (const VKLFileEntryPtr& child : children)
        if (child->isEffectiveFolder() && child->containsPath(path, true))
            return child;
    return nullptr;
}

// The root may still be listing when a saved pane comes back: each level is read in turn on
// the view's worker, after the root's own listing, and the selection follows once the folder
// that holds it has its children. A new root or the user's own choice drops the walk.
void VKLSpaceColumnsView::restoreStep(const VKLFileEntryPtr& folder, const QString& path)
{
    QPointer<VKLSpaceColumnsView> self(this);
    const VKLFileEntryPtr shownRoot = root();
    loadChildrenInTurn(folder, [self, folder, path, shownRoot](bool loaded) {
        if (!self || self->root() != shownRoot || self->m_restoring != path)
            return;
        const std::vector<VKLFileEntryPtr> children =
            loaded ? folder->children() : std::vector<VKLFileEntryPtr>{};
        if (const VKLFileEntryPtr found = savedChild(children, path)) {
            self->m_restoring.reset();
            self->followSelection({found});
            return;
        }
        if (const VKLFileEntryPtr next = savedFolder(children, path))
            self->restoreStep(next, path);
        else
            self->m_restoring.reset();
    });
}

// Columns whose folder left the tree go; the rest show their rows anew.
void VKLSpaceColumnsView::reloadEntries()
{
    VKLSpaceContent::reloadEntries();
    if (!root())
        return;
    keepListedColumns(
        [](VKLSpaceColumnsEntryTableView& column) { column.reloadKeepingSelection(); });
    m_preview->preview().setEntry(Chain::previewEntry(selectedItems()));
    updateColumns(true);
}

// The rows change as ranges, so each column keeps the rows the user selected and the place
// scrolled to, and the strip stays where it was.
void VKLSpaceColumnsView::treeReread()
{
    keepSelectionInTree();
    if (!root())
        return;
    keepListedColumns([](VKLSpaceColumnsEntryTableView& column) { column.syncRows(); });
    updateColumns(false);
    refreshStatusBar();
}

void VKLSpaceColumnsView::keepListedColumns(
    const std::function<void(VKLSpaceColumnsEntryTableView&)>& keep)
{
    const bool tagRoot = dynamic_cast<VKLGatheredEntry*>(root().get()) != nullptr;
    std::vector<VKLSpaceColumnsEntryTableView*> kept;
    std::vector<int> keptWidths;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        VKLSpaceColumnsEntryTableView* column = m_columns[i];
        const VKLFileEntryPtr& folder = column->entry();
        const bool present =
            folder && (folder == root() || (tagRoot ? root()->childForPath(folder->path())
                                                    : root()->descendantForPath(folder->path())));
        if (present) {
            keep(*column);
            kept.push_back(column);
            keptWidths.push_back(m_widths[i]);
        } else {
            column->retire();
        }
    }
    m_columns = std::move(kept);
    m_widths = std::move(keptWidths);
}

void VKLSpaceColumnsView::selectEntries(bool scroll)
{
    updateColumns(scroll);
}

void VKLSpaceColumnsView::settingsCalculateAllSizesChanged()
{
    for (VKLSpaceColumnsEntryTableView* column : m_columns)
        column->model().refreshAll();
}

void VKLSpaceColumnsView::settingsSpaceViewColumnsExtraInfoTypeChanged()
{
    for (VKLSpaceColumnsEntryTableView* column : m_columns)
        column->model().refreshAll();
}

// A selected file pastes into its own folder, as the other views do, not into the root.
VKLFileEntryPtr VKLSpaceColumnsView::pasteTargetFolder() const
{
    return targetFolder();
}

VKLFileEntryPtr VKLSpaceColumnsView::currentFolder() const
{
    return Chain::currentFolder(root(), selectedItems());
}

void VKLSpaceColumnsView::deselectAll()
{
    makeTableFirstResponder();
    followSelection(Chain::climb(root(), selectedItems()));
}

void VKLSpaceColumnsView::moveToTrash(const std::vector<VKLFileEntryPtr>& entries)
{
    if (VKLSpaceColumnsEntryTableView* active = activeColumn()) {
        if (auto after = Chain::trashReselection(active->entry(), active->selectedRows()))
            selectionAfterOperation = std::move(after);
    }
    VKLSpaceContent::moveToTrash(entries);
}

void VKLSpaceColumnsView::deselect(const QString& path)
{
    storedSelection() = Chain::deselect(selectedItems(), path);
}

// The entries of one column go together: a Trash's filled-in attributes come in batches of
// thousands, each a few ranged changes rather than a search and a change per row.
void VKLSpaceColumnsView::refreshEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    std::vector<std::pair<VKLSpaceColumnsEntryTableView*, std::vector<VKLFileEntryPtr>>> byColumn;
    for (const VKLFileEntryPtr& entry : entries) {
        VKLSpaceColumnsEntryTableView* column = columnOf(entry);
        if (!column)
            continue;
        if (byColumn.empty() || byColumn.back().first != column)
            byColumn.emplace_back(column, std::vector<VKLFileEntryPtr>{});
        byColumn.back().second.push_back(entry);
    }
    const VKLFileEntryPtr previewed = m_preview->preview().entry();
    for (const auto& [column, listed] : byColumn) {
        for (const VKLFileEntryPtr& entry : column->refresh(listed)) {
            if (previewed && previewed->matchesPath(entry->path()))
                refreshPreviewIfShowing(entry);
        }
    }
}

void VKLSpaceColumnsView::insertEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent)
{
    VKLSpaceColumnsEntryTableView* column = columnListing(parent);
    if (!column || !parent)
        return;
    std::vector<VKLFileEntryPtr> entries;
    for (int row : rows)
        if (row >= 0 && std::size_t(row) < parent->children().size())
            entries.push_back(parent->children()[std::size_t(row)]);
    column->insertEntries(entries);
}

void VKLSpaceColumnsView::insertNewEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    if (entries.empty())
        return;
    if (VKLSpaceColumnsEntryTableView* column = columnOf(entries.front()))
        column->insertEntries(entries);
}

void VKLSpaceColumnsView::removeEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent)
{
    if (VKLSpaceColumnsEntryTableView* column = columnListing(parent))
        column->removeRows(rows);
}

void VKLSpaceColumnsView::applyRemovals(const VKLFileEntryRemovals& removals)
{
    for (const VKLFileEntryRemoval& removal : removals.entries) {
        if (VKLSpaceColumnsEntryTableView* column = columnListing(removal.parent))
            column->removeRows(std::vector<int>(removal.indexes.begin(), removal.indexes.end()));
    }
}

void VKLSpaceColumnsView::refreshFolderInfo(const QString& path)
{
    const int extra = VKLConf::columnExtraInfoType().value();
    if ((extra != 1 && extra != 2) || !root())
        return;
    const bool tagRoot = dynamic_cast<VKLGatheredEntry*>(root().get()) != nullptr;
    const VKLFileEntryPtr entry =
        tagRoot ? root()->childForPath(path) : root()->descendantForPath(path);
    if (!entry)
        return;
    VKLSpaceColumnsEntryTableView* column = columnOf(entry);
    if (column && column->refresh(entry))
        refreshPreviewIfShowing(entry);
}

bool VKLSpaceColumnsView::bottomStatusVisible() const
{
    return !m_bottomView->isHidden();
}

void VKLSpaceColumnsView::setBottomStatusVisible(bool visible)
{
    VKLSpaceContent::setBottomStatusVisible(visible);
    m_bottomView->setVisible(visible);
    m_bottomView->setFixedHeight(visible ? bottomBarHeight : 0);
    if (visible)
        refreshStatusBar();
}

// Each call shows the counts of the moment it runs, after the current event.
void VKLSpaceColumnsView::refreshStatusBar()
{
    if (!bottomStatusVisible())
        return; // a hidden bar asks nothing: its text needs the volume's free space
    QTimer::singleShot(0, this, [this] {
        // The counts of the folder the last column lists, not of the browser's root.
        if (m_columns.empty() || !m_columns.back()->entry())
            return;
        const VKLSpaceColumnsEntryTableView& last = *m_columns.back();
        // A folder still being listed, or one that could not be, is not an empty one: the bar
        // waits for the listing (which calls again) and leaves the reason to the column.
        const VKLFileEntry& folder = *last.entry();
        if ((!last.hasLoadAnswer() && !folder.expanded) ||
            (last.hasLoadAnswer() && folder.prepareError())) {
            m_bottomLabel->clear();
            return;
        }
        const auto* filter = last.tableView().findChild<VKLRowNameFilter*>();
        const qsizetype hidden = filter ? filter->hiddenCount() : 0;
        m_bottomLabel->setText(statusText(qsizetype(last.selectedEntries().size()),
                                          qsizetype(last.entry()->children().size()) - hidden));
    });
}

void VKLSpaceColumnsView::setNameFilter(const QString& text)
{
    if (text == m_nameFilterText)
        return;
    m_nameFilterText = text;
    applyNameFilter();
}

// Rows the filter hides in the last column are never selected, whoever asked (Select All, a
// range, a selection handed over from another view): the column's own report of what it dropped
// would come while it marks the selection and be lost.
std::vector<VKLFileEntryPtr>
VKLSpaceColumnsView::shownOnly(const std::vector<VKLFileEntryPtr>& selection) const
{
    if (m_nameFilterText.isEmpty() || m_columns.empty() || !m_columns.back()->entry())
        return selection;
    const VKLFileEntryPtr& filtered = m_columns.back()->entry();
    std::vector<VKLFileEntryPtr> shown;
    for (const VKLFileEntryPtr& entry : selection) {
        if (entry->parent() != filtered || VKLNameFilter::matches(entry->name, m_nameFilterText))
            shown.push_back(entry);
    }
    return shown;
}

void VKLSpaceColumnsView::applyNameFilter()
{
    for (VKLSpaceColumnsEntryTableView* column : m_columns) {
        const QString text = column == m_columns.back() ? m_nameFilterText : QString();
        QListView& table = column->tableView();
        auto* filter = table.findChild<VKLRowNameFilter*>(QString(), Qt::FindDirectChildrenOnly);
        if (!filter && text.isEmpty())
            continue;
        if (!filter) {
            filter = new VKLRowNameFilter(table);
            connect(filter, &VKLRowNameFilter::shownChanged, this,
                    &VKLSpaceColumnsView::refreshStatusBar);
        }
        filter->setText(text);
    }
}

void VKLSpaceColumnsView::forwardKeyEvent(const platform::KeyEvent& event, bool keyDown)
{
    VKLSpaceColumnsEntryTableView* active = activeColumn();
    if (!active)
        return;
    QKeyEvent key(keyDown ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(event.keyCode),
                  qtModifiersOf(event), event.characters, event.isRepeat);
    QCoreApplication::sendEvent(&active->tableView(), &key);
}

VKLFileEntryPtr VKLSpaceColumnsView::entryAtPoint(const QPoint& windowPosition) const
{
    VKLSpaceColumnsEntryTableView* column = entryTable(windowPosition);
    return column ? column->entryAt(windowPosition) : nullptr;
}

QRect VKLSpaceColumnsView::rowRect(const VKLFileEntryPtr& entry) const
{
    VKLSpaceColumnsEntryTableView* column = columnOf(entry);
    if (!column)
        return {};
    const QRect rect = column->rowRect(entry.get());
    return rect.isEmpty() ? QRect() : QRect(column->mapTo(this, rect.topLeft()), rect.size());
}

void VKLSpaceColumnsView::keyPressEvent(QKeyEvent* event)
{
    if (delegate() && delegate()->handleKeyDown(VKLKeyEventAdapter::keyEvent(*event)))
        return;
    VKLSpaceView::keyPressEvent(event);
}

// --- Reports of the columns ----------------------------------------------------------------

void VKLSpaceColumnsView::columnSelectionDidChange(VKLSpaceColumnsEntryTableView& column,
                                                   const std::vector<VKLFileEntryPtr>& entries)
{
    if (m_updatingSelections)
        return;
    m_restoring.reset();
    followSelection(entries.empty() ? Chain::afterColumnCleared(root(), column.entry())
                                    : Chain::commonParent(entries));
}

void VKLSpaceColumnsView::columnMoveLeft(VKLSpaceColumnsEntryTableView& column)
{
    const auto found = std::find(m_columns.begin(), m_columns.end(), &column);
    if (found == m_columns.end() || found == m_columns.begin())
        return;
    VKLSpaceColumnsEntryTableView* left = *(found - 1);
    if (!left->entry() || !left->focusTable())
        return;
    const std::vector<int> rows = left->selectedRows();
    const VKLFileEntryPtr entry = rows.empty() ? nullptr : left->model().entryAt(rows.front());
    column.deselectAll();
    if (entry)
        followSelection({entry});
}

void VKLSpaceColumnsView::columnMoveRight(VKLSpaceColumnsEntryTableView& column)
{
    if (selectedItems().size() != 1)
        return;
    const auto found = std::find(m_columns.begin(), m_columns.end(), &column);
    if (found == m_columns.end() || found + 1 == m_columns.end())
        return;
    VKLSpaceColumnsEntryTableView* right = *(found + 1);
    const VKLFileEntryPtr first = right->model().entryAt(0);
    if (!right->entry() || !first || !right->focusTable())
        return;
    followSelection({first});
}

void VKLSpaceColumnsView::columnDidBecomeFirstResponder(VKLSpaceColumnsEntryTableView& column)
{
    const std::vector<VKLFileEntryPtr> selection = selectedItems();
    if (selection.empty() || !column.entry())
        return;
    const QString folder = column.entry()->path();
    const QString first = selection.front()->path();
    if (isSamePath(folder, first) || isSamePath(VKLFileEntry::parentFolderOf(first), folder))
        return;
    followSelection(Chain::commonParent(column.selectedEntries()));
}

void VKLSpaceColumnsView::columnSelectionChanging(VKLSpaceColumnsEntryTableView&)
{
    refreshStatusBar();
}

// --- Rename ----------------------------------------------------------------------------------

// The field still stands here: the rename waits until it has gone, so the rows may be
// re-sorted freely. So do the rows held back while it was open (renameClosed): shown anew
// now, they would take the field with them, and its keyboard would go to the next widget of
// the window, another pane's view.
void VKLSpaceColumnsView::renameEnded(const VKLFileEntryPtr& entry, const QString& name)
{
    m_endedRenames.emplace_back(entry, name);
    QTimer::singleShot(0, this, &VKLSpaceColumnsView::applyEndedRenames);
}

void VKLSpaceColumnsView::applyEndedRenames()
{
    for (const auto& [entry, name] : std::exchange(m_endedRenames, {})) {
        if (name == entry->name)
            continue;
        VKLSpaceColumnsEntryTableView* column = columnOf(entry);
        if (!column)
            continue;
        // The keyboard stays where it went meanwhile (another view of the pane, the location
        // field); a column hidden with its browser would hold it unseen.
        if (isVisible() && holdsKeyboard())
            column->focusTable();
        // A rename sorts the entry in among its siblings; the rows follow, keeping the selection.
        const bool renamed = VKLInPlaceRename::commit(entry, entry->name, name) ==
                             VKLInPlaceRename::Outcome::renamed;
        if (renamed && entry->parent())
            column->reloadKeepingSelection();
        else
            column->refresh(entry);
        if (renamed)
            column->keepInView(entry);
    }
}

bool VKLSpaceColumnsView::holdsKeyboard() const
{
    const QWidget* focus = window() ? window()->focusWidget() : nullptr;
    return !focus || focus == this || isAncestorOf(focus);
}

void VKLSpaceColumnsView::finishRename()
{
    for (VKLSpaceColumnsEntryTableView* column : m_columns)
        column->finishEditing();
    applyEndedRenames();
}

// A rename open when the view goes (its window closing, also at quit or log-out) ends with the
// typed name, as in the list, while the columns still exist.
void VKLSpaceColumnsView::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        finishRename();
    VKLSpaceView::hideEvent(event);
}

void VKLSpaceColumnsView::renameClosed()
{
    if (!editingFilename())
        return;
    setEditingFilename(false);
    if (!dragging() && dirtyData)
        reloadEntries();
}

bool VKLSpaceColumnsView::textFieldCancelOperation(VKLTextField& field)
{
    const auto entry = field.vklUserData.value<VKLFileEntryPtr>();
    if (entry)
        field.setText(entry->name);
    renameClosed();
    if (VKLSpaceColumnsEntryTableView* column = columnOf(entry))
        column->focusTable();
    return true;
}

bool VKLSpaceColumnsView::textFieldMouseDown(VKLTextField&, QMouseEvent&)
{
    return true;
}

bool VKLSpaceColumnsView::textFieldShouldBeginEditing(VKLTextField&)
{
    return canTriggerEditname;
}
