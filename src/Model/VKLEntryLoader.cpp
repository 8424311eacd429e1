/*
 * Loads and reloads an entry's children without blocking the main thread. Decisions and snapshots
 * are made on the calling main thread, the folder is read on the queue, and the result is put on
 * the entry back on the main thread, where the listener is told. Entries are held weakly
 * meanwhile, so one may go before its result arrives.
 */
#include "VKLEntryLoader.h"

#include "Platform/Runtime/HeapTrim.h"
#include "Platform/Runtime/MainThread.h"
#include "VKLEntryChangeListener.h"
#include "VKLEntryReload.h"
#include "VKLFileEntry.h"
#include "VKLFolderReader.h"
#include "VKLGatheredEntry.h"

namespace {

constexpr size_t kBigFolder = 10000;

} // namespace

VKLEntryLoader::VKLEntryLoader(const QString& queueName, QObject* parent)
    : QObject(parent)
    , m_queue(queueName)
{}

// Work still queued sees the flag and ends without calling its finish step; a read already running
// was given the flag's address.
VKLEntryLoader::~VKLEntryLoader()
{
    m_cancelled = true;
}

// Runs `work` on the queue and then `finish` on the main thread with its result, which is moved
// rather than copied.
template <class Work, class Finish> void VKLEntryLoader::submit(Work work, Finish finish)
{
    m_queue.async([this, work = std::move(work), finish = std::move(finish)]() mutable {
        if (m_cancelled)
            return;
        auto result = std::make_shared<decltype(work())>(work());
        platform::runOnMainThread(
            this, [finish = std::move(finish), result]() mutable { finish(std::move(*result)); });
    });
}

void VKLEntryLoader::loadChildren(const std::shared_ptr<VKLFileEntry>& entry, bool force,
                                  std::function<void(bool)> done,
                                  std::weak_ptr<VKLEntryChangeListener> listener)
{
    const auto answer = [done](bool loaded) {
        if (done)
            done(loaded);
    };
    // The same decisions as the synchronous load, taken here on the main thread.
    std::optional<bool> immediate;
    // A place (the Trash, a tag) gathers its children: never listed, it counts as loaded.
    if (auto* gathered = dynamic_cast<VKLGatheredEntry*>(entry.get()))
        immediate = gathered->loadChildren(force);
    else if (!entry->isEffectiveFolder() || (entry->expanded && !force))
        immediate = true;
    else if (!entry->canLoadChildren())
        immediate = false;
    // An answer known at once still takes the way through the queue, so `done` is not called from
    // inside this call.
    if (immediate) {
        const bool loaded = *immediate;
        submit([loaded] { return loaded; }, answer);
        return;
    }
    // Set before the reading starts: another call without `force` in the meantime is answered at
    // once and starts no second read.
    entry->expanded = true;
    // Copied here so that the worker does not have to ask the entry for them.
    const QString folder = entry->listingFolder();
    const bool hiddenVisible = entry->hiddenVisible();
    const VKLSortOptions sort = entry->sortOptions();
    const std::weak_ptr<VKLFileEntry> weak = entry;
    submit(
        [this, folder, hiddenVisible, sort, weak] {
            return VKLFolderReader::read(folder, hiddenVisible, sort, &m_cancelled, weak);
        },
        [this, weak, answer, listener](VKLFolderContents contents) {
            // Taken first, because the contents are moved away below. If the entry is gone, `done`
            // is not called, unlike in reload().
            const size_t count = contents.entries.size();
            if (const auto target = weak.lock())
                answer(target->attachChildren(std::move(contents), listener.lock().get()));
            // A big folder's load leaves the threads' temporaries (statx buffers, sort
            // keys) as holes between its entries in every thread's heap; the views have
            // taken their rows by now.
            if (count >= kBigFolder)
                m_queue.async(platform::returnFreedMemory);
        });
}

void VKLEntryLoader::reload(const std::shared_ptr<VKLFileEntry>& entry, std::function<void()> done,
                            std::weak_ptr<VKLEntryChangeListener> listener,
                            std::shared_ptr<const QSet<QString>> later)
{
    // The same snapshot serves the reading and the applying, and both steps share it, so it lives
    // until the result is in place.
    const auto node = VKLEntryReload::snapshot(*entry);
    const std::weak_ptr<VKLFileEntry> weak = entry;
    submit(
        [this, node] {
            return std::shared_ptr<VKLEntryReload::Result>(
                VKLEntryReload::read(*node, &m_cancelled));
        },
        [weak, node, done, listener, later](std::shared_ptr<VKLEntryReload::Result> result) {
            if (const auto target = weak.lock())
                VKLEntryReload::apply(*target, *node, *result, listener.lock().get(), later.get());
            // Called even when the entry is gone, but not when the loader was cancelled before the
            // reading began.
            if (done)
                done();
        });
}
