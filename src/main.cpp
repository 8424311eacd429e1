#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLResources.h"
#include "Core/VKLSoundManager.h"
#include "Launcher/VKLAppIndexCatalog.h"
#include "Launcher/VKLAppManager.h"
#include "Launcher/VKLQuickLauncherManager.h"
#include "Model/VKLEntryPointManager.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/Logging.h"
#include "Services/VKLFileTagManager.h"
#include "Services/VKLFileThumbLoader.h"
#include "SpaceView/VKLSpaceContent.h"
#include "UI/Basic/QtAlertPresenter.h"
#include "UI/Basic/QtOpenPanel.h"
#include "UI/File/QtFileOperationMessageSink.h"
#include "UI/SpaceView/VKLFilePreviewView.h"
#include "UI/SpaceView/VKLQuickLookPanelWindow.h"

#include <QApplication>
#include <cstdio>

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
    VKLSpaceContent::setPreviewPanelCloser([] {
        auto& panel = VKLQuickLookPanelWindow::shared();
        if (panel.isVisible())
            panel.close();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnix"));
    QApplication::setApplicationVersion(QStringLiteral(TARNIX_VERSION));
    loadTarnixResources();

    platform::AlertPresenter::setShared(std::make_unique<platform::QtAlertPresenter>());
    platform::OpenPanel::setShared(std::make_unique<platform::QtOpenPanel>());
    installPreviewPanel();
    VKLFileOperationManager::shared().setMessageSink(
        std::make_shared<QtFileOperationMessageSink>());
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
    VKLQuickLauncherManager::shared().load();
    VKLFileThumbLoader::shared().updateThumbMaxCount();
    VKLFileTagManager::shared().start();

    std::printf("Tarnix %s: the workspace window is not built yet.\n", TARNIX_VERSION);
    return 0;
}
