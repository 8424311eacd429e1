#include "VKLFileManagerService.h"

#include "App/VKLLaunchArguments.h"
#include "App/VKLOpenRequestBatch.h"
#include "Core/VKLDefaultFolderViewer.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/ThreadHandOff.h"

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

VKLFileManagerService::VKLFileManagerService(QDBusConnection bus, VKLOpenRequestBatch& requests,
                                             std::function<bool()> isFolderViewer)
    : m_bus(std::move(bus))
    , m_requests(requests)
    , m_isFolderViewer(std::move(isFolderViewer))
{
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
    platform::runOnWorkerPool(
        [service = QPointer<VKLFileManagerService>(this), isFolderViewer = m_isFolderViewer] {
            const bool viewer = isFolderViewer();
            platform::runOnMainThread([service, viewer] {
                if (service)
                    service->apply(viewer);
            });
        });
}

bool VKLFileManagerService::apply(bool isFolderViewer)
{
    if (isFolderViewer) {
        if (!m_owned)
            m_owned = take();
    } else {
        release();
    }
    return m_owned;
}

bool VKLFileManagerService::take()
{
    if (!m_bus.isConnected() || !m_bus.interface()) {
        qCWarning(lcApp) << "no session bus: the file-manager service is not offered";
        return false;
    }
    if (!m_bus.registerObject(objectPath(), this, QDBusConnection::ExportAllSlots)) {
        qCWarning(lcApp) << "the file-manager service object cannot be registered";
        return false;
    }
    const auto reply = m_bus.interface()->registerService(
        serviceName(), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        qCWarning(lcApp).noquote() << serviceName() << "is held by another program; left alone";
        m_bus.unregisterObject(objectPath());
        return false;
    }
    return true;
}

void VKLFileManagerService::release()
{
    if (!m_owned)
        return;
    m_bus.unregisterService(serviceName());
    m_bus.unregisterObject(objectPath());
    m_owned = false;
}

QStringList VKLFileManagerService::localPaths(const QStringList& uris)
{
    QStringList paths;
    for (const QString& text : uris) {
        if (const auto path = localFilePath(QUrl(text, QUrl::StrictMode)))
            paths.append(*path);
        else
            qCWarning(lcApp).noquote() << "not a local file URI, left out:" << text.left(200);
    }
    return paths;
}

void VKLFileManagerService::ShowFolders(const QStringList& uris, const QString&)
{
    const QStringList paths = localPaths(uris);
    if (!paths.isEmpty())
        m_requests.openFiles(paths);
}

void VKLFileManagerService::ShowItems(const QStringList& uris, const QString&)
{
    const QStringList paths = localPaths(uris);
    if (!paths.isEmpty())
        m_requests.reveal(paths);
}

void VKLFileManagerService::ShowItemProperties(const QStringList& uris, const QString& startupId)
{
    ShowItems(uris, startupId);
}
