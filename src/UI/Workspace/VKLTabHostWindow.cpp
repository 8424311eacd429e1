/*
 * Hosts workspace pages as tabs of one main window. Tab i of the bar stands for m_pages[i], and
 * addPage(), removePage() and tabMoved() keep the two in step; the stack is addressed by widget,
 * so its own order doesn't matter. A change of the current tab ends in tabChosen(), which brings
 * the page, title and pinned state forward. The controllers own their pages, so a page is
 * detached, never deleted, when it leaves. Pending layouts are settled before a paint, and closing
 * the window asks each page to close first.
 */
#include "VKLTabHostWindow.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSettingsChanges.h"
#include "Operations/VKLFileOperationRecorder.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "Workspace/VKLWindowMenuValidation.h"
#include "Workspace/VKLWindowPlacement.h"
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace Titles = VKLWindowMenuValidation;

namespace {

// One filler for all windows, empty until set. The constructor reads it once, so it must be set
// before the first window is made; later changes don't reach existing windows.
VKLTabHostWindow::MenuBarFiller& menuBarFiller()
{
    static VKLTabHostWindow::MenuBarFiller filler;
    return filler;
}

} // namespace

void VKLTabHostWindow::setMenuBarFiller(MenuBarFiller filler)
{
    menuBarFiller() = std::move(filler);
}

// The pointers stay null when a filler supplies the menus, because buildMenus() is then not run;
// validateMenus() tells the two cases apart by undo. The menus own the actions.
struct VKLTabHostWindow::Actions {
    QAction* save = nullptr;
    QAction* closeTab = nullptr;
    QAction* emptyTrash = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* tabBar = nullptr;
    QAction* sidebar = nullptr;
    QAction* statusBar = nullptr;
    QAction* fullScreen = nullptr;
    QAction* newTab = nullptr;
    QAction* moveTab = nullptr;
};

VKLTabHostWindow::VKLTabHostWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_tabBar(new QTabBar)
    , m_plus(new QToolButton)
    , m_barRow(new QWidget)
    , m_stack(new QStackedWidget)
    , m_actions(std::make_unique<Actions>())
{
    // The window deletes itself once a close is accepted, so a host made with plain new needs no
    // owner.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* row = new QHBoxLayout(m_barRow);
    row->setContentsMargins(0, 0, 4, 0);
    row->addWidget(m_tabBar, 1);
    row->addWidget(m_plus);
    box->addWidget(m_barRow);
    box->addWidget(m_stack, 1);
    setCentralWidget(central);

    m_tabBar->setTabsClosable(true);
    m_tabBar->setMovable(true);
    m_tabBar->setExpanding(true);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    m_plus->setText(QStringLiteral("+"));
    m_plus->setAutoRaise(true);
    m_plus->setToolTip(tr("New Tab"));
    connect(m_plus, &QToolButton::clicked, this, &VKLTabHostWindow::showPlusMenu);
    connect(m_tabBar, &QTabBar::currentChanged, this, &VKLTabHostWindow::tabChosen);
    connect(m_tabBar, &QTabBar::tabMoved, this, &VKLTabHostWindow::tabMoved);
    // The tab itself stays until removePage() is called for its controller; the request alone
    // takes nothing off the bar.
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (index >= 0 && index < pageCount())
            m_pages[std::size_t(index)]->performClose();
    });
    connect(m_tabBar, &QTabBar::customContextMenuRequested, this, &VKLTabHostWindow::showTabMenu);
    if (const MenuBarFiller& filler = menuBarFiller())
        filler(*menuBar());
    else
        buildMenus();
    updateBar();
}

VKLTabHostWindow::~VKLTabHostWindow()
{
    // The pages are their controllers'.
    for (VKLTarnixWindowController* controller : m_pages) {
        if (QWidget* page = controller->page()) {
            // removeWidget() leaves the page a child of the stack, so the parent must be cleared
            // too, or the page would be deleted with this window.
            m_stack->removeWidget(page);
            page->setParent(nullptr);
        }
        controller->setHost(nullptr);
    }
}

// --- Pages -----------------------------------------------------------------------------------

int VKLTabHostWindow::indexOf(const VKLTarnixWindowController& controller) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), &controller);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

void VKLTabHostWindow::addPage(VKLTarnixWindowController& controller,
                               VKLTarnixWindowController* before)
{
    if (indexOf(controller) >= 0)
        return;
    // Without a neighbor, or with one that is not in this window, the page goes to the end.
    const int at = before && indexOf(*before) >= 0 ? indexOf(*before) : pageCount();
    m_pages.insert(m_pages.begin() + at, &controller);
    m_stack->addWidget(controller.page());
    controller.setHost(this);
    // Inserting the first tab makes it current, and the signal would run tabChosen() at once.
    // Blocked, adding a page never brings it forward; the caller does that with selectPage().
    const QSignalBlocker quiet(m_tabBar);
    m_tabBar->insertTab(at, controller.name());
    updateBar();
}

