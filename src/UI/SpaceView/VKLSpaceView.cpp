/*
 * Holds the behaviour a pane's content views share: it hosts one content control above a status
 * bar and passes commands on to helper objects that work on the view itself. Actions run through
 * the dispatcher, which the menu builder uses too. Call setContentControl() before connectPane(),
 * since the status bar it creates starts hidden and connectPane() applies the setting that may
 * show it. Opening a menu records a point, and setMenuAnchor() a widget, which editTags() later
 * needs to place its popover.
 */
#include "VKLSpaceView.h"

#include "Core/VKLConf.h"
#include "Platform/Files/FileName.h"
#include "Services/VKLTagIO.h"
#include "SpaceView/VKLContextMenuBuilder.h"
#include "SpaceView/VKLSpaceActionDispatcher.h"
#include "SpaceView/VKLSpaceClipboardCommands.h"
#include "SpaceView/VKLSpaceDeleteImmediately.h"
#include "SpaceView/VKLSpaceDrop.h"
#include "SpaceView/VKLSpaceDuplicate.h"
#include "SpaceView/VKLSpaceFileOperations.h"
#include "SpaceView/VKLSpaceNewItems.h"
#include "SpaceView/VKLSpaceQuickLookSource.h"
#include "SpaceView/VKLSpaceToolCommands.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/Services/VKLTagViewController.h"
#include "UI/SpaceView/VKLRowNameFilter.h"
#include "UI/SpaceView/VKLSpaceStatusBar.h"
#include "UI/SpaceView/VKLSpaceViewToolWindows.h"
#include "UI/Vocabulary/VKLContextMenuMaker.h"
#include "Vocabulary/VKLApplicationCatalog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QVBoxLayout>

// The menu builder's argument dereferences m_dispatcher, so the header must declare m_dispatcher
// before m_menuBuilder: members are initialised in declaration order, not in the order of this
// list. The helpers receive the view while it is still being built.
VKLSpaceView::VKLSpaceView(QWidget* parent)
    : VKLView(parent)
    , m_clipboard(std::make_unique<VKLSpaceClipboardCommands>(*this))
    , m_newItems(std::make_unique<VKLSpaceNewItems>(*this))
    , m_deleteImmediately(std::make_unique<VKLSpaceDeleteImmediately>(*this))
    , m_duplicate(std::make_unique<VKLSpaceDuplicate>(*this))
    , m_drop(std::make_unique<VKLSpaceDrop>(*this))
    , m_quickLookSource(std::make_unique<VKLSpaceQuickLookSource>(
          *this, [this](const platform::KeyEvent& event,
                        bool keyDown) { forwardKeyEvent(event, keyDown); }))
    , m_toolWindows(new VKLSpaceViewToolWindows(*this, *this))
    , m_dispatcher(std::make_unique<VKLSpaceActionDispatcher>(*this, *this))
    , m_menuBuilder(std::make_unique<VKLContextMenuBuilder>(*this, *m_dispatcher, *this,
                                                            VKLApplicationCatalog::shared()))
{
    setFocusPolicy(Qt::StrongFocus);
    // The view answers the tasks it starts from the first one on.
    VKLSpaceFileOperations::of(*this);
}

VKLSpaceView::~VKLSpaceView()
{
    // The panel must not ask a source that is gone.
    if (VKLQuickLookPanelWindow* panel = VKLQuickLookPanelWindow::existing())
        panel->releaseSource(*m_quickLookSource);
    detach();
}

void VKLSpaceView::focus()
{
    if (window())
        setFocus(Qt::OtherFocusReason);
}

void VKLSpaceView::forwardKeyEvent(const platform::KeyEvent&, bool) {}

void VKLSpaceView::finishRename() {}

// --- Control, pane and status bar ----------------------------------------------------------

void VKLSpaceView::setContentControl(QWidget* control)
{
    // Meant to run once per view, because Qt does not install a second layout on a widget that
    // already has one.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the control all the spare height; the bar keeps its own fixed height.
    layout->addWidget(control, 1);
    // A control that is not an item view leaves this null, and setNameFilter() then does nothing.
    m_filterTarget = qobject_cast<QAbstractItemView*>(control);
    m_statusBar = new VKLSpaceStatusBar(this);
    layout->addWidget(m_statusBar);
}

// Fills the two callback slots the caller passes by reference. Both callbacks look up delegate()
// at each call, so they follow a later change of pane, and with no pane a key counts as not taken.
// They capture the view, so they must not be called after it is gone.
void VKLSpaceView::connectPane(VKLSpaceViewDelegate* pane,
                               std::function<bool(const platform::KeyEvent&)>& keyHandler,
                               std::function<void()>& focused)
{
    setDelegate(pane);
    refreshIfNeeded();
    keyHandler = [this](const platform::KeyEvent& key) {
        return delegate() && delegate()->handleKeyDown(key);
    };
    focused = [this] {
        if (delegate())
            delegate()->activatePane();
    };
    setBottomStatusVisible(VKLConf::spaceBottomStatusbarVisible().value());
}

