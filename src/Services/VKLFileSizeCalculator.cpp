/*
 * Answers folder size requests, the newest first, from a cache or by walking the disk. showSize()
 * marks the target with the folder's key and enqueues an operation when no size is cached.
 * calculateFolderSize() handles one operation per run on the task queue and schedules itself again
 * until nothing waits; deliver() passes results to the main thread. One lock guards the queue,
 * m_working and the fault hook, another the cache, and neither is held during a walk.
 */
#include "VKLFileSizeCalculator.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Model/VKLBusyCheckSources.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace {

platform::SharedInstance<VKLFileSizeCalculator> g_shared;

// The most threads one measurement walks with.
constexpr size_t kWalkThreads = 4;

bool sameTarget(const std::weak_ptr<VKLSizeTextTarget>& a,
                const std::weak_ptr<VKLSizeTextTarget>& b)
{
    // Two expired targets compare equal, as both lock to null.
    const auto first = a.lock();
    const auto second = b.lock();
    return first == second;
}

} // namespace

VKLFileSizeCalculator::VKLFileSizeCalculator()
    : m_context(std::make_unique<QObject>())
{
    // deliver() posts through this object, so it has to live on the application's thread even when
    // the calculator is first created on another.
    if (QCoreApplication* app = QCoreApplication::instance())
        m_context->moveToThread(app->thread());
    m_taskQueue.setObjectName(QStringLiteral("com.tessalwick.tarnix.file_size_calculator_queue"));
}

VKLFileSizeCalculator::~VKLFileSizeCalculator()
{
    // Set before the wait: calculateFolderSize() checks the flag and schedules no further run, so
    // requests still queued are not worked off first.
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
        // A target has at most one waiting request, so the search can end at the first match, and
        // must, because the removed node is no longer there to step on from. An operation already
        // taken off the queue is not found here; isCurrent() judges it by the target's key.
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
    // An active run schedules its own successor. It clears m_working under the same lock that
    // guarded the append above, so a request is either seen by that run or finds the flag false
    // and starts a new one.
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

void VKLFileSizeCalculator::forgetAround(const QString& path)
{
    const QString changed = folderSizeKey(path);
    std::lock_guard lock(m_cacheLock);
    // Keys are collected first, because removing them during the loop would alter the list being
    // walked.
    QStringList stale;
    for (auto node = m_cache.order().head; node; node = node->next) {
        // A change at /a/b drops /a/b/ itself, folders below such as /a/b/c/ and folders above
        // such as /a/, whose totals include it; /a/bc/ stays.
        if (node->value.startsWith(changed) || changed.startsWith(node->value))
            stale.append(node->value);
    }
    for (const QString& key : std::as_const(stale))
        m_cache.remove(key);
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
    // A request for a target that shows something else by now (or is gone) is not walked.
    if (!operation->isCurrent()) {
        schedule();
        return;
    }
    // A walk that fails or is outdated gives no value, so nothing is delivered and the target
    // keeps the text it has.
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
        // The shared pointer is copied under the lock, so setFaultHook() can put in another hook
        // while this walk goes on with its own.
        std::lock_guard lock(m_operationQueueLock);
        hook = m_faultHook;
    }
    const VKLFolderSizeWalker walker(m_stopping, hook ? *hook : VKLFolderSizeWalker::FaultHook{});
    const auto children = walker.list(operation.path);
    if (!children)
        return std::nullopt;
    quint64 files = 0;
    std::vector<QString> folders;
    // Only the top level is added up here; subfolders are left to foldersSize(). A child that is
    // neither a directory nor a regular file adds nothing.
    for (const VKLFolderSizeWalker::Child& child : *children) {
        if (child.isDirectory)
            folders.push_back(
                platform::childPath(operation.path, platform::decodeFileName(child.name)));
        else if (child.isRegularFile)
            files += child.size;
    }
    const auto below = foldersSize(walker, folders);
    if (!below)
        return std::nullopt;
    const quint64 total = files + *below;
    // A walk for a target that moved on is not kept: its result could be stale by now.
    if (!operation.isCurrent())
        return std::nullopt;
    // The threshold is held against the direct children alone, not everything below them.
    if (children->size() > cacheThreshold)
        setCachedSize(operation.url, total);
    return total;
}

std::optional<quint64> VKLFileSizeCalculator::foldersSize(const VKLFolderSizeWalker& walker,
                                                          const std::vector<QString>& folders)
{
    // The child folders are walked side by side, each by the next free thread: the time goes
    // to one status call per file, which several threads make at once.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::atomic<quint64> total{0};
    const auto work = [&] {
        // The atomic increment hands each index to exactly one thread. One failed folder stops the
        // others from taking new ones, and the whole sum is dropped, so a partial total is never
        // returned.
        for (size_t i = next++; i < folders.size() && !failed; i = next++) {
            if (const auto size = childSize(walker, folders[i]))
                total += *size;
            else
                failed = true;
        }
    };
    // hardware_concurrency() may return 0, hence the lower limit of 1. Two folders on eight cores
    // give min(4, 8, 2) = 2: one helper plus the calling thread. With no folders there are no
    // helpers, and work() ends at once with a total of 0.
    const size_t threads = std::min<size_t>(
        {kWalkThreads, std::max(1u, std::thread::hardware_concurrency()), folders.size()});
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no thread to spare: the others do it
        }
    }
    work();
    // The helpers use this function's locals by reference, so they must all have ended before it
    // returns.
    for (std::thread& helper : helpers)
        helper.join();
    if (failed)
        return std::nullopt;
    return total.load();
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
    // This is stored before folderSize() checks whether its request is still current, so the work
    // on a large subfolder is kept even when the request is dropped.
    if (sum->items >= cacheThreshold)
        setCachedSize(key, sum->bytes);
    return sum->bytes;
}

void VKLFileSizeCalculator::deliver(const Operation& operation, quint64 size)
{
    // The lambda holds its own copy of the operation, which keeps it alive until the main thread
    // gets to it.
    platform::runOnMainThread(m_context.get(), [operation, size] { operation->finish(size); });
}

void showSize(const std::shared_ptr<VKLSizeTextTarget>& target, const VKLFileEntryPtr& entry,
              const QString& placeholder)
{
    // Whatever the target showed before, a result still on its way for it is stale now.
    target->setSizeKey(std::nullopt);
    // Only a row marked as being copied into asks for its copy; every paint of such a row asks
    // again, so the running items are looked up in an index kept between paints.
    if (entry->sourcePath()) {
        if (const auto copying = VKLBusyCheckSources::shared().recentRunningCopyAt(entry->path())) {
            entry->size = copying->size;
            target->setSizeText(fileSizeText(copying->size));
            return;
        }
    }
    // Links and entries that do not count as folders show the size they already carry; nothing is
    // measured for them.
    if (entry->isLink() || !entry->isEffectiveFolder()) {
        target->setSizeText(fileSizeText(entry->size));
        return;
    }
    target->setSizeText(placeholder);
    if (!VKLConf::calculateAllSizes().value())
        return;
    auto operation = std::make_shared<VKLFileSizeCalcOperation>(target, entry, entry->path());
    // The key must be set before enqueue(): isCurrent() compares it with the operation's, and the
    // worker would otherwise skip the request.
    target->setSizeKey(operation->url);
    if (const auto cached = VKLFileSizeCalculator::shared().cachedSize(operation->url)) {
        entry->size = *cached;
        target->setSizeText(fileSizeText(*cached));
        return;
    }
    VKLFileSizeCalculator::shared().enqueue(operation);
}
