#include "VKLProgramServices.h"

#include "Core/VKLResources.h"
#include "Core/VKLSoundManager.h"
#include "Core/VKLWorkspaceOpener.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/FileIcons.h"
#include "Platform/Files/TrashExpunge.h"
#include "Platform/Runtime/WorkerPool.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Tools/VKLArchiveJobs.h"
#include "UI/Basic/DeferredIconStyle.h"
#include "UI/Basic/LegibleMarksStyle.h"
#include "UI/Basic/QtAlertPresenter.h"
#include "UI/Basic/QtOpenPanel.h"
#include "UI/Operations/QtFileOperationMessageSink.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLApplicationChooserPresenter.h"
#include "UI/SpaceView/VKLFilePreviewView.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "UI/Workspace/VKLTarnixWorkspaceOpener.h"

#include <QApplication>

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

void installProgramServices()
{
    QApplication::setStyle(new DeferredIconStyle(new LegibleMarksStyle));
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
}

void stopProgramWork()
{
    VKLFileOperationManager::shared().shutDown();
    VKLArchiveJobs::shared().shutDown();
    // What the Trash set aside is left for the next start rather than holding the quit.
    platform::TrashExpunge::shared().stop();
    platform::WorkerPool::joinAll();
}
