#include "VKLSpaceSquareView.h"

#include "Core/Opening.h"
#include "Core/VKLAnalytics.h"
#include "Core/VKLColors.h"
#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"
#include "Core/VKLSidebarListChanges.h"
#include "Core/VKLTarnixLayoutId.h"
#include "Extension/PathString.h"
#include "Model/VKLFileEntryDelegate.h"
#include "Model/VKLGatheredEntry.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Services/VKLFileThumbLoader.h"
#include "SpaceView/VKLSpaceCommands.h"
#include "SpaceView/VKLSpaceKeySteps.h"
#include "SpaceView/VKLSpaceLauncher.h"
#include "SpaceView/VKLSpaceLoadMessage.h"
#include "SpaceView/VKLSpaceSquareRecord.h"
#include "Trash/VKLTrashEntry.h"
#include "UI/Basic/Toast.h"
#include "UI/Basic/VKLBorderOverlay.h"
#include "UI/Basic/VKLKeyEventAdapter.h"
#include "UI/Basic/VKLView.h"
#include "UI/Basic/ViewExtension.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLPaneFilterBar.h"
#include "UI/SpaceView/VKLSpaceMessageView.h"
#include "UI/SpaceView/VKLSpacePaneCommandDispatcher.h"
#include "UI/SpaceView/VKLSpaceSquareEntryDelegate.h"
#include "UI/SpaceView/VKLSpaceSquareKeyTarget.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

namespace SR = VKLSpaceSquareRecord;
using Type = VKLSpaceViewType;

// After a folder change, how long the thumbnail cache waits before it drops what is beyond
// its bound.
constexpr int thumbTrimDelayMs = 1000;

// One trim a moment after the last pane's folder change: at a start each pane's first folder
// set a timer of its own, and each woke the settled program.
void trimThumbCacheSoon()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(qApp);
        timer->setSingleShot(true);
        timer->setInterval(thumbTrimDelayMs);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [] { VKLFileThumbLoader::shared().trimThumbCache(); });
    }
    timer->start();
}

} // namespace

VKLSpaceSquareView::VKLSpaceSquareView(const std::optional<QString>& path, bool hiddenVisible,
                                       QWidget* parent)
    : QWidget(parent)
    , m_contentViews(*this)
    , m_entryDelegate(std::make_shared<VKLSpaceSquareEntryDelegate>(*this))
    , m_commands(std::make_unique<VKLSpacePaneCommandDispatcher>(*this))
{
    m_navigator.setHiddenVisible(hiddenVisible);
    setupViews();
    observeSettings();
    qApp->installEventFilter(this);
    if (path) {
        report(QStringLiteral("nav push"));
        setRoot(m_navigator.entryAt(*path));
        loadRoot();
    }
}

VKLSpaceSquareView::~VKLSpaceSquareView()
{
    qApp->removeEventFilter(this);
}

void VKLSpaceSquareView::setupViews()
{
    setFocusPolicy(Qt::ClickFocus);
    m_titleBar = new VKLSpaceSquareTitleBar(this);
    m_pathBar = new VKLSpacePathBarController(*this, m_titleBar);
    m_titleBar->placePathView(m_pathBar->pathView());
    connect(backButton(), &QToolButton::clicked, this, [this] {
        report(QStringLiteral("nav back"));
        goBack();
    });
    connect(forwardButton(), &QToolButton::clicked, this, [this] {
        report(QStringLiteral("nav forward"));
        goForward();
    });
    connect(actionButton(), &QToolButton::clicked, this, [this] {
        report(QStringLiteral("action more"));
        QTimer::singleShot(0, this, &VKLSpaceSquareView::showActionMenu);
    });

    m_messageView = new VKLSpaceMessageView(this);
    m_messageView->hide();
    connect(m_messageView->chooseButton(), &QPushButton::clicked, this,
            [this] { chooseDirectory(false); });
    // The placeholder until a view type is chosen; it never shows a folder.
    m_contentView = new VKLSpaceView(this);
    m_contentView->setDelegate(this);
    m_contentView->hide();
    m_border = new VKLBorderOverlay(*this);
    setPathSegmentsVisible(true);
    syncHistoryControls();
}