void VKLTabHostWindow::removePage(VKLTarnixWindowController& controller)
{
    const int index = indexOf(controller);
    if (index < 0)
        return;
    // Erased before the tab, because removeTab() can emit currentChanged while it runs. With A, B,
    // C and the current B removed, the bar may choose C as index 1, and m_pages[1] must be C by
    // then.
    m_pages.erase(m_pages.begin() + index);
    m_tabBar->removeTab(index);
    if (QWidget* page = controller.page()) {
        m_stack->removeWidget(page);
        page->setParent(nullptr);
    }
    controller.setHost(nullptr);
    updateBar();
    // Closed from the event loop and not here, as the caller may still be working with this
    // window. During closeEvent() no second close is wanted, since that one decides by itself.
    if (m_pages.empty() && !m_closing)
        QTimer::singleShot(0, this, &QWidget::close);
}

void VKLTabHostWindow::selectPage(VKLTarnixWindowController& controller)
{
    const int index = indexOf(controller);
    if (index < 0)
        return;
    // setCurrentIndex() emits nothing for the index that is already current. That is the case for
    // a first page, whose tab became current while addPage() blocked the signals, so tabChosen()
    // is called directly.
    if (m_tabBar->currentIndex() == index)
        tabChosen(index);
    else
        m_tabBar->setCurrentIndex(index);
}

void VKLTabHostWindow::pageRenamed(VKLTarnixWindowController& controller)
{
    const int index = indexOf(controller);
    if (index < 0)
        return;
    m_tabBar->setTabText(index, controller.name());
    if (index == m_tabBar->currentIndex())
        setWindowTitle(controller.name());
}

QStringList VKLTabHostWindow::titles() const
{
    QStringList names;
    for (const VKLTarnixWindowController* controller : m_pages)
        names.append(controller->name());
    return names;
}

VKLTarnixWindowController* VKLTabHostWindow::currentController() const
{
    // The index is -1 without tabs. The upper bound matters during removePage(), when m_pages is
    // already one shorter than the bar.
    const int index = m_tabBar->currentIndex();
    return index >= 0 && index < pageCount() ? m_pages[std::size_t(index)] : nullptr;
}

void VKLTabHostWindow::tabChosen(int index)
{
    // The bar reports -1 when its last tab goes.
    if (index < 0 || index >= pageCount())
        return;
    VKLTarnixWindowController* controller = m_pages[std::size_t(index)];
    m_stack->setCurrentWidget(controller->page());
    setWindowTitle(controller->name());
    // Pinning belongs to the workspace but acts on the whole window, so it is set again at each
    // change of tab.
    setPinned(controller->isPinned());
    controller->windowDidBecomeMain();
}

void VKLTabHostWindow::tabMoved(int from, int to)
{
    VKLTarnixWindowController* moved = m_pages[std::size_t(from)];
    // The bar has already moved the tab, and to is its final place. Moving 0 to 2 in A, B, C, D
    // leaves B, C, D after the erase, and the insert at 2 gives B, C, A, D.
    m_pages.erase(m_pages.begin() + from);
    m_pages.insert(m_pages.begin() + to, moved);
}

// --- Tab bar ---------------------------------------------------------------------------------

bool VKLTabHostWindow::isTabBarShown() const
{
    // The wish alone can't hide the bar while isTabbed() holds; it is remembered and takes effect
    // at the next updateBar() after that ends.
    return m_tabBarWanted || isTabbed();
}

void VKLTabHostWindow::setTabBarWanted(bool wanted)
{
    m_tabBarWanted = wanted;
    updateBar();
}

void VKLTabHostWindow::updateBar()
{
    m_barRow->setVisible(isTabBarShown());
}

void VKLTabHostWindow::setPinned(bool pinned)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == pinned)
        return;
    // Not setWindowFlag(): it makes the native window anew (a shown one vanishes and comes
    // back) and moves it to its old pos() taken as its frame's corner; before the first show
    // that is the corner of its own area, so the window manager puts the frame there and the
    // window a title bar lower than its record, launch after launch. Only the state changes
    // here: the window system is told on the window it has, or reads it when it makes one.
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, pinned);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

