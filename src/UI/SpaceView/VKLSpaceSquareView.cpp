#include "VKLSpaceSquareView.h"

#include "Core/VKLAnalytics.h"
#include "Core/VKLColors.h"
#include "Core/VKLConf.h"
#include "Core/VKLDraggingInfo.h"
#include "Core/VKLNotificationNames.h"
#include "Core/VKLResources.h"
#include "Core/VKLTarnixLayoutId.h"
#include "Core/VKLUtils.h"
#include "Extension/PathString.h"
#include "Model/VKLFileEntryDelegate.h"
#include "Model/VKLSecurityScopedCache.h"
#include "Model/VKLGatheredEntry.h"
#include "Trash/VKLTrashEntry.h"
#include "Platform/Desktop/OpenPanel.h"
#include "Platform/Desktop/SharedIcon.h"
#include "Platform/Desktop/SymbolicIcon.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Services/VKLFileThumbLoader.h"
#include "SpaceView/VKLSpaceCommands.h"
#include "SpaceView/VKLSpaceKeySteps.h"
#include "SpaceView/VKLSpaceSquareRecord.h"
#include "UI/Basic/VKLBorderOverlay.h"
#include "UI/Basic/VKLKeyEventAdapter.h"
#include "UI/Basic/VKLView.h"
#include "UI/Basic/ViewExtension.h"
#include "UI/File/VKLConflictDialogPresenter.h"
#include "UI/PathView/VKLPathCompletionList.h"
#include "UI/PathView/VKLPathSegmentsView.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/PathView/VKLSpaceSquarePathFavoriteButton.h"
#include "UI/SpaceView/VKLPaneFilterBar.h"
#include "UI/SpaceView/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceMessageView.h"
#include "UI/SpaceView/VKLSpaceSquareKeyTarget.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace {

namespace SR = VKLSpaceSquareRecord;
using Type = VKLSpaceViewType;

// After a folder change, how long the thumbnail cache waits before it drops what is beyond
// its bound.
constexpr int thumbTrimDelayMs = 1000;

bool isTag(const VKLFileEntryPtr& entry)
{
    return dynamic_cast<const VKLGatheredEntry*>(entry.get()) != nullptr;
}

// Still in the tree under `root` as the same object: every step up finds it among the shown
// children of its parent.
bool shownBelow(const VKLFileEntryPtr& entry, const VKLFileEntryPtr& root)
{
    VKLFileEntryPtr step = entry;
    while (step && step != root) {
        const VKLFileEntryPtr parent = step->parent();
        if (!parent || parent->childNamed(step->name) != step)
            return false;
        step = parent;
    }
    return step == root;
}

void applySort(VKLFileEntry& entry, const VKLSortOptions& sort)
{
    entry.sortColumn = sort.column;
    entry.sortAscend = sort.ascend;
    entry.sortFoldersOnTop = sort.foldersOnTop;
}

// Why the folder cannot be listed, in the system's words: the listing was refused before it
// was tried, so the reason is asked of the system now.
QString deniedReason(const QString& folder)
{
    const QByteArray native = platform::encodeFileName(folder);
    const int error = ::access(native.constData(), R_OK | X_OK) == 0 ? EACCES : errno;
    return platform::FileError::fromErrno(
               error, folder, platform::quotedAction("Could not list the folder “%1”", folder))
        .description();
}

bool hasFile(const std::vector<VKLFileEntryPtr>& entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const VKLFileEntryPtr& e) { return !e->isEffectiveFolder(); });
}

// The desktop's icon under the first of the names its theme carries (some themes carry only
// the "-symbolic" forms, a bare X session none at all), else the fallback. A symbolic glyph is
// drawn in the look's text colour: the theme draws it dark whatever the look. The fallbacks are
// our own one-colour drawings, drawn the same way (so a disabled arrow reads as disabled in the
// dark look too), not the style's icons: those are image files, and the first image file read
// loads every image format plugin, a cost the program's start should not carry.
// Each pane shows the same icons: they are made once, for all of them.
QIcon themedIcon(std::initializer_list<const char*> names, const QString& fallback)
{
    return platform::sharedIcon(fallback, [&] {
        for (const char* name : names) {
            const QIcon icon = QIcon::fromTheme(QLatin1String(name));
            if (!icon.isNull())
                return platform::followingPalette(icon);
        }
        return platform::glyphFollowingPalette(QIcon(fallback));
    });
}