void VKLSpaceSquareView::observeSettings()
{
    const auto* settings = &VKLSettingsChanges::shared();
    connect(settings, &VKLSettingsChanges::currentViewBorderVisibleChanged, this,
            &VKLSpaceSquareView::updateBorder);
    connect(settings, &VKLSettingsChanges::defaultViewChanged, this,
            &VKLSpaceSquareView::applyDefaultViewType);
    connect(&VKLSidebarListChanges::shared(), &VKLSidebarListChanges::favoriteUrlsChanged, this,
            &VKLSpaceSquareView::updateFavoriteState);
}

void VKLSpaceSquareView::applyDefaultViewType()
{
    if (!root())
        switchViewType(SR::defaultViewType());
}

VKLSpaceView* VKLSpaceSquareView::contentViewOf(VKLSpaceViewType type) const
{
    return m_contentViews.find(type);
}

// --- Look ------------------------------------------------------------------------------------

void VKLSpaceSquareView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void VKLSpaceSquareView::openFilter()
{
    // Made when first opened: every pane of a start would otherwise build a bar it never shows.
    if (!m_filterBar) {
        m_filterBar = new VKLPaneFilterBar(this);
        connect(m_filterBar, &VKLPaneFilterBar::textChanged, this,
                [this](const QString& text) { m_contentView->setNameFilter(text); });
        connect(m_filterBar, &VKLPaneFilterBar::dismissed, this, [this] {
            layoutContent();
            focusContent();
        });
        connect(m_filterBar, &VKLPaneFilterBar::leftForRows, this,
                &VKLSpaceSquareView::focusContent);
    }
    m_filterBar->open();
    layoutContent();
}

void VKLSpaceSquareView::layoutContent()
{
    m_titleBar->setGeometry(0, 0, width(), titleBarHeight);
    int top = titleBarHeight;
    if (m_filterBar && !m_filterBar->isHidden()) {
        m_filterBar->setGeometry(0, top, width(), m_filterBar->sizeHint().height());
        top += m_filterBar->height();
    }
    const QRect below(0, top, width(), std::max(0, height() - top));
    m_contentView->setGeometry(below);
    m_messageView->setGeometry(below);
    m_messageView->raise();
}

void VKLSpaceSquareView::setIsActivated(bool activated)
{
    if (m_viewType != Type::none) {
        if (!activated) {
            if (m_contentView->isAncestorOf(QApplication::focusWidget()))
                m_contentView->clearFocus();
        } else {
            // At once: a key typed right after the one that chose the pane (Tab, then an
            // arrow) comes in the same batch, before any timer. Once more after this turn, for
            // a view still being laid out, unless a key of that batch put the keyboard
            // elsewhere (Ctrl+L into the location field, "/" into the filter).
            focusContent();
            QTimer::singleShot(0, this, [this] {
                if (contentHoldsKeyboard())
                    focusContent();
            });
            if (m_delegate)
                m_delegate->activate(this, true);
        }
    }
    setActivated(activated);
}

bool VKLSpaceSquareView::contentHoldsKeyboard() const
{
    const QWidget* focus = window()->focusWidget();
    return !focus || focus == this || focus == m_contentView || m_contentView->isAncestorOf(focus);
}

void VKLSpaceSquareView::setActivated(bool activated)
{
    m_isActivated = activated;
    applyLook(activated);
}

void VKLSpaceSquareView::applyLook(bool active)
{
    updateBorder();
    m_titleBar->setBackgroundColor(active ? std::optional(palette().color(QPalette::Button))
                                          : std::optional(QColor(Qt::transparent)));
    m_pathBar->setBackdrop(active);
}

void VKLSpaceSquareView::updateBorder()
{
    const bool multiPane = m_delegate && m_delegate->layoutId() != int(VKLTarnixLayoutId::layout_7);
    const bool drawn = multiPane && m_isActivated && VKLConf::currentViewBorderVisible().value();
    m_border->setBorder(drawn ? accentBlueColor() : QColor(Qt::transparent), drawn ? 1 : 0);
}

