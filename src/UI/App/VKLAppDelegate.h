#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class VKLAppMenuBar;
class VKLAppStatusItem;
class VKLFileManagerService;
class VKLOpenRequestBatch;
class VKLPasteboardWatch;
class VKLGtkBookmarkSync;
class VKLQuitGuard;
class VKLQuitSignals;
class VKLReviewRequest;
class VKLSingleInstance;
class VKLStatusWorkspacesPopover;
class VKLUpdateCheck;
namespace platform {
class RecentFilesWatch;
class WorkerPool;
} // namespace platform

// The spine of the program: hands the launch's folders to an instance already running, else
// starts the services in a fixed order, puts up the status icon and the application menus,
// reopens the windows and tab groups of the last run and serves the open requests that arrive
// later (second launches, the desktop's file-manager calls). Remembers the open windows when
// the application quits (also on SIGTERM, SIGINT and SIGHUP), and decides what happens when
// the last window is closed by hand. Main thread.
class VKLAppDelegate : public QObject {
    Q_OBJECT
public:
    // `quit` ends the application; by default QCoreApplication::quit().
    explicit VKLAppDelegate(std::function<void()> quit = {});
    ~VKLAppDelegate() override;

    // Before anything else is set up: true when an instance already runs and took the
    // launch's paths (and its activation token), so this process only exits (status 0).
    // Either way the token leaves the environment; a first instance keeps it for its first
    // window.
    bool handOverToRunningInstance(const QStringList& launchPaths,
                                   const QString& activationToken = {});
    // Once the platform services are installed: the start in its order, ending with the
    // windows of the last run and the launch's paths. Runs once.
    void startUp(const QStringList& launchPaths);

    // The parts of the start after the services: quit handling, the status icon (shown when
    // its setting is on and `trayAvailable` answers yes; Qt's answer by default), the menus,
    // the shell's hooks and the Get Info route.
    void setUpShell(std::function<bool()> trayAvailable = {});
    // Queues the opening of the last run's lone windows, then its tab groups; without any
    // that still exist, the first saved workspace, or a new "Default" saved at once.
    void restoreWindows();
    // Opens the workspaces as one tab group, in the given order, the first tab in front.
    static void openTabGroup(const QStringList& names);
    // A launch without paths (the stand-in for a click on the dock icon).
    void reopen();
    // The status icon was clicked: the workspace list at the point, or closed when shown.
    void statusItemClicked(QPoint globalAnchor);
    VKLStatusWorkspacesPopover* workspacesPopover() const { return m_workspacesPopover.get(); }
    // The last window was closed by hand: its group (or workspace) is remembered; the program
    // stays while the status icon shows, else until the running file operations have ended.
    void lastWindowClosed();

    VKLAppStatusItem* statusItem() const { return m_statusItem.get(); }
    VKLAppMenuBar* menus() const { return m_menus.get(); }
    bool isQuitting() const { return m_quitting; }
    VKLQuitGuard* quitGuard() const { return m_quitGuard.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startServices();
    void queueOpening(std::function<void()> opening);
    void openNext();
    void installShellHooks();
    static void resetDropsFolder(const QString& drops);

    std::function<void()> m_quit;
    std::unique_ptr<VKLSingleInstance> m_instance;
    std::unique_ptr<VKLOpenRequestBatch> m_requests;
    std::unique_ptr<VKLPasteboardWatch> m_pasteboardWatch;
    std::unique_ptr<VKLGtkBookmarkSync> m_gtkBookmarks;
    std::unique_ptr<platform::RecentFilesWatch> m_recentFilesWatch;
    std::unique_ptr<VKLFileManagerService> m_fileManagerService;
    std::unique_ptr<VKLUpdateCheck> m_updateCheck;
    std::unique_ptr<VKLReviewRequest> m_reviewRequest;
    std::unique_ptr<VKLQuitGuard> m_quitGuard;
    std::unique_ptr<VKLQuitSignals> m_quitSignals;
    std::unique_ptr<VKLAppStatusItem> m_statusItem;
    std::unique_ptr<VKLAppMenuBar> m_menus;
    std::unique_ptr<VKLStatusWorkspacesPopover> m_workspacesPopover;
    std::deque<std::function<void()>> m_openings;
    // The start's clean-ups of what earlier runs left (drops, half-made copies).
    std::unique_ptr<platform::WorkerPool> m_cleanUps;
    bool m_shellSetUp = false;
    bool m_quitting = false;
};