void VKLSpaceView::reloadUnlessBusy()
{
    // A reload could replace the rows under an open rename field or a running drag, so it is only
    // marked as due.
    if (editingFilename() || dragging())
        dirtyData = true;
    else
        reloadEntries();
}

bool VKLSpaceView::bottomStatusVisible() const
{
    // isHidden() tells whether the bar itself was hidden, whereas isVisible() would also be false
    // while a parent is hidden, as in a view that is not on screen.
    return m_statusBar ? !m_statusBar->isHidden() : VKLSpaceContent::bottomStatusVisible();
}

void VKLSpaceView::setBottomStatusVisible(bool visible)
{
    // The base class is told even when there is no bar, since bottomStatusVisible() falls back on
    // it then.
    VKLSpaceContent::setBottomStatusVisible(visible);
    if (!m_statusBar)
        return;
    m_statusBar->setShown(visible);
    if (visible)
        refreshStatusBar();
}

void VKLSpaceView::refreshStatusBar()
{
    // A hidden bar is filled when it is shown again.
    if (m_statusBar && !m_statusBar->isHidden()) {
        // The counts are taken when the callback runs, so a selection still changing now is
        // counted in its final state.
        m_statusBar->refreshLater(
            [this] { return statusText(qsizetype(selectedItems().size()), shownItemCount()); });
    }
}

// Counts the root's direct children less the rows the name filter hides: 10 children with 3 hidden
// give 7. Without a root the answer is 0, whatever the filter says.
qsizetype VKLSpaceView::shownItemCount() const
{
    const qsizetype hidden = m_nameFilter ? m_nameFilter->hiddenCount() : 0;
    return root() ? qsizetype(root()->children().size()) - hidden : 0;
}

void VKLSpaceView::setNameFilter(const QString& text)
{
    // Clearing a filter that was never set creates nothing; once one exists, empty text must still
    // reach it so that it can drop the old text.
    if (!m_filterTarget || (!m_nameFilter && text.isEmpty()))
        return;
    if (!m_nameFilter) {
        m_nameFilter = new VKLRowNameFilter(*m_filterTarget);
        // Hidden rows change the item count, so the status text has to follow the filter.
        connect(m_nameFilter, &VKLRowNameFilter::shownChanged, this,
                &VKLSpaceView::refreshStatusBar);
    }
    m_nameFilter->setText(text);
}

VKLFileEntryPtr VKLSpaceView::entryAtPoint(const QPoint&) const
{
    return nullptr;
}

// An empty rectangle makes editTags() fall back on the point where the menu opened.
QRect VKLSpaceView::rowRect(const VKLFileEntryPtr&) const
{
    return {};
}

bool VKLSpaceView::performAction(VKLActionType action,
                                 const std::optional<std::vector<VKLFileEntryPtr>>& entries)
{
    return m_dispatcher->performAction(action, entries);
}

bool VKLSpaceView::performDrop(const VKLDraggingInfo& info,
                               const std::vector<VKLFileEntryPtr>& dragged,
                               const VKLFileEntryPtr& target)
{
    return m_drop->performDrop(info, &dragged, target);
}

// Takes the same spot twice: window coordinates find the entry, global ones place the menu.
void VKLSpaceView::openContextMenu(const QPoint& windowPosition, const QPoint& globalPosition)
{
    const std::optional<VKLMenuDescription> menu =
        m_menuBuilder->menuForClick(entryAtPoint(windowPosition));
    if (menu)
        popupMenu(*menu, globalPosition, Qt::AlignLeft);
}

QMenu* VKLSpaceView::openActionMenu(const QPoint& topRight)
{
    const std::optional<VKLMenuDescription> menu =
        m_menuBuilder->buildContextMenu(VKLContextMenuBuilder::Request::button);
    return menu ? popupMenu(*menu, topRight, Qt::AlignRight) : nullptr;
}

QMenu* VKLSpaceView::popupMenu(const VKLMenuDescription& menu, const QPoint& globalPosition,
                               Qt::Alignment corner)
{
    // Kept in the view's own coordinates: with the view's corner at global (100, 200), a menu at
    // (130, 250) is stored as (30, 50). It is set before the popup so that a command chosen there
    // finds it, and the old anchor is cleared because editTags() would prefer it.
    m_menuPoint = mapFromGlobal(globalPosition);
    m_menuAnchor.clear();
    return VKLContextMenuMaker::popup(*m_menuBuilder, menu, globalPosition, this, corner);
}