QToolButton* titleButton(QWidget* parent, const QIcon& icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setFixedWidth(20);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The pane as its root's delegate; entries hold their delegate weakly, the pane owns this.
class VKLSpaceSquareEntryDelegate : public VKLFileEntryDelegate {
public:
    explicit VKLSpaceSquareEntryDelegate(VKLSpaceSquareView& pane)
        : m_pane(pane)
    {}
    void reloadIfShowing(const std::shared_ptr<VKLFileEntry>& entry) override
    {
        VKLSpaceView* view = m_pane.contentView();
        if (!view || view->root() != entry)
            return;
        if (view->editingFilename() || view->dragging())
            view->dirtyData = true;
        else
            view->reloadEntries();
    }

private:
    VKLSpaceSquareView& m_pane;
};

VKLSpaceSquareView::VKLSpaceSquareView(const std::optional<QString>& path, bool hiddenVisible,
                                       QWidget* parent)
    : QWidget(parent)
    , m_entryDelegate(std::make_shared<VKLSpaceSquareEntryDelegate>(*this))
    , m_conflicts(std::make_shared<VKLConflictDialogPresenter>(this))
{
    m_hiddenVisible = hiddenVisible;
    setupViews();
    observeSettings();
    qApp->installEventFilter(this);
    if (path) {
        report(QStringLiteral("nav push"));
        setRoot(SR::navigationEntry(*path, m_hiddenVisible, false));
        loadRoot();
    }
}

VKLSpaceSquareView::~VKLSpaceSquareView()
{
    qApp->removeEventFilter(this);
    for (auto& [type, view] : m_contentViews)
        view->setDelegate(nullptr);
}

void VKLSpaceSquareView::setupViews()
{
    setFocusPolicy(Qt::ClickFocus);
    m_titleBar = new VKLView(this);
    m_titleBar->setBackgroundColor(palette().color(QPalette::Button));
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(5, 0, 5, 0);
    bar->setSpacing(0);
    loadTarnixResources();
    m_backButton = titleButton(
        m_titleBar,
        themedIcon({"go-previous-symbolic", "go-previous"}, QStringLiteral(":/icon_go_back.svg")),
        tr("Back"));
    m_forwardButton = titleButton(
        m_titleBar,
        themedIcon({"go-next-symbolic", "go-next"}, QStringLiteral(":/icon_go_forward.svg")),
        tr("Forward"));
    m_actionButton = titleButton(
        m_titleBar,
        themedIcon({"view-more-symbolic", "view-more"}, QStringLiteral(":/icon_more_v.svg")),
        tr("Actions"));
    setupPathView();
    bar->addWidget(m_backButton);
    bar->addWidget(m_forwardButton);
    bar->addSpacing(5);
    bar->addWidget(m_pathView, 1);
    bar->addSpacing(5);
    bar->addWidget(m_actionButton);
    connect(m_backButton, &QToolButton::clicked, this, [this] {
        report(QStringLiteral("nav back"));
        goBack();
    });
    connect(m_forwardButton, &QToolButton::clicked, this, [this] {
        report(QStringLiteral("nav forward"));
        goForward();
    });
    connect(m_actionButton, &QToolButton::clicked, this, [this] {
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
    m_filterBar = new VKLPaneFilterBar(this);
    connect(m_filterBar, &VKLPaneFilterBar::textChanged, this,
            [this](const QString& text) { m_contentView->setNameFilter(text); });
    connect(m_filterBar, &VKLPaneFilterBar::dismissed, this, [this] {
        layoutContent();
        focusContent();
    });
    connect(m_filterBar, &VKLPaneFilterBar::leftForRows, this, &VKLSpaceSquareView::focusContent);
    setPathSegmentsVisible(true);
    syncHistoryControls();
}

void VKLSpaceSquareView::observeSettings()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    namespace N = VKLNotificationName;
    m_observers.push_back(center.observe(N::zu_settings_current_view_border_visible_changed,
                                         [this](const auto&) { updateBorder(); }));
    m_observers.push_back(center.observe(N::zu_settings_default_viewtype_changed,
                                         [this](const auto&) { applyDefaultViewType(); }));
    m_observers.push_back(center.observe(N::zu_cached_favorite_urls_changed,
                                         [this](const auto&) { updateFavoriteState(); }));
    m_observers.push_back(center.observe(
        N::zu_cached_security_scoped_updated,
        [this](const platform::Notification& note) { securityScopedUpdated(note.userInfo); }));
}

void VKLSpaceSquareView::applyDefaultViewType()
{
    if (!m_root)
        switchViewType(SR::defaultViewType());
}

VKLSpaceView* VKLSpaceSquareView::contentViewOf(VKLSpaceViewType type) const
{
    const auto it = m_contentViews.find(type);
    return it == m_contentViews.end() ? nullptr : it->second;
}

// --- Look ------------------------------------------------------------------------------------

void VKLSpaceSquareView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void VKLSpaceSquareView::layoutContent()
{
    m_titleBar->setGeometry(0, 0, width(), titleBarHeight);
    int top = titleBarHeight;
    if (!m_filterBar->isHidden()) {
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
            QTimer::singleShot(0, this, [this] { focusContent(); });
            if (m_delegate)
                m_delegate->activate(this, true);
        }
    }
    setActivated(activated);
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
    setPathBackdrop(active);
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
    return root && !isTag(root) && platform::FileSystem::shared().itemExists(root->path());
}

// --- Hidden files ----------------------------------------------------------------------------

void VKLSpaceSquareView::setHiddenVisible(bool visible)
{
    m_hiddenVisible = visible;
    m_touchBar.setHiddenFilesOn(visible);
    if (!m_root)
        return;
    // Taken first: handing the root on empties the view's selection.
    std::vector<VKLFileEntryPtr> selection = m_contentView->selectedItems();
    if (m_root->hiddenVisible() != visible) {
        if (visible)
            m_root->showHiddenChildren();
        else
            m_root->hideHiddenChildren();
    }
    m_contentView->setRoot(m_root, false);
    if (!visible)
        std::erase_if(selection, [this](const auto& e) { return !shownBelow(e, m_root); });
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
    if (event->type() == QEvent::PaletteChange && m_pathView)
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
    const std::vector<VKLFileEntryPtr> selection = m_contentView->selectedItems();
    m_touchBar.updateSelection(int(selection.size()), hasFile(selection));
}

void VKLSpaceSquareView::pressTouchBarItem(const QString& identifier)
{
    const VKLSpaceTouchBarModel::Press press = VKLSpaceTouchBarModel::press(identifier);
    if (press.action)
        performOnContent(*press.action);
}

// --- Navigation ------------------------------------------------------------------------------

void VKLSpaceSquareView::setRoot(const VKLFileEntryPtr& entry)
{
    applySort(*entry, m_root ? m_root->sortOptions() : VKLSortOptions::fromSettings());
    m_root = entry;
}

void VKLSpaceSquareView::releaseRoot()
{
    m_root.reset();
    m_contentView->setRoot(nullptr, false);
}

void VKLSpaceSquareView::loadRoot()
{
    if (!m_root) {
        m_root = SR::navigationEntry(VKLConf::defaultDirectory().value(), m_hiddenVisible, false);
        applySort(*m_root, VKLSortOptions::fromSettings());
    }
    if (m_root->hiddenVisible() != m_hiddenVisible) {
        if (m_hiddenVisible)
            m_root->showHiddenChildren();
        else
            m_root->hideHiddenChildren();
    }
    m_root->setDelegate(m_entryDelegate);
    // Restored history entries were made unprepared, and a folder shown before may be gone
    // since: what exists is asked anew on every load (one stat; the listing stays on the
    // worker).
    if (!isTag(m_root))
        m_root->prepare();
    m_history.push(m_root);
    syncHistoryControls();
    // The view lists the folder on its worker; its status reaches showPrepareError. The
    // placeholder shown before a view type is chosen lists nothing: its listing would mark the
    // root as loading, and the view type chosen next would take the root for loaded and show
    // no rows when the listing came in (it reaches only the placeholder).
    // The folder on its way replaces what the pane said of the last one (at the pane's start,
    // that it has no folder): the pane stays blank until the listing reports.
    m_messageView->hide();
    if (m_viewType != Type::none)
        m_contentView->setRoot(m_root, true);
    focusContent();
    showPathEntry(m_contentView->displayedFolder() ? m_contentView->displayedFolder() : m_root);
    updateFavoriteState();
    if (m_delegate)
        m_delegate->syncToolbar(this);
    VKLQuickLookPanelWindow::closeShared();
    // A moment later the new folder's thumbnails are in use and the bound drops the oldest.
    QTimer::singleShot(thumbTrimDelayMs, qApp,
                       [] { VKLFileThumbLoader::shared().trimThumbCache(); });
}

void VKLSpaceSquareView::syncHistoryControls()
{
    m_backButton->setEnabled(m_history.canGoBack());
    m_forwardButton->setEnabled(m_history.canGoForward());
    m_touchBar.updateHistory(m_history.canGoBack(), m_history.canGoForward());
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
    if (const VKLFileEntryPtr entry = m_history.back()) {
        setRoot(entry);
        loadRoot();
    }
}

void VKLSpaceSquareView::goForward()
{
    report(QStringLiteral("nav forward"));
    if (const VKLFileEntryPtr entry = m_history.forward()) {
        setRoot(entry);
        loadRoot();
    }
}

void VKLSpaceSquareView::goEnclosingFolder()
{
    if (!m_root || !m_root->isNotRoot())
        return;
    report(QStringLiteral("nav up"));
    const QString left = m_root->link() ? m_root->link()->path() : m_root->path();
    navigate(SR::navigationEntry(SR::enclosingFolder(left), m_hiddenVisible, false));
    selectWhenLoaded({left});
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
    VKLUtils::open({entry->path()});
}

void VKLSpaceSquareView::go(const QString& path)
{
    navigate(SR::navigationEntry(path, m_hiddenVisible, false));
}

void VKLSpaceSquareView::reveal(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    navigate(SR::navigationEntry(SR::enclosingFolder(paths.front()), m_hiddenVisible, false));
    selectWhenLoaded(paths);
}

void VKLSpaceSquareView::revealOriginal(const QString& path)
{
    const bool inRoot =
        m_root && (isInDirectory(path, m_root->path(), false) ||
                   (m_root->link() && isInDirectory(path, m_root->link()->path(), false)));
    if (!inRoot)
        navigate(SR::navigationEntry(SR::enclosingFolder(path), m_hiddenVisible, false));
    selectWhenLoaded({path});
}

// The root's children come in on a worker; the selection waits for them (and for the view's
// own emptying of the selection after a new root), and only for the root it was meant for.
void VKLSpaceSquareView::selectWhenLoaded(const QStringList& paths)
{
    m_pendingSelection = {m_root, paths};
    applyPendingSelection();
}

void VKLSpaceSquareView::applyPendingSelection()
{
    const auto [root, paths] = m_pendingSelection;
    if (!root || root != m_root || m_contentView->root() != root ||
        m_contentView->spaceStatus() != VKLSpaceStatus::normal)
        return;
    m_pendingSelection = {};
    m_contentView->setSelectedItems(root->childrenForPaths(paths));
}

void VKLSpaceSquareView::open(const Entries& entries)
{
    VKLFileEntryPtr folder;
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries) {
        if (entry->isBrowsableFolder())
            folder = entry;
        else
            paths << entry->path();
    }
    if (!paths.isEmpty())
        VKLUtils::open(paths);
    if (folder)
        enter(folder, true);
}

