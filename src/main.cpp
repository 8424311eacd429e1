#include "App/VKLLaunchArguments.h"
#include "Core/VKLResources.h"
#include "Core/VKLSoundManager.h"
#include "Core/VKLWorkspaceOpener.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/FileIcons.h"
#include "Platform/Desktop/SessionBusAddress.h"
#include "Platform/Desktop/StartPreload.h"
#include "Platform/Runtime/WorkerPool.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Tools/VKLArchiveJobs.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/Basic/DeferredIconStyle.h"
#include "UI/Basic/QtAlertPresenter.h"
#include "UI/Basic/QtOpenPanel.h"
#include "UI/File/QtFileOperationMessageSink.h"
#include "UI/Operations/QtFileOperationMessageSink.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLApplicationChooserPresenter.h"
#include "UI/SpaceView/VKLFilePreviewView.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "UI/Workspace/VKLTarnixWorkspaceOpener.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>

namespace {

// The shared preview panel shows the same preview as the column view, and a view that clears
// its selection closes it.
void installPreviewPanel()
{
    VKLQuickLookPanelWindow::setContentFactory([](const QString& path, QWidget* parent) {
        auto* preview = new VKLFilePreviewView(parent);
        preview->setPath(path);
        return static_cast<QWidget*>(preview);
    });
    VKLSpaceContent::setPreviewPanelCloser([] { VKLQuickLookPanelWindow::closeShared(); });
}

// Toasts of the file operations go over the workspace window in front.
QWidget* activeWorkspaceWindow()
{
    VKLTarnixWindowController* controller = VKLTarnixWindowController::current();
    return controller ? controller->host() : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread: it may set the environment.
    platform::avoidSessionBusAutolaunch();
    // Fonts and the icon engine are prepared beside the application's own start; the thread is
    // done before the application goes, which releases the font configuration.
    platform::StartPreload preload;
    QApplication app(argc, argv);
    preload.applicationStarted();
    const auto preloadDone = qScopeGuard([&preload] { preload.wait(); });
    QApplication::setApplicationName(QStringLiteral("Tarnix"));
    QApplication::setApplicationVersion(QStringLiteral(TARNIX_VERSION));
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const QStringList paths = launchPaths(arguments, QDir::currentPath());
    VKLAppDelegate delegate;
    if (delegate.handOverToRunningInstance(paths))
        return 0;
    QApplication::setStyle(new DeferredIconStyle);
    loadTarnixResources();
    platform::FileIcons::useFallbackThemeWhenBare();

    platform::AlertPresenter::setShared(std::make_unique<platform::QtAlertPresenter>());
    platform::OpenPanel::setShared(std::make_unique<platform::QtOpenPanel>());
    VKLApplicationChooser::setShared(std::make_unique<VKLApplicationChooserPresenter>());
    installPreviewPanel();
    VKLWorkspaceOpener::setShared(std::make_unique<VKLTarnixWorkspaceOpener>());
    VKLFileOperationManager::shared().setMessageSink(
        std::make_shared<QtFileOperationMessageSink>(&activeWorkspaceWindow));
    VKLSoundManager::shared().setPlayer([](const QString&) {
        QApplication::beep();
        return true;
    });
    delegate.startUp(paths);
    const int status = QApplication::exec();
    // No copy or archive may still write while the program's objects are torn down; each
    // owner stops its own work, then every pool of ours is waited for (never Qt's own).
    VKLFileOperationManager::shared().shutDown();
    VKLArchiveJobs::shared().shutDown();
    platform::WorkerPool::joinAll();
    return status;
}
