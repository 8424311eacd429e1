#include "VKLAppDelegate.h"

#include "App/VKLAppMenus.h"
#include "App/VKLFileManagerService.h"
#include "App/VKLGoogleReporter.h"
#include "App/VKLHotkeyManager.h"
#include "App/VKLOpenRequestBatch.h"
#include "App/VKLPasteboardWatch.h"
#include "App/VKLQuitGuard.h"
#include "App/VKLQuitSignals.h"
#include "App/VKLRestorePlan.h"
#include "App/VKLShellHooks.h"
#include "App/VKLSingleInstance.h"
#include "App/VKLUpdateCheck.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLDefaultFolderViewer.h"
#include "Launcher/VKLAppIndexCatalog.h"
#include "Launcher/VKLAppManager.h"
#include "Launcher/VKLLauncherChanges.h"
#include "Launcher/VKLQuickLauncherManager.h"
#include "Model/VKLEntryPointManager.h"
#include "Operations/VKLCutShortCopies.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "Operations/VKLLeftoverJournal.h"
#include "Platform/Desktop/ActivationToken.h"
#include "Platform/Desktop/RecentFilesRecorder.h"
#include "Platform/Desktop/RecentFilesWatch.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/TrashExpunge.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Services/VKLFileTagManager.h"
#include "Services/VKLFileThumbLoader.h"
#include "Services/VKLItemProperties.h"
#include "Sidebar/VKLGtkBookmarkSync.h"
#include "Trash/VKLTrashService.h"
#include "UI/App/VKLAppMenuBar.h"
#include "UI/App/VKLAppStatusItem.h"
#include "UI/App/VKLFeedbackWindowController.h"
#include "UI/App/VKLItemsPreview.h"
#include "UI/App/VKLWorkspaceCommands.h"
#include "UI/Basic/VKLAppearanceApplier.h"
#include "UI/Workspace/VKLStatusWorkspacesPopover.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "UI/Workspace/VKLTarnixsChooseController.h"
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QMenu>