void VKLSpaceSquareView::setCanMoveDirs(std::vector<VKLSpaceSquareViewMoveDirection> directions)
{
    m_canMoveDirs = std::move(directions);
}

bool VKLSpaceSquareView::isRootAvailable() const
{
    const VKLFileEntryPtr& root = m_contentView->root();
    return root && !isTagEntry(root) && platform::FileSystem::shared().itemExists(root->path());
}

// --- Hidden files ----------------------------------------------------------------------------

void VKLSpaceSquareView::setHiddenVisible(bool visible)
{
    // Taken first: handing the root on empties the view's selection.
    std::vector<VKLFileEntryPtr> selection = m_contentView->selectedItems();
    // A listing on its way was read with the other setting and replaces the children when it
    // lands: the folder is read again behind it, so the last word has this setting.
    const bool listingOnItsWay = m_contentView->isLoadingRoot();
    if (!m_navigator.setHiddenVisible(visible))
        return;
    // The placeholder lists nothing (see loadRoot): the view type chosen next lists the root.
    if (m_viewType == Type::none)
        return;
    m_contentView->setRoot(root(), listingOnItsWay);
    if (!visible)
        m_navigator.keepShown(selection);
    m_contentView->setSelectedItems(selection);
}

// --- Event entries ---------------------------------------------------------------------------

void VKLSpaceSquareView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    setIsActivated(true);
}

void VKLSpaceSquareView::keyPressEvent(QKeyEvent* event)
{
    // Swallowed whatever the answer: a key never travels on from the pane.
    handleKeyDown(VKLKeyEventAdapter::keyEvent(*event));
    event->accept();
}

bool VKLSpaceSquareView::event(QEvent* event)
{
    // The look's colours come from the palette, which a change of the appearance replaces.
    if (event->type() == QEvent::PaletteChange && m_pathBar)
        applyLook(m_isActivated && m_messageView->isHidden());
    return QWidget::event(event);
}

// The mouse's back and forward buttons anywhere over the pane: the views take every press for
// themselves, so the pane watches the presses before any widget sees them.
bool VKLSpaceSquareView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    auto* widget = static_cast<QWidget*>(watched);
    if ((button != Qt::BackButton && button != Qt::ForwardButton) ||
        (widget != this && !isAncestorOf(widget)))
        return QWidget::eventFilter(watched, event);
    if (button == Qt::BackButton)
        goBack();
    else
        goForward();
    return true;
}

bool VKLSpaceSquareView::handleKeyDown(const platform::KeyEvent& event)
{
    VKLSpaceSquareKeyTarget target(*this, m_typeAhead);
    return VKLSpaceKeySteps::handleKeyDown(event, target);
}

void VKLSpaceSquareView::activatePane()
{
    if (m_delegate)
        m_delegate->activate(this, false);
}

void VKLSpaceSquareView::moveViewTo(VKLSpaceSquareViewMoveDirection direction)
{
    if (m_delegate)
        m_delegate->movePane(this, direction);
}

// --- Analytics -------------------------------------------------------------------------------

void VKLSpaceSquareView::report(const QString& action) const
{
    VKLAnalytics::shared().event(QStringLiteral("Tarnix.VKLSpaceSquareView"), action);
}

// --- Content actions -------------------------------------------------------------------------

VKLSpaceCommands* VKLSpaceSquareView::contentCommands() const
{
    return m_contentView;
}

bool VKLSpaceSquareView::performOnContent(VKLActionType action,
                                          const std::optional<Entries>& entries)
{
    return m_contentView->performAction(action, entries);
}

void VKLSpaceSquareView::updateTouchBarItems()
{
    if (m_delegate)
        m_delegate->syncSelectionItems(this);
}

// --- Navigation ------------------------------------------------------------------------------

void VKLSpaceSquareView::setRoot(const VKLFileEntryPtr& entry)
{
    m_navigator.setRoot(entry);
}

void VKLSpaceSquareView::releaseRoot()
{
    m_navigator.releaseRoot();
    m_contentView->setRoot(nullptr, false);
}

