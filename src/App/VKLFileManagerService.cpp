/*
 * Offers an object and a name on the session bus and passes the calls that arrive there to
 * m_requests as local paths. Ownership follows a yes-or-no answer: update() gets it at once,
 * updateInBackground() on a worker, and both end in apply(), which calls take() or release().
 * m_owned records whether both registrations stand, so repeated answers change nothing.
 */
#include "VKLFileManagerService.h"

#include "App/VKLLaunchArguments.h"
#include "App/VKLOpenRequestBatch.h"
#include "Core/VKLDefaultFolderViewer.h"
#include "Platform/Desktop/ActivationToken.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/MainThread.h"

#include <QDBusConnectionInterface>
#include <QPointer>
#include <QUrl>

const QString& VKLFileManagerService::serviceName()
{
    static const QString name = QStringLiteral("org.freedesktop.FileManager1");
    return name;
}

const QString& VKLFileManagerService::objectPath()
{
    static const QString path = QStringLiteral("/org/freedesktop/FileManager1");
    return path;
}

// The lambda hands out copies of one QDBusConnection, which all refer to the same connection.
VKLFileManagerService::VKLFileManagerService(QDBusConnection bus, VKLOpenRequestBatch& requests,
                                             std::function<bool()> isFolderViewer)
    : VKLFileManagerService([bus] { return bus; }, requests, std::move(isFolderViewer))
{}

VKLFileManagerService::VKLFileManagerService(std::function<QDBusConnection()> connect,
                                             VKLOpenRequestBatch& requests,
                                             std::function<bool()> isFolderViewer)
    : m_connect(std::move(connect))
    , m_requests(requests)
    , m_isFolderViewer(std::move(isFolderViewer))
{
    // Filled in once here, so both update paths can call the function without testing it.
    if (!m_isFolderViewer)
        m_isFolderViewer = [] { return VKLDefaultFolderViewer::isDefaultFolderViewer(); };
}

VKLFileManagerService::~VKLFileManagerService()
{
    release();
}

bool VKLFileManagerService::update()
{
    return apply(m_isFolderViewer());
}

void VKLFileManagerService::updateInBackground()
{
    answerOnWorker(m_isFolderViewer);
}

void VKLFileManagerService::answerOnWorker(std::function<bool()> isFolderViewer)
{
    // The job gets copies and never touches members from the worker. The QPointer is tested only
    // on the main thread, where the service lives; connect is left empty when a bus is already
    // held.
    m_workers->run([service = QPointer<VKLFileManagerService>(this),
                    isFolderViewer = std::move(isFolderViewer),
                    connect = m_bus ? std::function<QDBusConnection()>() : m_connect] {
        const bool viewer = isFolderViewer();
        std::optional<QDBusConnection> bus;
        // Connecting can block, so it happens here rather than later through bus() on the main
        // thread.
        if (viewer && connect)
            bus = connect();
        platform::runOnMainThread([service, viewer, bus] {
            if (!service)
                return;
            // An update() in the meantime may have opened a bus; that one stays, as the
            // registrations may already be on it.
            if (bus && !service->m_bus)
                service->m_bus = *bus;
            service->apply(viewer);
        });
    });
}

QDBusConnection& VKLFileManagerService::bus()
{
    if (!m_bus)
        m_bus = m_connect();
    return *m_bus;
}

bool VKLFileManagerService::apply(bool isFolderViewer)
{
    if (isFolderViewer) {
        // A failed take() leaves m_owned false, so the next positive answer tries again, for
        // instance after the other owner has quit.
        if (!m_owned)
            m_owned = take();
    } else {
        release();
    }
    return m_owned;
}

bool VKLFileManagerService::take()
{
    QDBusConnection& connection = bus();
    if (!connection.isConnected() || !connection.interface()) {
        qCWarning(lcApp) << "no session bus: the file-manager service is not offered";
        return false;
    }
    // The object comes before the name: whoever sees the name appear can call the object at once.
    if (!connection.registerObject(objectPath(), this, QDBusConnection::ExportAllSlots)) {
        qCWarning(lcApp) << "the file-manager service object cannot be registered";
        return false;
    }
    // Without queueing, a name already held fails here instead of falling to us at some later time
    // that m_owned would not notice.
    const auto reply = connection.interface()->registerService(
        serviceName(), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        qCWarning(lcApp).noquote() << serviceName() << "is held by another program; left alone";
        connection.unregisterObject(objectPath());
        return false;
    }
    return true;
}

void VKLFileManagerService::release()
{
    // This also keeps the destructor from opening a bus through bus() when nothing was ever
    // registered.
    if (!m_owned)
        return;
    bus().unregisterService(serviceName());
    bus().unregisterObject(objectPath());
    m_owned = false;
}

QStringList VKLFileManagerService::localPaths(const QStringList& uris)
{
    QStringList paths;
    for (const QString& text : uris) {
        // Strict parsing makes a malformed text an invalid URL instead of a repaired one. One bad
        // entry does not stop the others.
        if (const auto path = localFilePath(QUrl(text, QUrl::StrictMode)))
            paths.append(*path);
        else
            qCWarning(lcApp).noquote() << "not a local file URI, left out:" << text.left(200);
    }
    return paths;
}

void VKLFileManagerService::ShowFolders(const QStringList& uris, const QString& startupId)
{
    // The token is adopted ahead of the request and even when no path remains.
    platform::adoptActivationToken(startupId);
    const QStringList paths = localPaths(uris);
    if (!paths.isEmpty())
        m_requests.openFiles(paths);
}

void VKLFileManagerService::ShowItems(const QStringList& uris, const QString& startupId)
{
    platform::adoptActivationToken(startupId);
    const QStringList paths = localPaths(uris);
    if (!paths.isEmpty())
        m_requests.reveal(paths);
}

void VKLFileManagerService::ShowItemProperties(const QStringList& uris, const QString& startupId)
{
    ShowItems(uris, startupId);
}
