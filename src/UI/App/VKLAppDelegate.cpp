#include "VKLAppDelegate.h"

#include "App/VKLFileManagerService.h"
#include "App/VKLOpenRequestBatch.h"
#include "App/VKLPasteboardWatch.h"
#include "App/VKLSingleInstance.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "UI/VKLTarnixWindowController.h"
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>

VKLAppDelegate::VKLAppDelegate() = default;

VKLAppDelegate::~VKLAppDelegate()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool VKLAppDelegate::handOverToRunningInstance(const QStringList& launchPaths)
{
    m_instance = std::make_unique<VKLSingleInstance>();
    return m_instance->start(launchPaths) == VKLSingleInstance::Role::HandedOver;
}

void VKLAppDelegate::start(const QStringList& launchPaths)
{
    m_requests = std::make_unique<VKLOpenRequestBatch>();
    m_instance->onOpenPaths = [this](const QStringList& paths) { m_requests->openFiles(paths); };
    m_instance->onReopen = [this] { reopen(); };
    m_pasteboardWatch = std::make_unique<VKLPasteboardWatch>();
    m_fileManagerService =
        std::make_unique<VKLFileManagerService>(QDBusConnection::sessionBus(), *m_requests);
    m_fileManagerService->update();

    // Qt closes every window before aboutToQuit, so the open windows are remembered when the
    // quit is asked for; each window still saves its own workspace as it closes.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::lastWindowClosed, this,
            [] { VKLWorkspaceWindowRegistry::shared().saveCloseTabAction(); });

    openFirstWorkspace();
    if (!launchPaths.isEmpty())
        m_requests->openFiles(launchPaths);
}

bool VKLAppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit)
        VKLTarnixWindowController::saveOpenWindows();
    return QObject::eventFilter(watched, event);
}

// The first saved workspace, or a new "Default" saved at once.
void VKLAppDelegate::openFirstWorkspace()
{
    const QStringList names = VKLDataCenter::shared().spaceNames();
    const QString name = names.isEmpty() ? VKLConf::defaultSpaceName() : names.front();
    const auto controller = VKLTarnixWindowController::openWorkspaceWindow(name);
    if (names.isEmpty())
        controller->saveWorkspace();
    controller->showWindow();
}

// A second launch without folders: the window in front comes forward, or a workspace opens.
void VKLAppDelegate::reopen()
{
    if (VKLTarnixWindowController* current = VKLTarnixWindowController::current()) {
        current->showWindow();
        return;
    }
    openFirstWorkspace();
}
