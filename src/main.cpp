#include "App/VKLLaunchArguments.h"
#include "Platform/Desktop/ActivationToken.h"
#include "Platform/Desktop/SessionBusAddress.h"
#include "Platform/Desktop/StartPreload.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/App/VKLProgramServices.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>

int main(int argc, char** argv)
{
    // Before any thread: it may set the environment.
    platform::avoidSessionBusAutolaunch();
    // Fonts and the icon engine are prepared beside the application's own start; the thread is
    // done before the application goes, which releases the font configuration.
    platform::StartPreload preload;
    // Before the application object: Qt's X11 platform takes the startup id for itself.
    const QString activationToken = platform::launchActivationToken();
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
    if (delegate.handOverToRunningInstance(paths, activationToken))
        return 0;
    installProgramServices();
    delegate.startUp(paths);
    const int status = QApplication::exec();
    stopProgramWork();
    return status;
}
