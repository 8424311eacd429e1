#include "App/VKLHotkeyManager.h"
#include "App/VKLLaunchArguments.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLResources.h"
#include "Core/VKLSoundManager.h"
#include "Core/VKLWorkspaceOpener.h"
#include "Launcher/VKLAppIndexCatalog.h"
#include "Launcher/VKLAppManager.h"
#include "Launcher/VKLQuickLauncherManager.h"
#include "Model/VKLEntryPointManager.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "Platform/Desktop/FileIcons.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/Logging.h"
#include "Services/VKLFileTagManager.h"
#include "Services/VKLFileThumbLoader.h"
#include "SpaceView/VKLSpaceContent.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/Basic/QtAlertPresenter.h"
#include "UI/Basic/QtOpenPanel.h"
#include "UI/File/QtFileOperationMessageSink.h"
#include "UI/SpaceView/VKLFilePreviewView.h"
#include "UI/SpaceView/VKLQuickLookPanelWindow.h"
#include "UI/VKLTabHostWindow.h"
#include "UI/VKLTarnixWindowController.h"
#include "UI/VKLTarnixWorkspaceOpener.h"

#include <QApplication>
#include <QDir>

namespace {

// Received drops land in "Drops" under the runtime folder; what an earlier run left is stale.
void recreateDropsFolder()
{
    auto& fileSystem = platform::FileSystem::shared();
    const QString drops = VKLConf::dropsURL().toLocalFile();
    try {
        if (fileSystem.itemExists(drops))
            fileSystem.removeItem(drops);
        fileSystem.createDirectory(drops, true, std::nullopt);
    } catch (const platform::FileError& error) {
        qCWarning(lcApp).noquote() << error.description();
    }
}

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnix"));
    QApplication::setApplicationVersion(QStringLiteral(TARNIX_VERSION));
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const QStringList paths = launchPaths(arguments, QDir::currentPath());
    VKLAppDelegate delegate;
    if (delegate.handOverToRunningInstance(paths))
        return 0;
    loadTarnixResources();
    platform::FileIcons::useFallbackThemeWhenBare();

    platform::AlertPresenter::setShared(std::make_unique<platform::QtAlertPresenter>());
    platform::OpenPanel::setShared(std::make_unique<platform::QtOpenPanel>());
    installPreviewPanel();
    VKLWorkspaceOpener::setShared(std::make_unique<VKLTarnixWorkspaceOpener>());
    VKLFileOperationManager::shared().setMessageSink(
        std::make_shared<QtFileOperationMessageSink>(&activeWorkspaceWindow));
    VKLSoundManager::shared().setPlayer([](const QString&) {
        QApplication::beep();
        return true;
    });
    recreateDropsFolder();
    VKLDataCenter::shared().start();
    VKLAppManager::shared().load();
    VKLApplicationCatalog::setShared(std::make_unique<VKLAppIndexCatalog>(VKLAppManager::shared()));
    VKLFileOperationUndoRedo::shared().setNewFileMaker(
        [](const QString& name, const QString& folder) {
            return VKLDataCenter::shared().expandNewfileName(name, folder);
        });
    VKLEntryPointManager::shared().refreshHomePoints();
    VKLHotkeyManager::shared().load();
    VKLQuickLauncherManager::shared().load();
    VKLFileThumbLoader::shared().updateThumbMaxCount();
    VKLFileTagManager::shared().start();

    delegate.start(paths);
    return QApplication::exec();
}
