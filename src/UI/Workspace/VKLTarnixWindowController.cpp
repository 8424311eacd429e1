#include "VKLTarnixWindowController.h"

#include "App/VKLHotkeyManager.h"
#include "App/VKLShellHooks.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSettingsChanges.h"
#include "Core/VKLTerminalLookup.h"
#include "Operations/VKLFileOperationRecorder.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/StartPreload.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Services/VKLItemProperties.h"
#include "SpaceView/VKLContextMenuBuilder.h"
#include "Trash/VKLTrashEmptier.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Operations/VKLConflictDialogPresenter.h"
#include "UI/Operations/VKLTaskListPopViewController.h"
#include "UI/Sidebar/VKLTarnixSidebarView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Vocabulary/VKLContextMenuMaker.h"
#include "UI/Workspace/VKLButtonToolbarItem.h"
#include "UI/Workspace/VKLLayoutsToolbarItem.h"
#include "UI/Workspace/VKLSquareToolbarPane.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixContainerView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLToolbar.h"
#include "UI/Workspace/VKLToolbarItem.h"
#include "UI/Workspace/VKLWindowsHeldPastExit.h"
#include "UI/Workspace/VKLWorkspaceNameToolbarItem.h"
#include "UI/Workspace/VKLWorkspaceStatusItem.h"
#include "UI/Workspace/VKLWorkspacesPopover.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLToolbarSync.h"
#include "Workspace/VKLWindowKeySteps.h"
#include "Workspace/VKLWindowPlacement.h"
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace ids = VKLToolbarIdentifiers;
namespace Steps = VKLWindowKeySteps;

namespace {

using Controllers =
    VKLWindowsHeldPastExit<std::map<QString, std::shared_ptr<VKLTarnixWindowController>>>;

Controllers& controllers()
{
    static platform::SharedInstance<Controllers> instance;
    return instance.get([] {
        // Windows go while the application still exists, not among the static objects.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            Controllers gone;
            gone.swap(controllers());
        });
        return std::make_unique<Controllers>();
    });
}

using Retired = VKLWindowsHeldPastExit<std::vector<std::shared_ptr<VKLTarnixWindowController>>>;

Retired& retired()
{
    static platform::SharedInstance<Retired> instance;
    return instance.get([] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            Retired gone;
            gone.swap(retired());
        });
        return std::make_unique<Retired>();
    });
}

// A closed controller may be deep in its own call (a key, a menu): it goes on the next turn of
// the loop, or at quit. The queued call holds no controller: one still queued when the
// application ends is destroyed inside Qt's posted-event lock, where a widget's destructor
// would wait on that same lock for ever.
void retireLater(std::shared_ptr<VKLTarnixWindowController> controller)
{
    const bool first = retired().empty();
    retired().push_back(std::move(controller));
    if (first) {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                Retired gone;
                gone.swap(retired());
            },
            Qt::QueuedConnection);
    }
}

VKLWorkspaceWindowRegistry& registry()
{
    return VKLWorkspaceWindowRegistry::shared();
}

QList<QRectF> screenFrames()
{
    QList<QRectF> frames;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        frames.append(primary->geometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            frames.append(screen->geometry());
    return frames;
}

VKLTarnixData defaultRecord()
{
    VKLTarnixData data;
    data.fullscreen = false;
    data.pinTop = false;
    data.sidebarWidth = VKLConf::sidebarDefaultWidth;
    data.layoutId = VKLConf::defaultLayout().value();
    return data;
}

} // namespace

// --- The open windows ------------------------------------------------------------------------

std::shared_ptr<VKLTarnixWindowController>
VKLTarnixWindowController::openWorkspaceWindow(const QString& name, bool skipFullScreen,
                                               bool cascade)
{
    if (const auto it = controllers().find(name); it != controllers().end())
        return it->second;
    VKLTarnixData data = VKLDataCenter::loadSpaceData(VKLDataCenter::shared().spacePath(name))
                             .value_or(defaultRecord());
    VKLTarnixWindowController* from = current();
    if (cascade && from && from->host() && from->host()->screen()) {
        data.frame = VKLWindowPlacement::cascade(from->host()->geometry(),
                                                 from->host()->screen()->availableGeometry());
    }
    auto controller = std::make_shared<VKLTarnixWindowController>(name, data, skipFullScreen);
    controllers()[name] = controller;
    registry().add(name, controller.get());
    VKLShellHooks::shared().runUpdateActivationPolicy();
    return controller;
}