QMenu* VKLTabHostWindow::makePlusMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The titles of this window's tabs go in along with the saved names, so the rule can choose
    // which workspaces to offer here.
    const QStringList names =
        VKLWorkspaceWindowRegistry::workspacesToAdd(VKLDataCenter::shared().spaceNames(), titles());
    for (const QString& name : names)
        connect(menu->addAction(name), &QAction::triggered, this,
                [this, name] { addWorkspaceTab(name); });
    if (!names.isEmpty())
        menu->addSeparator();
    // The empty name is the sign for addWorkspaceTab() to create a workspace first.
    connect(menu->addAction(tr("New Workspace")), &QAction::triggered, this,
            [this] { addWorkspaceTab(QString()); });
    return menu;
}

void VKLTabHostWindow::showPlusMenu()
{
    QMenu* menu = makePlusMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Below the plus button; with the bar hidden, at the window's top right corner.
    const QPoint at =
        m_plus->isVisible()
            ? m_plus->mapToGlobal(QPoint(0, m_plus->height()))
            : mapToGlobal(QPoint(width() - menu->sizeHint().width() - 10, menuBar()->height()));
    menu->popup(at);
}

void VKLTabHostWindow::addWorkspaceTab(const QString& name)
{
    QString workspace = name;
    if (workspace.isEmpty()) {
        QString error;
        // When no workspace could be created, no tab is added.
        const auto created = VKLDataCenter::shared().createSpace(&error);
        if (!created)
            return;
        workspace = *created;
    }
    VKLTarnixWindowController::showWorkspace(workspace, *this);
}

void VKLTabHostWindow::moveTabToNewWindow(VKLTarnixWindowController& controller)
{
    if (!isTabbed() || indexOf(controller) < 0)
        return;
    const QRect from = geometry();
    // Must come before addPage(): done afterwards, it would clear the controller's new host and
    // take the page out of the new window's stack.
    removePage(controller);
    auto* host = new VKLTabHostWindow;
    const QScreen* screen = this->screen();
    host->setGeometry(screen
                          ? VKLWindowPlacement::cascade(from, screen->availableGeometry()).toRect()
                          : from.translated(20, 20));
    // This only adds the tab; bringing the page forward is left to showWindow() below.
    host->addPage(controller);
    controller.showWindow();
}

void VKLTabHostWindow::showTabMenu(const QPoint& position)
{
    const int index = m_tabBar->tabAt(position);
    if (index < 0)
        return;
    VKLTarnixWindowController* controller = m_pages[std::size_t(index)];
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* move = menu->addAction(tr("Move Tab to New Window"));
    move->setEnabled(isTabbed());
    // popup() returns at once, so the page may have left this window by the time an action is
    // chosen. Both actions look for the controller again; indexOf() compares just addresses.
    connect(move, &QAction::triggered, this, [this, controller] {
        if (indexOf(*controller) >= 0)
            moveTabToNewWindow(*controller);
    });
    connect(menu->addAction(tr("Close Tab")), &QAction::triggered, this, [this, controller] {
        if (indexOf(*controller) >= 0)
            controller->performClose();
    });
    menu->popup(m_tabBar->mapToGlobal(position));
}

// --- Painting --------------------------------------------------------------------------------

bool VKLTabHostWindow::event(QEvent* event)
{
    // Layout requests posted after the paint was asked for (panes filled, tool bar items shown)
    // would move and resize widgets right after this paint and paint them all again: settled
    // first, the window is painted once with its final geometry. A widget's repaint() comes
    // here too, at once; the layouts it settles are those the event loop would run next.
    if (event->type() == QEvent::UpdateRequest)
        settleBeforePaint();
    // The platform's exposure of the window paints it at once, through its native window and
    // not an update request. On a busy machine a pane's listing can come in just before it,
    // with its layouts still waiting. The native window is watched from the moment it exists.
    if (event->type() == QEvent::WinIdChange && windowHandle())
        windowHandle()->installEventFilter(this);
    return QMainWindow::event(event);
}

bool VKLTabHostWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Settled before the event goes on to the native window, whose handling of it paints. The
    // event itself is not held back.
    if (event->type() == QEvent::Expose && watched == windowHandle())
        settleBeforePaint();
    return QMainWindow::eventFilter(watched, event);
}

void VKLTabHostWindow::settleBeforePaint()
{
    // Null means all receivers of this thread, so other windows' waiting layouts run too. Layouts
    // come first because they may ask for updates, which the second call then collects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A widget shown before the window was exposed (a pane's rows, once listed) posts its own
    // update for later; taken now, it is part of this paint instead of asking for another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

// --- Closing ---------------------------------------------------------------------------------

void VKLTabHostWindow::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    // A copy, because a page that closes can come back through removePage() and erase itself from
    // m_pages during the loop.
    const std::vector<VKLTarnixWindowController*> pages = m_pages;
    for (VKLTarnixWindowController* controller : pages)
        controller->performClose();
    m_closing = false;
    // The pages left decide: if one of three stays, the window stays open with that one. A page
    // that leaves after this returns finds m_closing false, and removePage() then closes the empty
    // window.
    if (m_pages.empty())
        event->accept();
    else
        event->ignore();
}

void VKLTabHostWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes on losing activation as well, so the window must be checked to be active
    // before the page is told.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (VKLTarnixWindowController* controller = currentController())
            controller->windowDidBecomeMain();
    if (event->type() == QEvent::WindowStateChange)
        validateMenus();
}

// --- Menus -----------------------------------------------------------------------------------

void VKLTabHostWindow::buildMenus()
{
    Actions& a = *m_actions;
    // Looks up the page when the action is triggered, not when the menu is built, so one action
    // serves whichever tab is current then. Without a page nothing happens.
    const auto withCurrent = [this](auto call) {
        return [this, call] {
            if (VKLTarnixWindowController* controller = currentController())
                call(*controller);
        };
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    a.save = file->addAction(tr("Save Workspace"));
    connect(a.save, &QAction::triggered, this, withCurrent([](auto& c) { c.saveWorkspace(); }));
    a.emptyTrash = file->addAction(tr("Empty Trash…"));
    connect(a.emptyTrash, &QAction::triggered, this, withCurrent([](auto& c) { c.emptyTrash(); }));
    file->addSeparator();
    a.closeTab = file->addAction(tr("Close Tab"));
    connect(a.closeTab, &QAction::triggered, this, withCurrent([](auto& c) { c.performClose(); }));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    a.undo = edit->addAction(tr("Undo"));
    connect(a.undo, &QAction::triggered, this, withCurrent([](auto& c) { c.undo(); }));
    a.redo = edit->addAction(tr("Redo"));
    connect(a.redo, &QAction::triggered, this, withCurrent([](auto& c) { c.redo(); }));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Left without text here, as the titles depend on the current state; validateMenus() fills
    // them in.
    a.tabBar = view->addAction(QString());
    connect(a.tabBar, &QAction::triggered, this, [this] { setTabBarWanted(!isTabBarShown()); });
    a.sidebar = view->addAction(QString());
    connect(a.sidebar, &QAction::triggered, this, withCurrent([](auto& c) { c.toggleSidebar(); }));
    a.statusBar = view->addAction(QString());
    connect(a.statusBar, &QAction::triggered, this, [] {
        // The setting is shared by the application, not kept per window. It is stored before the
        // signal goes out, so receivers that read it get the new value.
        const auto& option = VKLConf::spaceBottomStatusbarVisible();
        option.set(!option.value());
        Q_EMIT VKLSettingsChanges::shared().spaceBottomStatusbarVisibleChanged();
    });
    a.fullScreen = view->addAction(QString());
    connect(a.fullScreen, &QAction::triggered, this,
            [this] { isFullScreen() ? showNormal() : showFullScreen(); });

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    a.newTab = window->addAction(tr("New Tab"));
    connect(a.newTab, &QAction::triggered, this, &VKLTabHostWindow::showPlusMenu);
    a.moveTab = window->addAction(tr("Move Tab to New Window"));
    connect(a.moveTab, &QAction::triggered, this,
            withCurrent([this](auto& c) { moveTabToNewWindow(c); }));

    // Most state shown in the menus changes without notice to this window, so it is read again
    // each time a menu opens.
    for (QMenu* menu : {file, edit, view, window})
        connect(menu, &QMenu::aboutToShow, this, &VKLTabHostWindow::validateMenus);
    validateMenus();
}

void VKLTabHostWindow::validateMenus()
{
    if (!m_actions->undo)
        return; // the application's menus validate themselves
    Actions& a = *m_actions;
    const VKLTarnixWindowController* controller = currentController();
    // The undo records are shared by the application, so Undo and Redo show the same state
    // whichever tab is current.
    const auto& recorder = VKLFileOperationRecorder::shared();
    const int groups = int(recorder.records.size());
    a.undo->setEnabled(VKLFileOperationUndoRedo::shared().canUndo());
    a.redo->setEnabled(Titles::redoEnabled(groups, recorder.recordIndex));
    a.tabBar->setText(Titles::tabBarTitle(isTabBarShown()));
    // Without a current page the sidebar counts as hidden.
    a.sidebar->setText(
        Titles::sidebarTitle(controller && controller->viewController()->sidebarVisible()));
    a.statusBar->setText(Titles::statusBarTitle(VKLConf::spaceBottomStatusbarVisible().value()));
    a.fullScreen->setText(Titles::fullScreenTitle(isFullScreen()));
    a.moveTab->setEnabled(isTabbed());
}
