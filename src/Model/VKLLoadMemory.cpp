#include "VKLLoadMemory.h"

#include "Platform/Runtime/MainThread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <bit>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A kept buffer is out of bounds for the address sanitizer, as freed memory would be, so an
// entry used after its block went back is still caught.
void hideKept([[maybe_unused]] void* room, [[maybe_unused]] size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(room, size);
#endif
}

void showTaken([[maybe_unused]] void* room, [[maybe_unused]] size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(room, size);
#endif
}

// A buffer's size rounded up to one of 32 steps between two powers of two, so that loads of a
// similar size find each other's buffers, at most a 32nd more than asked.
size_t sizeClassOf(size_t bytes)
{
    const size_t step = std::max<size_t>(std::bit_floor(bytes) / 32, alignof(std::max_align_t));
    return (bytes + step - 1) / step * step;
}

struct Kept {
    size_t size;
    void* room;
};

struct Store {
    std::mutex mutex;
    // Oldest first: past the bound the oldest go, so a load of another size finds room.
    std::list<Kept> byAge;
    std::unordered_map<size_t, std::vector<std::list<Kept>::iterator>> bySize; // oldest first
    size_t keptBytes = 0;
    // When a buffer was last taken or given back.
    VKLLoadMemory::Clock::time_point lastUse{};
    // A check of the store's idleness waits on the main thread.
    bool checkPending = false;

    void* takeKept(size_t size)
    {
        const auto found = bySize.find(size);
        if (found == bySize.end() || found->second.empty())
            return nullptr;
        const auto kept = found->second.back();
        found->second.pop_back();
        void* room = kept->room;
        byAge.erase(kept);
        keptBytes -= size;
        showTaken(room, size);
        return room;
    }

    // The oldest buffers, taken out of the store to be freed, so that `size` more fits.
    std::vector<void*> makeRoomFor(size_t size)
    {
        std::vector<void*> freed;
        while (!byAge.empty() && keptBytes + size > VKLLoadMemory::kMostKept) {
            const Kept oldest = byAge.front();
            std::vector<std::list<Kept>::iterator>& sameSize = bySize[oldest.size];
            sameSize.erase(sameSize.begin());
            byAge.pop_front();
            keptBytes -= oldest.size;
            showTaken(oldest.room, oldest.size);
            freed.push_back(oldest.room);
        }
        return freed;
    }

    // Every kept buffer, taken out of the store to be freed, when none was used for kIdle
    // before `now`: loads have gone quiet since, and the next one need not find them.
    std::vector<void*> noteUse(VKLLoadMemory::Clock::time_point now)
    {
        std::vector<void*> freed;
        if (now - lastUse >= VKLLoadMemory::kIdle)
            freed = makeRoomFor(VKLLoadMemory::kMostKept);
        lastUse = now;
        return freed;
    }

    void keep(size_t size, void* room)
    {
        hideKept(room, size);
        bySize[size].push_back(byAge.insert(byAge.end(), Kept{size, room}));
        keptBytes += size;
    }
};

// Never destroyed: an entry freed while the process ends may still give its block back.
Store& store()
{
    static Store* const shared = new Store;
    return *shared;
}

std::atomic<VKLLoadMemory::Clock::time_point (*)()> clockSource{nullptr};

VKLLoadMemory::Clock::time_point now()
{
    const auto source = clockSource.load(std::memory_order_relaxed);
    return source ? source() : VKLLoadMemory::Clock::now();
}

void release(const std::vector<void*>& rooms)
{
    for (void* room : rooms)
        ::operator delete(room);
}

// Lets every kept buffer go once none was used for kIdle; else the time left until then.
std::optional<std::chrono::milliseconds> releaseIfIdle()
{
    const VKLLoadMemory::Clock::time_point at = now();
    std::optional<std::chrono::milliseconds> left;
    std::vector<void*> freed;
    {
        Store& kept = store();
        const std::lock_guard lock(kept.mutex);
        const VKLLoadMemory::Clock::time_point idleAt = kept.lastUse + VKLLoadMemory::kIdle;
        if (kept.keptBytes > 0 && at < idleAt) {
            left = std::chrono::ceil<std::chrono::milliseconds>(idleAt - at);
        } else {
            freed = kept.makeRoomFor(VKLLoadMemory::kMostKept);
            kept.checkPending = false;
        }
    }
    release(freed);
    return left;
}

// On the main thread: one timer, started again for the time left while loads go on, stopped
// for good once the store is empty, so an idle program holding nothing is never woken.
void checkWhenIdle()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, checkWhenIdle);
    }
    if (const auto left = releaseIfIdle())
        timer->start(*left);
}

} // namespace

void* VKLLoadMemory::take(size_t bytes)
{
    if (bytes < kLeast)
        return ::operator new(bytes);
    const size_t size = sizeClassOf(bytes);
    const Clock::time_point at = now();
    Store& kept = store();
    std::vector<void*> stale;
    {
        const std::lock_guard lock(kept.mutex);
        stale = kept.noteUse(at);
        if (void* room = kept.takeKept(size))
            return room; // nothing was stale: the store would be empty
    }
    release(stale);
    return ::operator new(size);
}

void VKLLoadMemory::give(void* room, size_t bytes)
{
    if (!room)
        return;
    if (bytes < kLeast || sizeClassOf(bytes) > kMostKept) {
        ::operator delete(room);
        return;
    }
    const size_t size = sizeClassOf(bytes);
    const Clock::time_point at = now();
    // Without an application no event loop would run the check; the next take or give still
    // lets go of what has gone stale.
    const bool canCheck = QCoreApplication::instance() != nullptr;
    std::vector<void*> freed;
    bool postCheck = false;
    {
        Store& kept = store();
        const std::lock_guard lock(kept.mutex);
        freed = kept.noteUse(at);
        std::vector<void*> oldest = kept.makeRoomFor(size);
        freed.insert(freed.end(), oldest.begin(), oldest.end());
        kept.keep(size, room);
        postCheck = canCheck && !std::exchange(kept.checkPending, true);
    }
    release(freed);
    if (postCheck)
        platform::runOnMainThread(checkWhenIdle);
}

size_t VKLLoadMemory::keptBytes()
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    return kept.keptBytes;
}

void VKLLoadMemory::letGo()
{
    std::vector<void*> freed;
    {
        Store& kept = store();
        const std::lock_guard lock(kept.mutex);
        freed = kept.makeRoomFor(kMostKept);
        // A check still waiting finds nothing; the next give starts the one timer again.
        kept.checkPending = false;
    }
    release(freed);
}

void VKLLoadMemory::setClock(Clock::time_point (*source)())
{
    clockSource.store(source, std::memory_order_relaxed);
}