void VKLSpaceView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint windowPosition = window()->mapFromGlobal(event->globalPos());
    openContextMenu(windowPosition, event->globalPos());
    event->accept();
}

void VKLSpaceView::selectionAnnounced()
{
    VKLQuickLookPanelWindow* panel = VKLQuickLookPanelWindow::existing();
    // A visible panel showing another source is taken over only if the keyboard focus is inside
    // this view, so a selection change in an unfocused view does not steal it.
    if (panel && panel->isVisible() && panel->shownSource() != m_quickLookSource.get()) {
        const QWidget* focused = QApplication::focusWidget();
        if (focused && isAncestorOf(focused)) {
            panel->follow(*m_quickLookSource); // which reloads it
            return;
        }
    }
    m_quickLookSource->selectionChanged();
}

VKLQuickLookSource& VKLSpaceView::quickLookSource()
{
    return *m_quickLookSource;
}

// Created on first use, so a view that runs no tool command does not ask for the shared panel.
// Commands must come through here rather than read m_tools, which may still be null.
VKLSpaceToolCommands& VKLSpaceView::tools()
{
    if (!m_tools)
        m_tools = std::make_unique<VKLSpaceToolCommands>(
            *this, *m_toolWindows, &VKLQuickLookPanelWindow::shared(), *m_quickLookSource);
    return *m_tools;
}

// --- Commands ------------------------------------------------------------------------------

void VKLSpaceView::copyEntries(const Entries& entries)
{
    m_clipboard->copyEntries(entries);
}

void VKLSpaceView::cutEntries(const Entries& entries)
{
    m_clipboard->cutEntries(entries);
}

bool VKLSpaceView::canPaste() const
{
    return m_clipboard->canPaste();
}

void VKLSpaceView::paste(const VKLFileEntryPtr& folder, bool move)
{
    m_clipboard->paste(folder, move);
}

void VKLSpaceView::newFolder(const VKLFileEntryPtr& folder)
{
    m_newItems->newFolder(folder);
}

void VKLSpaceView::newFile(const QString& templateName, const VKLFileEntryPtr& folder)
{
    m_newItems->newFile(templateName, folder);
}

void VKLSpaceView::newFolderWithItems(const Entries& entries)
{
    m_newItems->newFolderWithItems(entries);
}

void VKLSpaceView::deleteImmediately(const Entries& entries)
{
    m_deleteImmediately->deleteImmediately(entries);
}

void VKLSpaceView::duplicate(const Entries& entries)
{
    m_duplicate->duplicate(entries);
}

void VKLSpaceView::compress(const Entries& entries)
{
    tools().compress(entries);
}

void VKLSpaceView::shareViaAirDrop(const Entries& entries)
{
    tools().shareViaAirDrop(entries);
}

void VKLSpaceView::showFileHash(const Entries& entries)
{
    tools().showFileHash(entries);
}

void VKLSpaceView::toggleQuickLook()
{
    tools().toggleQuickLook();
}

void VKLSpaceView::instantSlideShow()
{
    tools().instantSlideShow();
}

void VKLSpaceView::changeSort(VKLSpaceViewColumnId column, bool ascending, bool foldersOnTop)
{
    applySort(column, ascending, foldersOnTop);
}

// The counterpart of popupMenu(): it drops the stored point, so a tag editor opened next hangs
// from this widget instead of an earlier menu's position.
void VKLSpaceView::setMenuAnchor(QWidget* anchor)
{
    m_menuAnchor = anchor;
    m_menuPoint.reset();
}

void VKLSpaceView::editTags(const Entries& entries)
{
    // Without a point or a living anchor there is nowhere to attach the popover.
    if ((!m_menuPoint && !m_menuAnchor) || entries.empty())
        return;
    QList<QUrl> urls;
    for (const VKLFileEntryPtr& entry : entries)
        urls.append(platform::fileUrlFromPath(entry->path()));
    auto* editor = new VKLTagViewController(urls, VKLFileTagIO::shared());
    if (m_menuAnchor) {
        editor->setPopover(showPopover(*m_menuAnchor, editor));
        return;
    }
    const QRect row = rowRect(entries.front());
    // With several entries the first one's row is the anchor. If that row is empty, a 1 by 1
    // rectangle at the menu point serves, such as (30, 50). The point is set here, because the
    // check at the top passed and the anchor case has returned.
    const QRect anchor = row.isEmpty() ? QRect(*m_menuPoint, QSize(1, 1)) : row;
    editor->setPopover(showPopover(*this, editor, anchor));
}

bool VKLSpaceView::event(QEvent* event)
{
    // Losing its parent takes the view out of its pane, so it detaches at once instead of waiting
    // for destruction. The destructor detaches again, so detach() has to bear a second call.
    if (event->type() == QEvent::ParentChange && !parentWidget())
        detach();
    return VKLView::event(event);
}
