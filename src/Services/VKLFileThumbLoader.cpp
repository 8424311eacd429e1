/*
 * Loads icons and thumbnails on workers and keeps the results in maps used on the main thread.
 * Icon work runs on m_iconQueue and returns through m_context. A thumbnail request passes from
 * addOperation to processNextOperation on a worker, to runOperation on the main thread for the
 * cache check, then to createThumbnail on a worker and deliverThumbnail on the main thread. Each
 * request ends by starting the next step, and m_working, guarded together with the queue, keeps a
 * single such chain running.
 */
#include "VKLFileThumbLoader.h"

#include "Platform/Desktop/FileIcons.h"
#include "Platform/Desktop/ThumbnailSource.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/PhysicalMemory.h"
#include "Platform/Runtime/SharedInstance.h"
#include "VKLIconKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

platform::SharedInstance<VKLFileThumbLoader> g_shared;

// Only a GUI application has screens, so with a plain core application, or none, the scale is 1.
qreal screenScale()
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

VKLFileThumbLoader::VKLFileThumbLoader()
    : m_context(std::make_unique<QObject>())
{
    // A QObject belongs to the thread that makes it, which may be a worker if the loader is first
    // used there. Calls sent through the context must run on the application's thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        m_context->moveToThread(app->thread());
    m_taskQueue.setObjectName(QStringLiteral("com.tessalwick.tarnix.file_thumb_loader_queue"));
}

VKLFileThumbLoader::~VKLFileThumbLoader()
{
    {
        // With the queue empty, a running step finds nothing more to start. The lock is released
        // before the wait below, because that step needs it to finish.
        std::lock_guard lock(m_operationQueueLock);
        m_operationQueue.removeAll();
    }
    m_taskQueue.waitForDone();
}

VKLFileThumbLoader& VKLFileThumbLoader::shared()
{
    return g_shared.get();
}

void VKLFileThumbLoader::updateThumbMaxCount(quint64 physicalMemoryBytes)
{
    // Changes only the bound; thumbnails beyond it stay until trimThumbCache runs.
    m_thumbMaxCount = platform::thumbnailCacheCount(physicalMemoryBytes);
}

void VKLFileThumbLoader::updateThumbMaxCount()
{
    updateThumbMaxCount(platform::physicalMemory());
}

void VKLFileThumbLoader::touchThumbKey(const QString& key)
{
    platform::runOnMainThread(m_context.get(), [this, key] {
        // Removing the key first keeps it in the list once; a duplicate further back would let the
        // trim drop a thumbnail that was just used.
        m_thumbKeys.removeOne(key);
        m_thumbKeys.prepend(key);
    });
}

void VKLFileThumbLoader::trimThumbCache()
{
    const int bound = m_thumbMaxCount;
    // This return also protects the list: resizing a shorter one to the bound would pad it with
    // empty keys.
    if (m_thumbKeys.size() <= bound)
        return;
    // With a bound of 100 and 103 keys, the thumbnails at 100, 101 and 102 go. The map is cleared
    // first, while the list still holds their keys.
    for (qsizetype index = bound; index < m_thumbKeys.size(); ++index)
        m_thumbMap.remove(m_thumbKeys.at(index));
    m_thumbKeys.resize(bound);
}

QImage VKLFileThumbLoader::iconImage(const QStringList& names, const QSizeF& size) const
{
    const qreal scale = screenScale();
    QImage image = platform::FileIcons::image(
        names, QSize(int(size.width() * scale), int(size.height() * scale)));
    // The image was asked for in pixels; the ratio makes it draw at the requested size in points.
    image.setDevicePixelRatio(scale);
    return image;
}

void VKLFileThumbLoader::iconForFile(const QString& path, const std::optional<QString>& key,
                                     const QSizeF& size, IconCompletion completion)
{
    m_iconQueue.async([this, path, key, size, completion = std::move(completion)] {
        // Finding the type may read the file: done here, the theme lookup on the main thread.
        const QStringList names = platform::FileIcons::iconNames(path);
        platform::runOnMainThread(m_context.get(), [this, names, key, size, completion] {
            const QImage icon = iconImage(names, size);
            // Without a key the icon goes to the completion only and is not kept.
            if (key)
                m_iconMap.insert(*key, icon);
            if (completion)
                completion(icon);
        });
    });
}