namespace {

void queue(QObject* context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

} // namespace

VKLAppDelegate::VKLAppDelegate(std::function<void()> quit)
    : m_quit(std::move(quit))
    , m_cleanUps(std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.clean-up"), 1))
{
    if (!m_quit)
        m_quit = [] { QCoreApplication::quit(); };
}

VKLAppDelegate::~VKLAppDelegate()
{
    if (!m_shellSetUp)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    VKLTabHostWindow::setMenuBarFiller({});
    setOwnItemPropertiesHandler({});
    VKLShellHooks& hooks = VKLShellHooks::shared();
    hooks.checkUpdateAndRequestReview = nullptr;
    hooks.showFeedbackWindow = nullptr;
    hooks.updateActivationPolicy = nullptr;
    hooks.quit = nullptr;
}

bool VKLAppDelegate::handOverToRunningInstance(const QStringList& launchPaths,
                                               const QString& activationToken)
{
    m_instance = std::make_unique<VKLSingleInstance>();
    const auto role = m_instance->start(launchPaths, activationToken);
    platform::forgetLaunchActivationToken();
    if (role == VKLSingleInstance::Role::HandedOver)
        return true;
    platform::adoptActivationToken(activationToken);
    return false;
}

void VKLAppDelegate::startUp(const QStringList& launchPaths)
{
    m_requests = std::make_unique<VKLOpenRequestBatch>();
    if (m_instance) {
        m_instance->onOpenPaths = [this](const QStringList& paths) {
            m_requests->openFiles(paths);
        };
        m_instance->onReopen = [this] { reopen(); };
    }
    m_pasteboardWatch = std::make_unique<VKLPasteboardWatch>();
    m_gtkBookmarks = std::make_unique<VKLGtkBookmarkSync>();
    platform::RecentFilesRecorder::shared().refreshFolder();
    m_recentFilesWatch = std::make_unique<platform::RecentFilesWatch>();
    // Whether we are the desktop's folder viewer is read from the installed applications and
    // the mimeapps.list files: answered from the application index's reading of both once it
    // holds them, rather than reading them again. Asked on the service's worker all the same:
    // the question is the run's first of the MIME database, whose loading would otherwise hold
    // the main thread while the first window is built.
    m_fileManagerService = std::make_unique<VKLFileManagerService>(
        [] { return QDBusConnection::sessionBus(); }, *m_requests,
        [] {
            return VKLDefaultFolderViewer::isOwn(
                VKLAppManager::shared().defaultApplication(QStringLiteral("inode/directory")));
        });
    connect(
        &VKLLauncherChanges::shared(), &VKLLauncherChanges::appIndexUpdated,
        m_fileManagerService.get(), [this] { m_fileManagerService->updateInBackground(); },
        Qt::SingleShotConnection);
    // On a worker: it removes what an earlier run left there, and the file system is no work for
    // the main thread while the first window is being built.
    m_cleanUps->run([drops = VKLConf::dropsURL().toLocalFile()] { resetDropsFolder(drops); });
    startServices();
    setUpShell();
    restoreWindows();
    if (!launchPaths.isEmpty())
        m_requests->openFiles(launchPaths);
    // Where the desktop's terminal is is not looked up at all until a terminal is asked for:
    // finding it may start the desktop's settings program, work the start has no use for.
}

// The services in the order they build on each other. The update check is installed first:
// the data centre's start runs it. Reports and update checks go out only to the addresses set
// in the settings, which are empty unless a build or the user fills them in.
void VKLAppDelegate::startServices()
{
    m_updateCheck = std::make_unique<VKLUpdateCheck>();
    VKLUpdateCheck::install(*m_updateCheck);
    VKLDataCenter::shared().start();
    // What copies of a run that crashed left half-made goes, off the main thread; the folders
    // they were filling stay, and the user learns which, once the windows are open: an alert
    // shown before them would stand behind them.
    m_cleanUps->run([this, folder = platform::dataFolder() + QStringLiteral("/inflight")] {
        QStringList cutShort;
        VKLLeftoverJournal::shared().start(folder, &cutShort);
        if (!cutShort.isEmpty())
            platform::runOnMainThread(this, [this, cutShort] {
                queueOpening([cutShort] { VKLCutShortCopies::announce(cutShort); });
            });
    });
    // What put backs of a run cut short set aside in the trashes' holding folders goes.
    m_cleanUps->run([roots = VKLTrashService::volumeRoots()] {
        platform::TrashExpunge::shared().emptyLater(VKLTrashScan::trashFolders(roots));
    });
    VKLGoogleReporter::configureAnalytics();
    // The installed applications are read again on the index's worker while the first window
    // is built and painted: read after that paint, the reading came last and the start reached
    // idle only once it ended. Until it ends, menus answer from the last run's index.
    VKLAppManager::shared().load();
    VKLApplicationCatalog::setShared(std::make_unique<VKLAppIndexCatalog>(VKLAppManager::shared()));
    VKLFileOperationUndoRedo::shared().setNewFileMaker(
        [](const QString& name, const QString& folder) {
            return VKLDataCenter::shared().expandNewfileName(name, folder);
        });
    VKLEntryPointManager::shared().refreshHomePoints();
    VKLHotkeyManager::shared().setWorkspaceChooser(
        [] { VKLTarnixsChooseController::showShared(); });
    VKLHotkeyManager::shared().load();
    VKLQuickLauncherManager::shared().load();
    VKLFileThumbLoader::shared().updateThumbMaxCount();
    VKLFileTagManager::shared().start();
}

void VKLAppDelegate::setUpShell(std::function<bool()> trayAvailable)
{
    if (m_shellSetUp)
        return;
    m_shellSetUp = true;
    // The look chosen in the preferences holds from the first window on, not only after it is
    // chosen again.
    VKLAppearanceApplier::apply();
    // Qt closes every window before aboutToQuit, so the open windows are remembered when the
    // quit is asked for; each window still saves its own workspace as it closes.
    qApp->installEventFilter(this);
    // A quit while file operations run stops them first (asking the user; the session's signals
    // do not ask), so nothing half-written stays behind.
    m_quitGuard = std::make_unique<VKLQuitGuard>([this] { m_quit(); });
    m_quitSignals =
        std::make_unique<VKLQuitSignals>([guard = m_quitGuard.get()] { guard->quitNow(); });
    // Closing the last window is decided here, not by Qt.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QGuiApplication::lastWindowClosed, this, &VKLAppDelegate::lastWindowClosed);

    m_statusItem = std::make_unique<VKLAppStatusItem>(std::move(trayAvailable));
    m_statusItem->onClicked = [this](QPoint at) { statusItemClicked(at); };
    m_statusItem->menuItems = [] {
        return VKLAppMenus::dockMenu(VKLDataCenter::shared().spaceNames(), [](const QString& name) {
            return VKLTarnixWindowController::opened(name) != nullptr;
        });
    };
    m_statusItem->onMenuItem = [](const VKLAppMenus::Item& item) {
        if (item.kind == VKLAppMenus::Item::Kind::OpenWorkspace)
            VKLWorkspaceCommands::openWorkspace(item.title);
        else if (item.kind == VKLAppMenus::Item::Kind::NewWorkspace)
            VKLWorkspaceCommands::newWorkspaceWindow();
    };
    m_statusItem->onQuit = [guard = m_quitGuard.get()] { guard->requestQuit(); };
    m_statusItem->setupStatusItem(VKLConf::appStatusbarEntry().value());

    m_menus = std::make_unique<VKLAppMenuBar>();
    VKLTabHostWindow::setMenuBarFiller(
        [menus = m_menus.get()](QMenuBar& bar) { menus->fill(bar); });
    installShellHooks();
    // The desktop's file browser may be missing, or be this program: our preview panel shows
    // the items then.
    setOwnItemPropertiesHandler(
        [](const QStringList& paths) { VKLItemsPreview::showShared(paths); });
}

void VKLAppDelegate::installShellHooks()
{
    m_reviewRequest = std::make_unique<VKLReviewRequest>();
    VKLShellHooks& hooks = VKLShellHooks::shared();
    hooks.checkUpdateAndRequestReview = [review = m_reviewRequest.get()] {
        review->checkUpdateAndRequestReview();
    };
    hooks.showFeedbackWindow = [] { VKLFeedbackWindowController::show(); };
    // There is no dock here: every window has its own task-bar entry, so nothing to switch.
    hooks.updateActivationPolicy = [] {};
    hooks.quit = [guard = m_quitGuard.get()] { guard->requestQuit(); };
}

// Received drops land in "Drops" under the runtime folder; what an earlier run left is stale.
void VKLAppDelegate::resetDropsFolder(const QString& drops)
{
    auto& fileSystem = platform::FileSystem::shared();
    try {
        if (fileSystem.itemExists(drops))
            fileSystem.removeItem(drops);
        fileSystem.createDirectory(drops, true, std::nullopt);
    } catch (const platform::FileError&) {
        // Without the folder, drops that bring file contents are refused; nothing to undo here.
    }
}

bool VKLAppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit && !m_quitting) {
        m_quitting = true;
        VKLTarnixWindowController::saveOpenWindows();
    }
    return QObject::eventFilter(watched, event);
}