VKLTarnixWindowController* VKLTarnixWindowController::opened(const QString& name)
{
    const auto it = controllers().find(name);
    return it == controllers().end() ? nullptr : it->second.get();
}

VKLTarnixWindowController* VKLTarnixWindowController::current()
{
    return dynamic_cast<VKLTarnixWindowController*>(registry().current());
}

void VKLTarnixWindowController::showWorkspace(const QString& name, VKLTabHostWindow& host)
{
    const auto controller = openWorkspaceWindow(name, true, false);
    if (controller->host() != &host) {
        if (VKLTabHostWindow* old = controller->host())
            old->removePage(*controller);
        host.addPage(*controller);
    }
    controller->showWindow();
}

void VKLTarnixWindowController::deleteWorkspace(const QString& name)
{
    deleteWorkspaces({name});
}

void VKLTarnixWindowController::deleteWorkspaces(const QStringList& names)
{
    // The data centre drops the shortcut before it removes the file: dropping it makes an
    // open window save its record, which must not outlive the deletion.
    for (const QString& name : names)
        VKLDataCenter::shared().deleteSpace(name);
    for (const QString& name : names) {
        if (VKLTarnixWindowController* controller = opened(name)) {
            controller->setAutoSave(false);
            controller->performClose();
        }
    }
}

void VKLTarnixWindowController::renameOpenWorkspace(const QString& from, const QString& to)
{
    const auto found = controllers().find(from);
    if (from == to || found == controllers().end() || controllers().count(to))
        return;
    const std::shared_ptr<VKLTarnixWindowController> controller = found->second;
    controllers().erase(found);
    controllers()[to] = controller;
    registry().rename(from, to);
    controller->m_viewController->rename(to);
}

void VKLTarnixWindowController::saveOpenWindows()
{
    registry().saveOpenWindows([](VKLWorkspaceWindow& window) -> std::optional<QStringList> {
        auto* controller = dynamic_cast<VKLTarnixWindowController*>(&window);
        if (!controller || !controller->host() || !controller->host()->isTabbed())
            return std::nullopt;
        return controller->host()->titles();
    });
}

// --- Making ----------------------------------------------------------------------------------

VKLTarnixWindowController::VKLTarnixWindowController(const QString& name, const VKLTarnixData& data,
                                                     bool skipFullScreen)
    : m_trashEmptier(new VKLTrashEmptier(this))
{
    // The tool bar measures the window's first texts.
    platform::StartPreload::awaitFontConfiguration();
    buildPage();
    chooseFrame(data, skipFullScreen);
    m_viewController->loadWorkspace(name, data, this);
    if (auto* item =
            qobject_cast<VKLWorkspaceNameToolbarItem*>(m_toolbar->item(ids::workspaceName())))
        item->update(name);
    // The pin is applied only where the toolbar offers it, so it can be taken back.
    applyPinned(data.pinTop.value_or(false) &&
                qobject_cast<VKLButtonToolbarItem*>(m_toolbar->item(ids::pinTop())));
    if (data.hiddenVisible.value_or(false) && VKLConf::keepHiddenVisible().value())
        setButtonChecked(ids::hiddenFiles(), true);
    observeSettings();
    m_viewController->contentView()->setTabHandler([this](bool next) {
        platform::KeyEvent tab;
        tab.keyCode = platform::KeyCode::Tab;
        tab.modifierFlags = next ? 0 : platform::ModifierFlag::Shift;
        return handleKeyDown(tab);
    });
}

VKLTarnixWindowController::~VKLTarnixWindowController()
{
    stopObservingSettings();
    m_workspacesPopover.reset();
    delete m_page.data();
}