void VKLSpaceSquareView::loadRoot()
{
    m_navigator.prepareRoot(m_entryDelegate);
    syncHistoryControls();
    // The view lists the folder on its worker; its status reaches showPrepareError. The
    // placeholder shown before a view type is chosen lists nothing: its listing would mark the
    // root as loading, and the view type chosen next would take the root for loaded and show
    // no rows when the listing came in (it reaches only the placeholder).
    // The folder on its way replaces what the pane said of the last one (at the pane's start,
    // that it has no folder): the pane stays blank until the listing reports.
    m_messageView->hide();
    if (m_viewType != Type::none)
        m_contentView->setRoot(root(), true);
    focusContent();
    showPathEntry(m_contentView->displayedFolder() ? m_contentView->displayedFolder() : root());
    updateFavoriteState();
    if (m_delegate)
        m_delegate->syncToolbar(this);
    VKLQuickLookPanelWindow::closeShared();
    // A moment later the new folder's thumbnails are in use and the bound drops the oldest.
    trimThumbCacheSoon();
}

void VKLSpaceSquareView::syncHistoryControls()
{
    const VKLSpaceHistory& steps = history();
    backButton()->setEnabled(steps.canGoBack());
    forwardButton()->setEnabled(steps.canGoForward());
}

void VKLSpaceSquareView::navigate(const VKLFileEntryPtr& entry)
{
    report(QStringLiteral("nav push"));
    setRoot(entry);
    loadRoot();
}

void VKLSpaceSquareView::goBack()
{
    report(QStringLiteral("nav back"));
    if (const VKLFileEntryPtr entry = m_navigator.back()) {
        setRoot(entry);
        loadRoot();
    }
}

void VKLSpaceSquareView::goForward()
{
    report(QStringLiteral("nav forward"));
    if (const VKLFileEntryPtr entry = m_navigator.forward()) {
        setRoot(entry);
        loadRoot();
    }
}

void VKLSpaceSquareView::goEnclosingFolder()
{
    const auto step = m_navigator.upStep();
    if (!step)
        return;
    report(QStringLiteral("nav up"));
    navigate(step->folder);
    selectWhenLoaded({step->left});
}

void VKLSpaceSquareView::enter(const VKLFileEntryPtr& entry, bool force)
{
    if (entry->sourcePath())
        return;
    if (entry->isEffectiveFolder() && (!entry->isKnownPackage() || force)) {
        navigate(entry);
        setPathSegmentsVisible(true);
        return;
    }
    openItems({entry->path()});
}

void VKLSpaceSquareView::go(const QString& path)
{
    navigate(m_navigator.entryAt(path));
}

void VKLSpaceSquareView::reveal(const QStringList& paths)
{
    const VKLFileEntryPtr folder = m_navigator.revealTarget(paths);
    if (!folder)
        return;
    navigate(folder);
    selectWhenLoaded(paths);
}

void VKLSpaceSquareView::revealOriginal(const QString& path)
{
    if (const VKLFileEntryPtr folder = m_navigator.originalTarget(path))
        navigate(folder);
    selectWhenLoaded({path});
}

void VKLSpaceSquareView::selectWhenLoaded(const QStringList& paths)
{
    m_navigator.selectWhenLoaded(paths);
    applyPendingSelection();
}

void VKLSpaceSquareView::applyPendingSelection()
{
    const bool listed = m_contentView->spaceStatus() == VKLSpaceStatus::normal;
    if (const auto selection = m_navigator.takePendingSelection(m_contentView->root(), listed))
        m_contentView->setSelectedItems(*selection);
}

void VKLSpaceSquareView::open(const Entries& entries)
{
    // A link whose target is gone has nothing to open; handed on, it failed without a word.
    // The first one says why, as Show Original does; the other items open.
    Entries reachable;
    VKLFileEntryPtr broken;
    for (const VKLFileEntryPtr& entry : entries) {
        if (entry->isLink() && !entry->link()) {
            if (!broken)
                broken = entry;
        } else {
            reachable.push_back(entry);
        }
    }
    if (broken)
        m_contentView->openBrokenAlias(broken);
    if (const VKLFileEntryPtr folder = VKLSpaceLauncher::openItems(reachable))
        enter(folder, true);
}

void VKLSpaceSquareView::print(const Entries& entries)
{
    VKLSpaceLauncher::print(entries);
}