void VKLAppDelegate::restoreWindows()
{
    const VKLRestorePlan plan = VKLRestorePlan::fromSavedState();
    for (const QString& name : plan.windows)
        queueOpening([name] { VKLWorkspaceCommands::openWorkspace(name); });
    for (const QStringList& group : plan.tabGroups)
        queueOpening([group] { openTabGroup(group); });
    VKLWorkspaceWindowRegistry::shared().clearCloseTabAction();
    if (!plan.fallback)
        return;
    const QString name = *plan.fallback;
    if (plan.createDefault) {
        VKLTarnixData data;
        data.fullscreen = false;
        data.pinTop = false;
        data.sidebarWidth = VKLConf::sidebarDefaultWidth;
        data.layoutId = VKLConf::defaultLayout().value();
        QString error;
        if (!VKLDataCenter::shared().saveSpaceData(data, name, &error))
            qCWarning(lcWorkspaces).noquote() << "Cannot save the workspace" << name << error;
    }
    queueOpening([name] { VKLWorkspaceCommands::openWorkspace(name); });
}

// Openings run in the order queued, one per turn of the event loop, so the windows already
// open paint and take input between them.
void VKLAppDelegate::queueOpening(std::function<void()> opening)
{
    m_openings.push_back(std::move(opening));
    if (m_openings.size() == 1)
        queue(this, [this] { openNext(); });
}

void VKLAppDelegate::openNext()
{
    if (m_openings.empty())
        return;
    const std::function<void()> opening = std::move(m_openings.front());
    m_openings.pop_front();
    if (!m_openings.empty())
        queue(this, [this] { openNext(); });
    opening();
}

void VKLAppDelegate::openTabGroup(const QStringList& names)
{
    for (const VKLTabGroupStep& step : tabGroupWalk(names)) {
        const auto controller = VKLTarnixWindowController::openWorkspaceWindow(step.name);
        VKLTarnixWindowController* next =
            step.before ? VKLTarnixWindowController::opened(*step.before) : nullptr;
        VKLTabHostWindow* host = next ? next->host() : nullptr;
        if (host && next != controller.get() && controller->host() != host) {
            if (VKLTabHostWindow* old = controller->host())
                old->removePage(*controller);
            host->addPage(*controller, next);
        }
        controller->showWindow();
    }
}

void VKLAppDelegate::reopen()
{
    VKLTarnixWindowController* current = VKLWorkspaceCommands::openCurrent();
    bool anyShown = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<VKLTabHostWindow*>(widget) && widget->isVisible() &&
            !widget->isMinimized())
            anyShown = true;
    }
    const auto& registry = VKLWorkspaceWindowRegistry::shared();
    switch (reopenAction(anyShown, !registry.isEmpty(), current != nullptr)) {
    case VKLReopenAction::Restore:
        restoreWindows();
        break;
    case VKLReopenAction::Nothing:
    case VKLReopenAction::ShowCurrent:
        // Without the desktop's own reopen handling, the window in front comes forward.
        if (current) {
            current->showWindow();
            break;
        }
        [[fallthrough]];
    case VKLReopenAction::ShowRegistered:
        if (VKLTarnixWindowController* any =
                VKLTarnixWindowController::opened(registry.names().value(0)))
            any->showWindow();
        break;
    }
}

void VKLAppDelegate::statusItemClicked(QPoint globalAnchor)
{
    if (!m_workspacesPopover)
        m_workspacesPopover = std::make_unique<VKLStatusWorkspacesPopover>();
    m_workspacesPopover->toggle(globalAnchor);
}

void VKLAppDelegate::lastWindowClosed()
{
    if (m_quitting)
        return;
    VKLWorkspaceWindowRegistry::shared().saveCloseTabAction();
    if (m_statusItem && m_statusItem->isShown())
        return;
    // Running copies finish first; a window opened again meanwhile keeps the program.
    m_quitGuard->quitWhenIdle([] { return VKLWorkspaceWindowRegistry::shared().isEmpty(); });
}