void VKLFileThumbLoader::iconForFileType(const QString& typeText, const QSizeF& size,
                                         IconCompletion completion)
{
    m_iconQueue.async([this, typeText, size, completion = std::move(completion)] {
        const QStringList names = platform::FileIcons::iconNamesForType(typeText);
        platform::runOnMainThread(m_context.get(), [this, names, typeText, size, completion] {
            const QImage icon = iconImage(names, size);
            // Uses the same key that cachedIcon looks up, and stores before the completion runs,
            // so a lookup made there finds the icon.
            m_iconMap.insert(iconKey(typeText, size), icon);
            if (completion)
                completion(icon);
        });
    });
}

void VKLFileThumbLoader::readItemFacts(
    const QString& path, std::function<void(const VKLItemImageFacts& facts)> completion)
{
    m_iconQueue.async([this, path, completion = std::move(completion)] {
        const VKLItemImageFacts facts = VKLItemImageFacts::read(path);
        platform::runOnMainThread(m_context.get(), [facts, completion] { completion(facts); });
    });
}

QImage VKLFileThumbLoader::cachedIcon(const std::optional<QString>& ext,
                                      const std::optional<QString>& uti, const QSizeF& size)
{
    // An extension that is present but empty still wins over the type identifier, and then no
    // lookup is made.
    const std::optional<QString> type = ext ? ext : uti;
    if (type && !type->isEmpty()) {
        const auto found = m_iconMap.constFind(iconKey(*type, size));
        if (found != m_iconMap.constEnd())
            return *found;
    }
    if (uti == folderTypeIdentifier)
        iconForFileType(folderTypeIdentifier, size);
    return {};
}

void VKLFileThumbLoader::addOperation(const std::shared_ptr<VKLFileThumbLoadOperation>& operation)
{
    std::lock_guard lock(m_operationQueueLock);
    const auto newTarget = operation->targetView.lock();
    for (auto node = m_operationQueue.head; node; node = node->next) {
        // Targets are compared by identity. The search can stop at the first match, because each
        // earlier call already removed the older request of its target.
        if (node->value->targetView.lock() == newTarget) {
            // Marked as well as removed, so that isValid fails for anyone still holding the
            // request.
            node->value->isCanceled = true;
            m_operationQueue.remove(node);
            break;
        }
    }
    m_operationQueue.append(operation);
    // Tested under the same lock under which processNextOperation clears the flag, so a new
    // request is either found by the running chain or starts a new one.
    if (!m_working) {
        m_working = true;
        m_taskQueue.start([this] { processNextOperation(); });
    }
}

int VKLFileThumbLoader::pendingCount() const
{
    std::lock_guard lock(m_operationQueueLock);
    return m_operationQueue.count();
}

bool VKLFileThumbLoader::isWorking() const
{
    std::lock_guard lock(m_operationQueueLock);
    return m_working;
}

void VKLFileThumbLoader::processNextOperation()
{
    Operation operation;
    {
        std::lock_guard lock(m_operationQueueLock);
        if (m_operationQueue.isEmpty()) {
            m_working = false;
            return;
        }
        // Requests are appended at the tail and taken from the head, so the oldest is served
        // first. m_working stays true while the request is being handled.
        operation = m_operationQueue.remove(m_operationQueue.head);
    }
    platform::runOnMainThread(m_context.get(), [this, operation] { runOperation(operation); });
}

void VKLFileThumbLoader::runOperation(const Operation& operation)
{
    const QString key = operation->thumbKey();
    const auto found = m_thumbMap.constFind(key);
    if (found != m_thumbMap.constEnd()) {
        touchThumbKey(key);
        operation->setImage(*found);
        // A cache hit skips createThumbnail, so the chain must be continued here; otherwise
        // m_working would stay true with no step running and later requests would never be served.
        m_taskQueue.start([this] { processNextOperation(); });
        return;
    }
    m_taskQueue.start([this, operation] { createThumbnail(operation); });
}

void VKLFileThumbLoader::createThumbnail(const Operation& operation)
{
    const QImage image =
        platform::ThumbnailSource::thumbnail(operation->path, operation->pixelSize());
    // A null image is neither cached nor shown, so the target keeps what it has, and the chain
    // goes on to the next request.
    if (!image.isNull()) {
        platform::runOnMainThread(m_context.get(),
                                  [this, operation, image] { deliverThumbnail(operation, image); });
    }
    processNextOperation();
}

void VKLFileThumbLoader::deliverThumbnail(const Operation& operation, const QImage& image)
{
    // Validity is tested again because the target may have moved on while the image was made; a
    // late image is not cached either.
    if (!operation->isValid())
        return;
    const QString key = operation->thumbKey();
    QImage shown = image;
    // Set before caching, so that a later hit shows the image at the same size.
    shown.setDevicePixelRatio(operation->scale);
    m_thumbMap.insert(key, shown);
    touchThumbKey(key);
    operation->setImage(shown);
}