void VKLSpaceSquareView::viewRefresh()
{
    const VKLFileEntryPtr& root = m_contentView->root();
    // A folder shown as missing (its volume went) is looked for anew: it may be back.
    if (root && root->expanded && m_contentView->spaceStatus() == VKLSpaceStatus::normal)
        m_contentView->activate();
    else
        loadRoot();
}

// --- Load state ------------------------------------------------------------------------------

void VKLSpaceSquareView::showPrepareError(VKLSpaceStatus status)
{
    syncHistoryControls();
    const bool normal = status == VKLSpaceStatus::normal;
    // Hiding the view that holds the keyboard would hand it to the next pane, which would make
    // itself the active one: the pane keeps it while it shows the message. The window's own
    // record of it counts too, for a window not yet in front.
    const QWidget* focused = window()->focusWidget();
    if (!normal && focused && (focused == m_contentView || m_contentView->isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
    m_contentView->setVisible(normal && m_viewType != Type::none);
    // ... and hands it back once there is something to show.
    if (normal && window()->focusWidget() == this)
        m_contentView->focus();
    m_messageView->hide();
    // The folder is listed on a worker, so its state comes after loadRoot() synced the toolbar.
    if (m_delegate && m_isActivated)
        m_delegate->syncToolbar(this);
    if (normal) {
        applyLook(m_isActivated);
        folderLoaded(m_contentView->root());
        // After the view's own emptying of the selection, which follows this report.
        QTimer::singleShot(0, this, &VKLSpaceSquareView::applyPendingSelection);
        return;
    }
    // The message takes the inactive look; the pane stays the window's active one.
    applyLook(false);
    m_messageView->messageLabel()->setText(
        VKLSpaceLoadMessage::text(status, m_contentView->root()));
    m_messageView->chooseButton()->setText(tr("Choose directory"));
    // No panel grants what the folder's permissions refuse; another folder helps only where
    // there is none to show.
    m_messageView->chooseButton()->setVisible(status != VKLSpaceStatus::denied);
    m_messageView->show();
    m_messageView->raise();
}

void VKLSpaceSquareView::chooseDirectory(bool authorize)
{
    if (!window() || m_chooser.isChoosing())
        return;
    report(QStringLiteral("choose path"));
    const VKLFileEntryPtr shown = root();
    QPointer<VKLSpaceSquareView> self(this);
    m_chooser.choose(
        m_navigator.chooserStart(), authorize,
        [self, shown] { return self && self->root() == shown; },
        [self](const QString& folder) { self->go(folder); });
}
bool VKLSpaceSquareView::handleDrop(const QList<QUrl>& urls)
{
    const VKLFileEntryPtr folder = m_navigator.dropTarget(urls);
    if (!folder)
        return false;
    enter(folder, false);
    return true;
}

// --- View types ------------------------------------------------------------------------------

void VKLSpaceSquareView::switchViewType(VKLSpaceViewType type)
{
    report(QStringLiteral("viewtype - %1").arg(int(type)));
    if (type == m_viewType)
        return;
    std::vector<VKLFileEntryPtr> selection;
    std::optional<QStringList> expanded, columns;
    std::optional<QHash<QString, double>> widths;
    VKLSpaceView* old = m_viewType != Type::none ? m_contentView : nullptr;
    bool oldHadKeyboard = false;
    if (old) {
        // An open rename ends with the typed name while its view still shows, before the
        // keyboard moves: ended by the keyboard's going, its field would take the keyboard
        // back into the view about to hide, which hands it to the next pane.
        old->finishRename();
        selection = old->selectedItems();
        expanded = old->expandedPaths();
        columns = old->visibleColumns();
        widths = old->columnWidths();
        if (widths && widths->isEmpty())
            widths.reset();
        const VKLFileEntryPtr folder =
            m_viewType == Type::columns ? old->currentFolder() : old->root();
        if (folder && (!root() || !isSamePath(folder->path(), root()->path()))) {
            report(QStringLiteral("nav push"));
            setRoot(folder);
            loadRoot();
        }
        oldHadKeyboard =
            old->isAncestorOf(QApplication::focusWidget()) || old == QApplication::focusWidget();
    }
    m_viewType = type;
    m_contentView = &m_contentViews.obtain(type);
    layoutContent();
    m_contentView->show();
    // A hidden view that holds the keyboard hands it to the next widget in the chain, the next
    // pane, which would become the active one: the pane holds it until the new view takes it
    // below (a column view has no column to take it before it has its root).
    if (oldHadKeyboard)
        setFocus(Qt::OtherFocusReason);
    if (old)
        old->hide();
    m_messageView->raise();
    m_contentView->setRoot(root(), false);
    // Only the shown view follows the folder: a hidden one that still took the changes would
    // put them into the shared entries first, and the shown one would find nothing to show.
    // The new view watches before the old one lets go, so no change falls between them.
    if (old)
        old->release();
    m_contentView->setExpandedPaths(expanded);
    m_contentView->setVisibleColumns(columns);
    m_contentView->setColumnWidths(widths);
    m_contentView->setNameFilter(m_filterBar ? m_filterBar->text() : QString());
    m_contentView->setSelectedItems(selection);
    focusContent();
}

void VKLSpaceSquareView::focusContent()
{
    // A window coming forward gives the keyboard to the widget that last asked for it, or, when
    // that one is hidden, to the next in the chain: the next pane's list, which would then make
    // itself the active pane. While the view is hidden (its folder still loading, or a message
    // in its place) the pane holds the keyboard; showPrepareError hands it on.
    if (m_contentView->isHidden())
        setFocus(Qt::OtherFocusReason);
    else
        m_contentView->focus();
}

// --- Saved state -----------------------------------------------------------------------------

std::optional<VKLSpaceData> VKLSpaceSquareView::currentSpaceData() const
{
    if (!root())
        return std::nullopt;
    VKLSpaceData record;
    record.viewType = qint64(m_viewType);
    record.lod = m_contentView->lod();
    record.histories = history().paths();
    record.historyIndex = history().index();
    record.root = root()->path();
    record.sortColumn = rawValue(root()->sortColumn);
    record.sortAscend = root()->sortAscend;
    record.sortFoldersOnTop = root()->sortFoldersOnTop;
    record.startPath = m_startPath;
    record.expands = m_contentView->expandedPaths();
    if (m_viewType == Type::columns)
        record.selections = m_contentView->restorablePaths();
    record.visibleColumns = m_contentView->visibleColumns();
    record.columnWidths = SR::storedColumnWidths(m_contentView->columnWidths());
    return record;
}

void VKLSpaceSquareView::restore(const VKLSpaceData& record)
{
    switchViewType(SR::restoredViewType(record));
    std::vector<VKLFileEntryPtr> entries = SR::restoredHistory(record, hiddenVisible());
    const qsizetype index = SR::restoredHistoryIndex(record, qsizetype(entries.size()));
    m_navigator.history().reset(std::move(entries), index);
    updateStartPath(record.startPath);
    m_navigator.replaceRoot(m_navigator.entryAt(SR::restoredRootPath(record)));
    m_contentView->setLod(SR::restoredLod(record));
    if (const auto sort = SR::restoredSort(record))
        m_navigator.sortRoot(*sort);
    loadRoot();
    m_contentView->setExpandedPaths(record.expands);
    m_contentView->setVisibleColumns(record.visibleColumns);
    m_contentView->setColumnWidths(SR::restoredColumnWidths(record));
    if (m_viewType == Type::columns)
        m_contentView->setRestorablePaths(record.selections);
}

void VKLSpaceSquareView::resetToDefaults()
{
    switchViewType(SR::defaultViewType());
    m_navigator.history().reset({}, 0);
    updateStartPath(std::nullopt);
    m_navigator.replaceRoot(m_navigator.entryAt(VKLConf::defaultDirectory().value()));
    m_contentView->setLod(0);
    loadRoot();
}

// --- Actions and commands --------------------------------------------------------------------

bool VKLSpaceSquareView::perform(VKLActionType action, const Entries* given)
{
    return m_commands->perform(action, given);
}

VKLSpaceSquareView::Entries VKLSpaceSquareView::selectionOrRoot() const
{
    Entries selection = m_contentView->selectedItems();
    if (selection.empty() && m_contentView->root())
        selection.push_back(m_contentView->root());
    return selection;
}

void VKLSpaceSquareView::openSelectionInTerminal(const Entries& entries)
{
    VKLSpaceLauncher::openInTerminal(entries);
}

void VKLSpaceSquareView::openSelectionInEditor(const Entries& entries)
{
    VKLSpaceLauncher::openInEditor(entries);
}

void VKLSpaceSquareView::trashSelection()
{
    // In a text field (a rename, the path field) the keys keep their editing meaning.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        edit && window() && window()->isAncestorOf(edit)) {
        if (edit->cursorPosition() > 0) {
            edit->setSelection(0, edit->cursorPosition());
            edit->del();
        }
        return;
    }
    m_contentView->moveToTrash(m_contentView->selectedItems());
}

void VKLSpaceSquareView::createNewFolder()
{
    performOnContent(VKLActionType::NewFolder);
}

void VKLSpaceSquareView::renameSelection()
{
    // F2 typed into a text field (the location field, the filter, an open rename) starts no
    // rename: it would take the keyboard from the field, and throw away an open rename's text.
    QWidget* focus = QApplication::focusWidget();
    if ((qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus)) && window() &&
        window()->isAncestorOf(focus))
        return;
    const Entries selection = m_contentView->selectedItems();
    if (selection.empty() || selection.front()->operationError())
        return;
    m_contentView->canTriggerEditname = true;
    m_contentView->beginRename(selection.front());
}