void VKLTarnixWindowController::buildPage()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("VKLTarnixWindowPage"));
    auto* box = new QVBoxLayout(m_page);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_toolbar = new VKLToolbar(*this, m_page);
    m_viewController = new VKLTarnixViewController(m_page);
    box->addWidget(m_toolbar);
    box->addWidget(m_viewController, 1);
    // The layout chooser is made with the toolbar, before the first layout is built.
    m_toolbar->showSharedArrangement();
    // A customised toolbar brings new items that know nothing of this window yet.
    connect(m_toolbar, &VKLToolbar::itemsRebuilt, this, [this] { restoreToolbarItemStates(); });
    m_conflicts = std::make_shared<VKLConflictDialogPresenter>(m_page);
    connect(m_viewController, &VKLTarnixViewController::layoutBuilt, this,
            [this](VKLTarnixLayoutId id) {
                if (auto* item =
                        qobject_cast<VKLLayoutsToolbarItem*>(m_toolbar->item(ids::layouts())))
                    item->selectLayout(id);
            });
    connect(m_viewController, &VKLTarnixViewController::renamed, this, [this](const QString& name) {
        if (auto* item =
                qobject_cast<VKLWorkspaceNameToolbarItem*>(m_toolbar->item(ids::workspaceName())))
            item->update(name);
        if (m_statusItem)
            m_statusItem->setName(name);
        if (m_host)
            m_host->pageRenamed(*this);
    });
}

void VKLTarnixWindowController::chooseFrame(const VKLTarnixData& data, bool skipFullScreen)
{
    const bool placed = VKLWindowPlacement::programPlacesWindows();
    setAlignCenter(placed);
    m_storedPlace = data.frame.topLeft();
    const QScreen* screen = QGuiApplication::screenAt(data.frame.center().toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const std::optional<QRectF> available =
        screen ? std::optional<QRectF>(screen->availableGeometry()) : std::nullopt;
    // The default size also serves a window restored in full screen: it is what the window
    // returns to when it leaves full screen.
    const QSizeF size = VKLWindowPlacement::defaultWindowSize(available);
    if (!skipFullScreen && data.fullscreen.value_or(false)) {
        m_initialFrame = QRectF(QPointF(0, 0), size);
        m_enterFullScreen = true;
        return;
    }
    if (VKLWindowPlacement::isFrameUsable(data.frame, screenFrames())) {
        m_initialFrame =
            available ? VKLWindowPlacement::fitInside(data.frame, *available) : data.frame;
        setAlignCenter(false);
        if (!placed)
            m_initialFrame.moveTopLeft(QPointF(0, 0));
    } else {
        m_initialFrame = QRectF(QPointF(0, 0), size);
    }
}

void VKLTarnixWindowController::observeSettings()
{
    const auto* settings = &VKLSettingsChanges::shared();
    m_observers.push_back(connect(settings, &VKLSettingsChanges::terminalAppChanged, this,
                                  [this] { m_toolbar->openInTerminalChanged(); }));
    // The desktop's terminal is looked up only when first asked for: its image comes then.
    m_observers.push_back(connect(&VKLTerminalLookup::shared(), &VKLTerminalLookup::terminalKnown,
                                  this, [this] { m_toolbar->openInTerminalChanged(); }));
    m_observers.push_back(connect(settings, &VKLSettingsChanges::editorAppChanged, this,
                                  [this] { m_toolbar->openInEditorChanged(); }));
    m_observers.push_back(connect(settings, &VKLSettingsChanges::workspaceStatusbarEntryChanged,
                                  this, [this] { updateStatusItem(); }));
}

void VKLTarnixWindowController::stopObservingSettings()
{
    for (const QMetaObject::Connection& connection : m_observers)
        disconnect(connection);
    m_observers.clear();
}

QString VKLTarnixWindowController::name() const
{
    return m_viewController->name().value_or(QString());
}

VKLTabHostWindow* VKLTarnixWindowController::host() const
{
    return m_host;
}

void VKLTarnixWindowController::setHost(VKLTabHostWindow* host)
{
    m_host = host;
    if (host)
        host->setPinned(m_pinned);
}

// --- Showing and closing ---------------------------------------------------------------------

void VKLTarnixWindowController::showWindow()
{
    registry().setCurrent(this);
    const bool ownWindow = !m_host;
    if (ownWindow) {
        auto* host = new VKLTabHostWindow;
        host->setGeometry(m_initialFrame.toRect());
        host->addPage(*this);
    }
    m_host->selectPage(*this);
    if (firstVisible()) {
        setFirstVisible(false);
        // The panes asked for the keyboard before they were in this window, which forgot it.
        if (VKLSpaceSquareView* pane = activeSquare())
            pane->focusContent();
        // A workspace that joins a shown window as its tab leaves that window where it is.
        if (ownWindow && alignCenter() && m_host->screen()) {
            QRect frame = m_host->frameGeometry();
            frame.moveCenter(m_host->screen()->availableGeometry().center());
            m_host->move(frame.topLeft());
        }
        // Full screen is asked for before the window shows, so it goes with the first showing.
        // Asked for after it, a Wayland compositor first answered the showing with an ordinary
        // window: the window reported itself out of full screen (and a save then recorded so)
        // until its first ordinary frame was drawn and the answer to the request came.
        if (m_enterFullScreen)
            m_host->setWindowState(
                (m_host->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) |
                Qt::WindowFullScreen);
        // The status item and pane 0's activation follow once the window's first events are
        // handled (a pane focused meanwhile stays active); nothing waits on a clock for them.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_cleanedUp)
                    return;
                if (!m_viewController->squares().empty() && !m_viewController->activePane())
                    m_viewController->squares().front()->setIsActivated(true);
                updateStatusItem();
            },
            Qt::QueuedConnection);
    }
    bringForward(*m_host);
    VKLWindowController::showWindow();
}

