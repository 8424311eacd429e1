#pragma once

#include <chrono>
#include <cstddef>
#include <new>

// Room for the big buffers of a folder's load (its entries' blocks, its index by name, its
// sort's list), kept when freed for the next load instead of going back to the system. A load
// of a hundred thousand items frees some thirty megabytes at once; the heap gives most of it
// back, and the next load's first touch of every page costs a fault the kernel must zero (on
// this project's virtual machines about 25 µs a 4 KiB page, some 40 ms a load, as much as
// everything else our own code does in it). Kept buffers are pages already touched.
//
// Only this store keeps them, and only up to kMostKept: past that the oldest go back to the
// heap, so a load of another size still finds room for its own. The price is that much memory
// held after a big folder is closed, but only while loads go on: once none took or gave a
// buffer for kIdle, every kept one goes back, both at the next take or give and by one check
// the main thread runs that long after the last give (no timer runs while nothing is kept).
// Thread safe: a load takes on the thread that makes it, an entry may be freed on any thread.
class VKLLoadMemory {
public:
    VKLLoadMemory() = delete;

    // Smaller buffers come from the heap as usual: its own lists keep and reuse them.
    static constexpr size_t kLeast = 32 * 1024;
    static constexpr size_t kMostKept = 48 * 1024 * 1024;
    // Loads back to back (a folder and its subfolders, a sort, a reload) come within seconds;
    // a user who went on to small folders takes no big buffer for much longer.
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kIdle = std::chrono::seconds(30);

    // Room for `bytes`, aligned for any object: a kept buffer of its size when there is one.
    static void* take(size_t bytes);
    // Gives back what take(bytes) gave, with the same `bytes`.
    static void give(void* room, size_t bytes);
    // The bytes kept for later, not handed out.
    static size_t keptBytes();
    // Lets every kept buffer go.
    static void letGo();
    // The clock the store reads; none is the steady clock. Set it while no load runs.
    static void setClock(Clock::time_point (*now)());

    // For the standard containers of a load: their buffers from take() and back to give().
    template <class T> struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U> Allocator(const Allocator<U>&) {}
        T* allocate(size_t count) { return static_cast<T*>(take(count * sizeof(T))); }
        void deallocate(T* room, size_t count) { give(room, count * sizeof(T)); }
        template <class U> bool operator==(const Allocator<U>&) const { return true; }
    };
};
