/*
 * Decides at launch whether this process hands its paths to a running instance or becomes the one
 * that listens. The socket's folder is prepared first, then delivery is tried, and a server is
 * made when nobody took the paths. Later launches then reach the two callbacks through the
 * server's signal.
 */
#include "VKLSingleInstance.h"

#include "Platform/Desktop/ActivationToken.h"
#include "Platform/Runtime/InstanceChannel.h"
#include "Platform/Runtime/Logging.h"

#include <QFileInfo>

VKLSingleInstance::VKLSingleInstance(QString socketPath)
    : m_socketPath(socketPath.isEmpty() ? platform::instanceSocketPath() : std::move(socketPath))
{}

// Defined here because the header just declares InstanceServer, and unique_ptr needs the complete
// type to delete it.
VKLSingleInstance::~VKLSingleInstance() = default;

VKLSingleInstance::Role VKLSingleInstance::start(const QStringList& launchPaths,
                                                 const QString& activationToken)
{
    QString error;
    const QString folder = QFileInfo(m_socketPath).path();
    if (!platform::preparePrivateFolder(folder, &error)) {
        qCWarning(lcApp).noquote() << "no single-instance channel in" << folder << ":" << error;
        return Role::NoChannel;
    }
    if (platform::sendToRunningInstance(m_socketPath, launchPaths, 2000, activationToken) ==
        platform::InstanceSendResult::Delivered)
        return Role::HandedOver;
    m_server = std::make_unique<platform::InstanceServer>();
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcApp).noquote()
            << "the single-instance channel cannot listen at" << m_socketPath;
        m_server.reset();
        return Role::NoChannel;
    }
    // The server is both sender and context, and this object owns it, so the connection ends
    // before the captured pointer can dangle.
    QObject::connect(m_server.get(), &platform::InstanceServer::pathsReceived, m_server.get(),
                     [this](const QStringList& paths, const QString& token) {
                         platform::adoptActivationToken(token);
                         if (paths.isEmpty()) {
                             if (onReopen)
                                 onReopen();
                         } else if (onOpenPaths) {
                             onOpenPaths(paths);
                         }
                     });
    return Role::First;
}