VKLSpaceMenuItemState VKLSpaceSquareView::validate(VKLSpacePaneCommand command) const
{
    return m_commands->validate(command);
}

void VKLSpaceSquareView::runCommand(VKLSpacePaneCommand command)
{
    m_commands->runCommand(command);
}

void VKLSpaceSquareView::showActionMenu()
{
    m_contentView->menuSelectedItems = m_contentView->selectedItems();
    // Right edge 10 from the pane's, 5 below the title bar.
    m_contentView->openActionMenu(mapToGlobal(QPoint(width() - 10, titleBarHeight + 5)));
}

// --- Bookmarks and start path ----------------------------------------------------------------

bool VKLSpaceSquareView::isBookmarked() const
{
    return m_pathBar->isBookmarked();
}

bool VKLSpaceSquareView::toggleBookmark()
{
    return m_pathBar->toggleBookmark();
}

void VKLSpaceSquareView::updateFavoriteState()
{
    m_pathBar->updateFavoriteState();
}

void VKLSpaceSquareView::updateStartPath(const std::optional<QString>& path)
{
    m_startPath = path;
    m_pathBar->setStartPath(path);
    if (m_delegate && m_isActivated)
        m_delegate->setSidebarStartPath(path);
}

// --- Path bar --------------------------------------------------------------------------------

void VKLSpaceSquareView::showPathEntry(const VKLFileEntryPtr& entry)
{
    m_pathBar->showEntry(entry);
}

void VKLSpaceSquareView::folderLoaded(const VKLFileEntryPtr& folder)
{
    m_pathBar->folderLoaded(folder);
}

// As Dolphin and Nautilus do: the pane shows the nearest folder still there, and says why.
void VKLSpaceSquareView::shownFolderRemoved(const QString& path)
{
    m_navigator.findNearestExisting(
        platform::parentFolder(path), this, [this, path](const VKLFileEntryPtr& nearest) {
            if (!nearest)
                return;
            navigate(nearest);
            makeToast(*this, tr("“%1” is no longer there: showing “%2”.")
                                 .arg(platform::nameOfPath(path), nearest->name));
        });
}

void VKLSpaceSquareView::goToTypedPath(const QString& typed)
{
    report(QStringLiteral("path entered"));
    if (const VKLFileEntryPtr entry = m_navigator.typedTarget(typed))
        navigate(entry);
    setPathSegmentsVisible(true);
    setIsActivated(true);
}

void VKLSpaceSquareView::setPathSegmentsVisible(bool visible)
{
    m_pathBar->setPathSegmentsVisible(visible);
}
