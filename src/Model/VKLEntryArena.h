#pragma once

#include <atomic>
#include <cstddef>
#include <new>

// Room for the entries a folder's load makes together, taken from blocks of many entries
// rather than one allocation each. A big folder's entries are made and later freed by the
// hundred thousand; as separate heap chunks (too big for the allocator's quick lists) every
// free merges them with their neighbours and gives the heap's top back, so the next load
// splits them up again and faults the pages back in, which cost a cold one-thread load more
// than a third of the time its system calls take.
//
// An entry keeps its block alive (an atomic count of the entries still in it), so an entry
// may outlive its folder and be freed on any thread; a block goes once its last entry does.
// The price: a block stays while any of its entries does, so a folder thinned out item by
// item holds up to a block per item left. Only a whole load's entries share a block, which
// bounds that by what the load itself took.
//
// One arena serves one thread: it fills a block with entries only that thread makes.
class VKLEntryArena {
public:
    class Block;

    // Room for `expected` entries in the first block; one more runs into another block.
    explicit VKLEntryArena(size_t expected);
    ~VKLEntryArena();
    VKLEntryArena(const VKLEntryArena&) = delete;
    VKLEntryArena& operator=(const VKLEntryArena&) = delete;

    // An allocator for std::allocate_shared that takes one entry's room from the arena's
    // block (which it makes or replaces when it has none left). Call it for each entry.
    template <class T> class Allocator;
    template <class T> Allocator<T> allocator();

private:
    static constexpr size_t kAlign = alignof(std::max_align_t);
    // The bytes one entry of `objectBytes` takes with its shared pointer's count: known once
    // the first entry was made, until then a generous guess.
    static size_t slotBytes(size_t objectBytes);
    Block* blockWithRoom(size_t objectBytes);
    void letGo();

    Block* m_block = nullptr;
    size_t m_expected;
};

class VKLEntryArena::Block {
public:
    // Room for `slots` slots of `slotBytes`, held once by its arena.
    static Block* make(size_t slots, size_t slotBytes);
    bool hasRoom() const { return m_taken < m_slots && m_used + m_slotBytes <= m_capacity; }
    // Room for `bytes`, from the block while it has room of that size, else from the heap.
    static void* take(Block* block, size_t bytes);
    // Gives back what take() gave; the block goes with the last of its slots and its arena.
    static void give(Block* block, void* room);
    // The arena no longer fills the block: the slots it never took are no longer waited for.
    void close();

private:
    Block(size_t slots, size_t slotBytes);
    bool holds(const void* room) const;
    void release(size_t users);
    std::byte* storage();

    // The slots that may still be given back, with the arena's own hold: counted in full when
    // the block is made, so an entry freed while the arena still fills the block never ends it
    // early, and taking a slot costs no atomic operation.
    std::atomic<size_t> m_users;
    size_t m_slots;
    size_t m_slotBytes;
    size_t m_capacity;
    size_t m_used = 0;
    size_t m_taken = 0;
};

template <class T> class VKLEntryArena::Allocator {
public:
    using value_type = T;

    explicit Allocator(Block* block)
        : m_block(block)
    {}
    template <class U>
    Allocator(const Allocator<U>& other)
        : m_block(other.block())
    {}

    T* allocate(size_t count)
    {
        static_assert(alignof(T) <= kAlign);
        const size_t bytes = count * sizeof(T);
        noteSlotBytes(bytes);
        return static_cast<T*>(Block::take(m_block, bytes));
    }
    void deallocate(T* room, size_t) { Block::give(m_block, room); }

    Block* block() const { return m_block; }
    template <class U> bool operator==(const Allocator<U>& other) const
    {
        return m_block == other.block();
    }

private:
    static void noteSlotBytes(size_t bytes);

    Block* m_block;
};

namespace VKLEntryArenaDetail {
extern std::atomic<size_t> slotBytes;
}

template <class T> void VKLEntryArena::Allocator<T>::noteSlotBytes(size_t bytes)
{
    const size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
    if (VKLEntryArenaDetail::slotBytes.load(std::memory_order_relaxed) < rounded)
        VKLEntryArenaDetail::slotBytes.store(rounded, std::memory_order_relaxed);
}

template <class T> VKLEntryArena::Allocator<T> VKLEntryArena::allocator()
{
    return Allocator<T>(blockWithRoom(sizeof(T)));
}
