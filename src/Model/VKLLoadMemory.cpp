#include "VKLLoadMemory.h"

#include <algorithm>
#include <bit>
#include <list>
#include <mutex>
#include <unordered_map>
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

} // namespace

void* VKLLoadMemory::take(size_t bytes)
{
    if (bytes < kLeast)
        return ::operator new(bytes);
    const size_t size = sizeClassOf(bytes);
    Store& kept = store();
    {
        const std::lock_guard lock(kept.mutex);
        if (void* room = kept.takeKept(size))
            return room;
    }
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
    std::vector<void*> freed;
    {
        Store& kept = store();
        const std::lock_guard lock(kept.mutex);
        freed = kept.makeRoomFor(size);
        kept.keep(size, room);
    }
    for (void* old : freed)
        ::operator delete(old);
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
    }
    for (void* room : freed)
        ::operator delete(room);
}