void VKLSpaceSquareView::print(const Entries& entries)
{
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        if (!entry->isEffectiveFolder())
            paths << entry->path();
    if (!paths.isEmpty())
        VKLUtils::print(paths);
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
    m_messageView->messageLabel()->setText(messageText(status));
    m_messageView->chooseButton()->setText(tr("Choose directory"));
    // No panel grants what the folder's permissions refuse; another folder helps only where
    // there is none to show.
    m_messageView->chooseButton()->setVisible(status != VKLSpaceStatus::denied);
    m_messageView->show();
    m_messageView->raise();
}

QString VKLSpaceSquareView::messageText(VKLSpaceStatus status) const
{
    switch (status) {
    case VKLSpaceStatus::notfound:
        return tr("Directory not found.");
    case VKLSpaceStatus::denied: {
        const VKLFileEntryPtr& root = m_contentView->root();
        if (root && root->prepareError())
            return root->prepareError()->description();
        return root ? deniedReason(root->listingFolder())
                    : tr("Access has not granted, select the directory to open.");
    }
    default:
        return tr("Please choose your working directory.");
    }
}

void VKLSpaceSquareView::chooseDirectory(bool authorize)
{
    if (!window() || m_choosing)
        return;
    report(QStringLiteral("choose path"));
    const QString start = !m_root          ? VKLUtils::realHomeDirectory()
                          : m_root->link() ? m_root->link()->path()
                                           : m_root->path();
    m_choosing = true;
    const VKLFileEntryPtr shown = m_root;
    QPointer<VKLSpaceSquareView> self(this);
    platform::OpenPanelRequest request;
    request.directory = start;
    request.chooseFiles = false;
    request.chooseFolders = true;
    request.prompt = authorize ? tr("Authorize") : tr("Choose");
    if (authorize)
        request.message =
            tr("The current path is not authorized. To access, please click on \"Authorize\".");
    platform::OpenPanel::shared().open(
        request, [self, shown](const std::optional<QStringList>& chosen) {
            if (!self)
                return;
            self->m_choosing = false;
            // A late answer for a folder the pane no longer shows goes nowhere.
            if (!chosen || chosen->isEmpty() || self->m_root != shown)
                return;
            QList<QUrl> urls;
            for (const QString& path : *chosen)
                urls << platform::fileUrlFromPath(path);
            VKLSecurityScopedCache::shared().addURLs(urls);
            self->go(chosen->front());
        });
}