void VKLTarnixWindowController::windowDidBecomeMain()
{
    registry().setCurrent(this);
}

void VKLTarnixWindowController::performClose()
{
    if (m_cleanedUp)
        return;
    std::optional<QStringList> tabs;
    if (m_host && m_host->isTabbed())
        tabs = m_host->titles();
    registry().noteClosingTab(name(), tabs);
    cleanup();
}

void VKLTarnixWindowController::cleanup()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    stopObservingSettings();
    m_statusItem.reset();
    const QString workspace = name();
    if (m_autoSave) {
        QString error;
        if (!VKLDataCenter::shared().saveSpaceData(collectSpaceData(), workspace, &error))
            qCWarning(lcWorkspaces).noquote() << "Cannot save the workspace" << workspace << error;
    }
    // Clears the current window too when it is this one.
    registry().windowClosed(workspace);
    std::shared_ptr<VKLTarnixWindowController> self;
    if (const auto it = controllers().find(workspace); it != controllers().end()) {
        self = it->second;
        controllers().erase(it);
    }
    if (m_popover)
        m_popover->close();
    if (m_workspacesPopover)
        m_workspacesPopover->close();
    if (m_host)
        m_host->removePage(*this);
    VKLWindowController::close();
    VKLShellHooks::shared().runUpdateActivationPolicy();
    if (self)
        retireLater(std::move(self));
}

bool VKLTarnixWindowController::saveWithHotkey(const std::optional<QString>& hotkeyText)
{
    VKLTarnixData data = collectSpaceData();
    data.hotkey = hotkeyText;
    QString error;
    if (!VKLDataCenter::shared().saveSpaceData(data, name(), &error))
        qCWarning(lcWorkspaces).noquote() << "Cannot save the workspace" << name() << error;
    return true; // written here or failed here: the file is not the caller's to write
}

bool VKLTarnixWindowController::saveWorkspace()
{
    QString error;
    if (VKLDataCenter::shared().saveSpaceData(collectSpaceData(), name(), &error))
        return true;
    saveFailed(error);
    return false;
}

void VKLTarnixWindowController::saveFailed(const QString& reason) const
{
    qCWarning(lcWorkspaces).noquote() << "Cannot save the workspace" << name() << reason;
    platform::AlertMessage alert;
    alert.style = platform::AlertStyle::Critical;
    alert.text = tr("The workspace \"%1\" could not be saved.").arg(name());
    alert.informativeText = reason;
    platform::AlertPresenter::shared().showMessage(alert);
}

VKLTarnixData VKLTarnixWindowController::collectSpaceData() const
{
    VKLTarnixData data = m_viewController->collectSpaceData();
    if (m_host) {
        data.frame =
            m_host->isFullScreen() ? QRectF(m_host->normalGeometry()) : QRectF(m_host->geometry());
        data.fullscreen = m_host->isFullScreen();
        // The compositor placed the window: the record keeps the place it came with.
        if (!VKLWindowPlacement::programPlacesWindows())
            data.frame.moveTopLeft(m_storedPlace);
    }
    data.pinTop = m_pinned;
    return data;
}

bool VKLTarnixWindowController::isFullScreen() const
{
    return m_host && m_host->isFullScreen() && m_host->currentController() == this;
}

void VKLTarnixWindowController::updateStatusItem()
{
    if (!VKLConf::workspaceStatusbarEntry().value()) {
        m_statusItem.reset();
        return;
    }
    if (m_statusItem)
        return;
    // The item goes with the window (cleanup), and follows its renames.
    m_statusItem = VKLWorkspaceStatusItem::make(name(), [this] { showWindow(); });
}
