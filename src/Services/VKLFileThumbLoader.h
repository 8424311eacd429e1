#pragma once

#include "Platform/Runtime/SerialQueue.h"
#include "VKLFileThumbLoadOperation.h"
#include "VKLIconKeys.h"
#include "VKLLinkedList.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The single loader of icons and thumbnails. Icons come from the icon theme by MIME type and
// are kept for the whole run by type and size; thumbnails are made one at a time, in request
// order, on a worker, and kept in a cache whose bound follows the machine's memory (applied by
// trimThumbCache, which drops the least recently used). Each target has at most one waiting
// thumbnail request, its newest. The caches live on the main thread.
class VKLFileThumbLoader {
public:
    using IconCompletion = std::function<void(const QImage& icon)>;

    VKLFileThumbLoader();
    ~VKLFileThumbLoader();
    VKLFileThumbLoader(const VKLFileThumbLoader&) = delete;
    VKLFileThumbLoader& operator=(const VKLFileThumbLoader&) = delete;

    static VKLFileThumbLoader& shared();

    // Sets the thumbnail bound from the physical memory (50 to 400). Any thread.
    void updateThumbMaxCount(quint64 physicalMemoryBytes);
    void updateThumbMaxCount();
    int thumbMaxCount() const { return m_thumbMaxCount; }

    // Main thread: the caches.
    QHash<QString, QImage>& iconMap() { return m_iconMap; }
    QHash<QString, QImage>& thumbMap() { return m_thumbMap; }
    // Most recently used first.
    const QStringList& thumbKeys() const { return m_thumbKeys; }
    // Later on the main thread: the key becomes the most recently used.
    void touchThumbKey(const QString& key);
    // Main thread: drops the least recently used thumbnails beyond the bound.
    void trimThumbCache();

    // The icon of the file (or of a type), loaded on the icon queue; on the main thread stored
    // under the key when there is one and handed to the completion. Any thread.
    void iconForFile(const QString& path, const std::optional<QString>& key, const QSizeF& size,
                     IconCompletion completion);
    void iconForFileType(const QString& typeText, const QSizeF& size,
                         IconCompletion completion = {});
    // What a pane's entry knows of the item, read on the icon queue and handed to the
    // completion on the main thread. Any thread.
    void readItemFacts(const QString& path,
                       std::function<void(const VKLItemImageFacts& facts)> completion);
    // Main thread: the cached icon of a type (the extension, else the type identifier), or a
    // null image; for a folder the generic folder icon is loaded for later calls.
    QImage cachedIcon(const std::optional<QString>& ext, const std::optional<QString>& uti,
                      const QSizeF& size);

    // Queues a thumbnail request, replacing the one still waiting for the same target. Any
    // thread.
    void addOperation(const std::shared_ptr<VKLFileThumbLoadOperation>& operation);
    // Tests only: the requests still waiting, and whether a request is being served.
    int pendingCount() const;
    bool isWorking() const;

private:
    using Operation = std::shared_ptr<VKLFileThumbLoadOperation>;

    void processNextOperation();
    void runOperation(const Operation& operation);
    void createThumbnail(const Operation& operation);
    void deliverThumbnail(const Operation& operation, const QImage& image);
    QImage iconImage(const QStringList& names, const QSizeF& size) const;

    QHash<QString, QImage> m_iconMap;
    QHash<QString, QImage> m_thumbMap;
    QStringList m_thumbKeys;
    std::atomic<int> m_thumbMaxCount{100};
    mutable std::mutex m_operationQueueLock;
    VKLLinkedList<Operation> m_operationQueue;
    bool m_working = false;
    std::unique_ptr<QObject> m_context;
    platform::SerialQueue m_iconQueue{QStringLiteral("tarnix.file_thumb_loader_general_queue")};
    // Declared last: destroyed first, so no worker outlives the caches.
    QThreadPool m_taskQueue;
};