void VKLSpaceSquareView::securityScopedUpdated(const QVariantMap& info)
{
    if (!m_root || !info.contains(QStringLiteral("urls")))
        return;
    for (const QVariant& value : info.value(QStringLiteral("urls")).toList()) {
        const QString path =
            value.toUrl().isLocalFile() ? value.toUrl().toLocalFile() : value.toString();
        if (isSamePath(path, m_root->path()) || isInDirectory(m_root->path(), path, true)) {
            loadRoot();
            return;
        }
    }
}

bool VKLSpaceSquareView::handleDrop(const QList<QUrl>& urls)
{
    const auto it =
        std::find_if(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
    if (it == urls.end())
        return false;
    const QString path = platform::pathFromFileUrl(*it);
    VKLFileEntryPtr entry = SR::navigationEntry(path, m_hiddenVisible, false);
    if (!entry->isEffectiveFolder())
        entry = SR::navigationEntry(SR::enclosingFolder(path), m_hiddenVisible, false);
    enter(entry, false);
    return true;
}

// --- View types ------------------------------------------------------------------------------

VKLSpaceView& VKLSpaceSquareView::makeContentView(VKLSpaceViewType type)
{
    if (VKLSpaceView* view = contentViewOf(type))
        return *view;
    VKLSpaceView* view = nullptr;
    if (type == Type::icons) {
        auto* icons = new VKLSpaceIconsView(this);
        icons->setupCollection(this);
        view = icons;
    } else if (type == Type::columns) {
        view = new VKLSpaceColumnsView(this);
        view->setDelegate(this);
        // A new column view starts its drain cycle as the others do when set up.
        view->refreshIfNeeded();
    } else {
        auto* list = new VKLSpaceListView(this);
        list->setupOutline(this);
        view = list;
    }
    view->controller = m_conflicts;
    view->hide();
    m_contentViews[type] = view;
    return *view;
}

void VKLSpaceSquareView::switchViewType(VKLSpaceViewType type)
{
    report(QStringLiteral("viewtype - %1").arg(int(type)));
    m_touchBar.setViewType(type);
    if (type == m_viewType)
        return;
    std::vector<VKLFileEntryPtr> selection;
    std::optional<QStringList> expanded, columns;
    std::optional<QHash<QString, double>> widths;
    VKLSpaceView* old = m_viewType != Type::none ? m_contentView : nullptr;
    bool oldHadKeyboard = false;
    if (old) {
        selection = old->selectedItems();
        expanded = old->expandedPaths();
        columns = old->visibleColumns();
        widths = old->columnWidths();
        if (widths && widths->isEmpty())
            widths.reset();
        const VKLFileEntryPtr folder =
            m_viewType == Type::columns ? old->currentFolder() : old->root();
        if (folder && (!m_root || !isSamePath(folder->path(), m_root->path()))) {
            report(QStringLiteral("nav push"));
            setRoot(folder);
            loadRoot();
        }
        oldHadKeyboard =
            old->isAncestorOf(QApplication::focusWidget()) || old == QApplication::focusWidget();
    }
    m_viewType = type;
    m_contentView = &makeContentView(type);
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
    m_contentView->setRoot(m_root, false);
    // Only the shown view follows the folder: a hidden one that still took the changes would
    // put them into the shared entries first, and the shown one would find nothing to show.
    // The new view watches before the old one lets go, so no change falls between them.
    if (old)
        old->release();
    m_contentView->setExpandedPaths(expanded);
    m_contentView->setVisibleColumns(columns);
    m_contentView->setColumnWidths(widths);
    m_contentView->setNameFilter(m_filterBar->text());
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
    if (!m_root)
        return std::nullopt;
    VKLSpaceData record;
    record.viewType = qint64(m_viewType);
    record.lod = m_contentView->lod();
    record.histories = m_history.paths();
    record.historyIndex = m_history.index();
    record.root = m_root->path();
    record.sortColumn = rawValue(m_root->sortColumn);
    record.sortAscend = m_root->sortAscend;
    record.sortFoldersOnTop = m_root->sortFoldersOnTop;
    record.startPath = m_startPath;
    record.expands = m_contentView->expandedPaths();
    if (m_viewType == Type::columns)
        record.selections = m_contentView->restorablePaths();
    record.visibleColumns = m_contentView->visibleColumns();
    if (const auto widths = m_contentView->columnWidths(); widths && !widths->isEmpty()) {
        QMap<QString, double> map;
        for (auto it = widths->begin(); it != widths->end(); ++it)
            map.insert(it.key(), it.value());
        record.columnWidths = map;
    }
    return record;
}

void VKLSpaceSquareView::restore(const VKLSpaceData& record)
{
    switchViewType(SR::restoredViewType(record));
    std::vector<VKLFileEntryPtr> entries;
    for (const QString& path : record.histories)
        entries.push_back(SR::navigationEntry(path, m_hiddenVisible, false, false));
    const qsizetype index = SR::restoredHistoryIndex(record, qsizetype(entries.size()));
    m_history.reset(std::move(entries), index);
    updateStartPath(record.startPath);
    m_root = SR::navigationEntry(SR::restoredRootPath(record), m_hiddenVisible, false);
    m_contentView->setLod(int(std::clamp<qint64>(record.lod.value_or(0), INT_MIN, INT_MAX)));
    if (const auto sort = SR::restoredSort(record))
        applySort(*m_root, *sort);
    loadRoot();
    m_contentView->setExpandedPaths(record.expands);
    m_contentView->setVisibleColumns(record.visibleColumns);
    std::optional<QHash<QString, double>> widths;
    if (record.columnWidths) {
        widths.emplace();
        for (auto it = record.columnWidths->begin(); it != record.columnWidths->end(); ++it)
            widths->insert(it.key(), it.value());
    }
    m_contentView->setColumnWidths(widths);
    if (m_viewType == Type::columns)
        m_contentView->setRestorablePaths(record.selections);
}

void VKLSpaceSquareView::resetToDefaults()
{
    switchViewType(SR::defaultViewType());
    m_history.reset({}, 0);
    updateStartPath(std::nullopt);
    m_root = SR::navigationEntry(VKLConf::defaultDirectory().value(), m_hiddenVisible, false);
    m_contentView->setLod(0);
    loadRoot();
}

// --- Actions and commands --------------------------------------------------------------------

bool VKLSpaceSquareView::perform(VKLActionType action, const Entries* given)
{
    if (m_delegate && m_delegate->perform(action, given))
        return true;
    const Entries entries = given ? *given : selectionOrRoot();
    const bool hasGiven = given && !given->empty();
    switch (action) {
    case VKLActionType::Open:
        open(entries);
        return true;
    case VKLActionType::ShowOriginal:
        if (hasGiven) {
            const VKLFileEntryPtr& first = given->front();
            if (first->link())
                revealOriginal(first->link()->path());
            else
                m_contentView->openBrokenAlias(first);
        }
        return true;
    case VKLActionType::OpenInEditor:
        openSelectionInEditor(entries);
        return true;
    case VKLActionType::OpenInTerminal:
        openSelectionInTerminal(entries);
        return true;
    case VKLActionType::ShowPackageContents:
        if (hasGiven)
            enter(given->front(), true);
        return true;
    case VKLActionType::GoBack:
        goBack();
        return true;
    case VKLActionType::GoForward:
        goForward();
        return true;
    case VKLActionType::GoEnclosingFolder:
        goEnclosingFolder();
        return true;
    case VKLActionType::asListView:
        switchViewType(Type::list);
        return true;
    case VKLActionType::asIconsView:
        switchViewType(Type::icons);
        return true;
    case VKLActionType::asColumnsView:
        switchViewType(Type::columns);
        return true;
    case VKLActionType::GoToLocation:
        setPathSegmentsVisible(false);
        return true;
    case VKLActionType::FilterView:
        m_filterBar->open();
        layoutContent();
        return true;
    default:
        return false;
    }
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
    report(QStringLiteral("open terminal"));
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        paths << entry->path();
    if (!paths.isEmpty())
        VKLUtils::openTerminal(paths);
}

void VKLSpaceSquareView::openSelectionInEditor(const Entries& entries)
{
    report(QStringLiteral("open editor"));
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        paths << entry->path();
    VKLUtils::openInEditor(paths);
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
    const Entries selection = m_contentView->selectedItems();
    if (selection.empty() || selection.front()->operationError())
        return;
    m_contentView->canTriggerEditname = true;
    m_contentView->beginRename(selection.front());
}

VKLSpaceMenuState VKLSpaceSquareView::menuState() const
{
    const Entries selection = m_contentView->selectedItems();
    VKLSpaceMenuState state;
    state.rootAvailable = isRootAvailable();
    state.selectionCount = int(selection.size());
    state.selectionHasFile = hasFile(selection);
    state.terminalSet = VKLConf::terminalApp().hasProgram();
    state.editorSet = !VKLConf::editorApp().value().isEmpty();
    state.viewType = m_viewType;
    state.canGoBack = m_history.canGoBack();
    state.canGoForward = m_history.canGoForward();
    state.canGoUp = m_root && !isTag(m_root) && m_root->isNotRoot();
    state.trashShown = dynamic_cast<const VKLTrashEntry*>(m_root.get()) != nullptr;
    return state;
}

VKLSpaceMenuItemState VKLSpaceSquareView::validate(VKLSpacePaneCommand command) const
{
    return VKLSpaceMenuValidation::validate(command, menuState());
}

void VKLSpaceSquareView::runCommand(VKLSpacePaneCommand command)
{
    using C = VKLSpacePaneCommand;
    if (const auto type = VKLSpaceMenuValidation::viewTypeOf(command))
        return switchViewType(*type);
    if (const auto folder = VKLSpaceMenuValidation::goFolder(command))
        return go(*folder);
    const Entries selection = m_contentView->selectedItems();
    switch (command) {
    case C::fileNew:
        performOnContent(VKLActionType::NewFile);
        break;
    case C::fileNewFolder:
        createNewFolder();
        break;
    case C::fileNewFolderWithSelections:
        performOnContent(VKLActionType::NewFolderWithSelection, selection);
        break;
    case C::fileOpen:
        open(selection);
        break;
    case C::printDocument:
        print(selection);
        break;
    case C::fileOpenInTerminal:
        openSelectionInTerminal(selectionOrRoot());
        break;
    case C::fileOpenInEditor:
        openSelectionInEditor(selectionOrRoot());
        break;
    case C::viewRefresh:
        viewRefresh();
        break;
    case C::fileGetInfo:
        performOnContent(VKLActionType::GetInfo);
        break;
    case C::fileRename:
        renameSelection();
        break;
    case C::fileCompress:
        performOnContent(VKLActionType::Compress, selection);
        break;
    case C::fileDuplicate:
        performOnContent(VKLActionType::Duplicate, selection);
        break;
    case C::fileQuickLook:
        performOnContent(VKLActionType::QuickLook);
        break;
    case C::fileMoveToTrash:
        trashSelection();
        break;
    case C::filePutBack:
        performOnContent(VKLActionType::PutBack, selection);
        break;
    case C::goBack:
        goBack();
        break;
    case C::goForward:
        goForward();
        break;
    case C::goUpfolder:
        goEnclosingFolder();
        break;
    case C::gotoLocation:
        setPathSegmentsVisible(false);
        break;
    default:
        break;
    }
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
    return m_root && VKLConf::cachedFavoriteUrls().value().contains(m_root->urlString());
}

bool VKLSpaceSquareView::toggleBookmark()
{
    if (!m_root)
        return false;
    VKLConf::toggleFavoriteURL(m_root->urlString());
    updateFavoriteState();
    return isBookmarked();
}

void VKLSpaceSquareView::updateFavoriteState()
{
    if (m_root)
        m_pathView->favoriteButton()->setState(isBookmarked());
}

void VKLSpaceSquareView::updateStartPath(const std::optional<QString>& path)
{
    m_startPath = path;
    m_pathView->segmentsView()->setStartPath(path);
    if (m_delegate && m_isActivated)
        m_delegate->setSidebarStartPath(path);
}

// --- Path bar --------------------------------------------------------------------------------

void VKLSpaceSquareView::showPathEntry(const VKLFileEntryPtr& entry)
{
    m_pathView->update(entry);
}

void VKLSpaceSquareView::folderLoaded(const VKLFileEntryPtr& folder)
{
    m_pathView->segmentsView()->childrenArrived(folder);
}

void VKLSpaceSquareView::goToTypedPath(const QString& typed)
{
    report(QStringLiteral("path entered"));
    QString text = typed.trimmed();
    if (text.isEmpty())
        text = VKLConf::defaultDirectory().value();
    if (!m_root || m_root->path() != text) {
        const QString path = expandingTildeInPath(text);
        VKLFileEntryPtr entry = SR::navigationEntry(path, m_hiddenVisible, false);
        if (!isTag(entry) && entry->isExists && !entry->isEffectiveFolder())
            entry = SR::navigationEntry(SR::enclosingFolder(path), m_hiddenVisible, false);
        navigate(entry);
    }
    setPathSegmentsVisible(true);
    setIsActivated(true);
}

void VKLSpaceSquareView::setupPathView()
{
    m_pathView = new VKLSpaceSquarePathView(m_titleBar);
    m_pathView->setFixedHeight(26);
    m_pathView->segmentsView()->setDelegate(this);
    m_pathView->segmentsView()->setDndDelegate(this);
    m_pathView->textField()->setPathDelegate(this);
    m_pathView->textField()->setDndDelegate(this);
    VKLSpaceSquarePathFavoriteButton* favorite = m_pathView->favoriteButton();
    connect(favorite, &QAbstractButton::clicked, this,
            [this, favorite] { favorite->setState(toggleBookmark()); });
}

void VKLSpaceSquareView::setPathSegmentsVisible(bool visible)
{
    m_pathEditing = !visible;
    // Hiding the field that holds the keyboard hands it to the next widget in the chain: with
    // the view hidden behind a message, that is the next pane's, which makes itself active.
    if (visible && m_pathView->textField()->hasFocus())
        focusContent();
    m_pathView->segmentsView()->setVisible(visible);
    m_pathView->textField()->setVisible(!visible);
    if (visible) {
        setActivated(true);
        showPathEntry(m_contentView->displayedFolder() ? m_contentView->displayedFolder() : m_root);
    } else {
        m_pathView->textField()->setFocus(Qt::OtherFocusReason);
        m_pathView->textField()->selectAll();
    }
}

void VKLSpaceSquareView::setPathBackdrop(bool active)
{
    // The light look keeps its soft grey; the dark one the palette's field colour, against
    // which the palette's texts stay readable.
    const QColor backdrop = isDarkAppearance(*this) ? palette().color(QPalette::Base)
                                                    : colorFromHex(QStringLiteral("F1F3F4"));
    m_pathView->setBackgroundColor(active ? backdrop : QColor(Qt::transparent));
}

void VKLSpaceSquareView::pathSegmentsNavigate(const QString& path)
{
    go(path);
}

void VKLSpaceSquareView::pathEntered()
{
    goToTypedPath(m_pathView->textField()->text());
}

void VKLSpaceSquareView::pathFieldDidCancel()
{
    if (m_root)
        m_pathView->textField()->setText(m_root->path());
    setPathSegmentsVisible(true);
    setIsActivated(true);
}

void VKLSpaceSquareView::pathFieldDidBeginEditing()
{
    if (m_delegate)
        m_delegate->activate(this, true);
    m_pathView->setEditingBorder(true);
}

void VKLSpaceSquareView::pathFieldDidEndEditing()
{
    m_pathView->setEditingBorder(false);
}

Qt::DropAction VKLSpaceSquareView::dropViewDraggingEntered(QWidget&, const VKLDraggingInfo&)
{
    return Qt::CopyAction;
}

Qt::DropAction VKLSpaceSquareView::dropViewDraggingUpdated(QWidget&, const VKLDraggingInfo&)
{
    return Qt::CopyAction;
}

void VKLSpaceSquareView::dropViewDraggingExited(QWidget&, const VKLDraggingInfo*) {}

void VKLSpaceSquareView::dropViewDraggingEnded(QWidget&, const VKLDraggingInfo*) {}

bool VKLSpaceSquareView::dropViewPerformDragOperation(QWidget&, const VKLDraggingInfo& info)
{
    return info.data && handleDrop(info.data->urls());
}
