#include "VKLFileSizeCalculator.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Model/VKLBusyCheckSources.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Files/FilePath.h"

#include <QCoreApplication>

namespace {

platform::SharedInstance<VKLFileSizeCalculator> g_shared;

bool sameTarget(const std::weak_ptr<VKLSizeTextTarget>& a,
                const std::weak_ptr<VKLSizeTextTarget>& b)
{
    const auto first = a.lock();
    const auto second = b.lock();
    return first == second;
}

} // namespace

VKLFileSizeCalculator::VKLFileSizeCalculator()
    : m_context(std::make_unique<QObject>())
{
    if (QCoreApplication* app = QCoreApplication::instance())
        m_context->moveToThread(app->thread());
    m_taskQueue.setObjectName(QStringLiteral("com.tessalwick.tarnix.file_size_calculator_queue"));
}

VKLFileSizeCalculator::~VKLFileSizeCalculator()
{
    m_stopping = true;
    m_taskQueue.waitForDone();
}

VKLFileSizeCalculator& VKLFileSizeCalculator::shared()
{
    return g_shared.get();
}

void VKLFileSizeCalculator::enqueue(const std::shared_ptr<VKLFileSizeCalcOperation>& operation)
{
    bool working = false;
    {
        std::lock_guard lock(m_operationQueueLock);
        for (auto node = m_operationQueue.head; node; node = node->next) {
            if (sameTarget(node->value->targetView, operation->targetView)) {
                node->value->isCanceled = true;
                m_operationQueue.remove(node);
                break;
            }
        }
        m_operationQueue.append(operation);
        working = m_working;
    }
    if (!working)
        schedule();
}

void VKLFileSizeCalculator::schedule()
{
    m_taskQueue.start([this] { calculateFolderSize(); });
}

std::optional<quint64> VKLFileSizeCalculator::cachedSize(const QString& key)
{
    std::lock_guard lock(m_cacheLock);
    return m_cache.get(key);
}

void VKLFileSizeCalculator::setCachedSize(const QString& key, quint64 size)
{
    std::lock_guard lock(m_cacheLock);
    m_cache.set(key, size);
}

void VKLFileSizeCalculator::setFaultHook(VKLFolderSizeWalker::FaultHook hook)
{
    auto shared = std::make_shared<const VKLFolderSizeWalker::FaultHook>(std::move(hook));
    std::lock_guard lock(m_operationQueueLock);
    m_faultHook = std::move(shared);
}

int VKLFileSizeCalculator::pendingCount() const
{
    std::lock_guard lock(m_operationQueueLock);
    return m_operationQueue.count();
}

void VKLFileSizeCalculator::calculateFolderSize()
{
    Operation operation;
    {
        std::lock_guard lock(m_operationQueueLock);
        if (m_operationQueue.isEmpty() || m_stopping) {
            m_working = false;
            return;
        }
        m_working = true;
        operation = m_operationQueue.removeLast();
    }
    if (const auto cached = cachedSize(operation->url)) {
        deliver(operation, *cached);
    } else if (const auto size = folderSize(*operation)) {
        deliver(operation, *size);
    }
    schedule();
}

std::optional<quint64> VKLFileSizeCalculator::folderSize(const VKLFileSizeCalcOperation& operation)
{
    std::shared_ptr<const VKLFolderSizeWalker::FaultHook> hook;
    {
        std::lock_guard lock(m_operationQueueLock);
        hook = m_faultHook;
    }
    const VKLFolderSizeWalker walker(m_stopping, hook ? *hook : VKLFolderSizeWalker::FaultHook{});
    const auto children = walker.list(operation.path);
    if (!children)
        return std::nullopt;
    quint64 total = 0;
    for (const VKLFolderSizeWalker::Child& child : *children) {
        if (child.isDirectory) {
            const auto sum = childSize(walker, platform::childPath(operation.path, platform::decodeFileName(child.name)));
            if (!sum)
                return std::nullopt;
            total += *sum;
        } else if (child.isRegularFile) {
            total += child.size;
        }
    }
    // A walk for a target that moved on is not kept: its result could be stale by now.
    if (!operation.isCurrent())
        return std::nullopt;
    if (children->size() > cacheThreshold)
        setCachedSize(operation.url, total);
    return total;
}

std::optional<quint64> VKLFileSizeCalculator::childSize(const VKLFolderSizeWalker& walker,
                                                        const QString& path)
{
    const QString key = folderSizeKey(path);
    if (const auto cached = cachedSize(key))
        return cached;
    const auto sum = walker.walk(path);
    if (!sum)
        return std::nullopt;
    if (sum->items >= cacheThreshold)
        setCachedSize(key, sum->bytes);
    return sum->bytes;
}

void VKLFileSizeCalculator::deliver(const Operation& operation, quint64 size)
{
    platform::runOnMainThread(m_context.get(), [operation, size] { operation->finish(size); });
}

void showSize(const std::shared_ptr<VKLSizeTextTarget>& target, const VKLFileEntryPtr& entry,
              const QString& placeholder)
{
    // Whatever the target showed before, a result still on its way for it is stale now.
    target->setSizeKey(std::nullopt);
    const auto running = VKLBusyCheckSources::shared().runningItems();
    if (const auto copying = runningCopyAt(entry->path(), running)) {
        entry->size = copying->size;
        target->setSizeText(fileSizeText(copying->size));
        return;
    }
    if (entry->isLink() || !entry->isEffectiveFolder()) {
        target->setSizeText(fileSizeText(entry->size));
        return;
    }
    target->setSizeText(placeholder);
    if (!VKLConf::calculateAllSizes().value())
        return;
    auto operation = std::make_shared<VKLFileSizeCalcOperation>(target, entry, entry->path());
    target->setSizeKey(operation->url);
    if (const auto cached = VKLFileSizeCalculator::shared().cachedSize(operation->url)) {
        entry->size = *cached;
        target->setSizeText(fileSizeText(*cached));
        return;
    }
    VKLFileSizeCalculator::shared().enqueue(operation);
}
