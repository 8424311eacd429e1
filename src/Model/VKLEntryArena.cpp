/*
 * Hands out room for objects from large blocks, each freed as a whole when its last object is
 * gone. The arena fills one block at a time and closes it before making the next; a closed block
 * lives on until each slot taken from it is given back, so objects may outlast the arena.
 */
#include "VKLEntryArena.h"

#include "VKLLoadMemory.h"

#include <algorithm>
#include <memory>

namespace VKLEntryArenaDetail {
std::atomic<size_t> slotBytes{0};
}

namespace {

// A block after the first of an arena whose guess fell short.
constexpr size_t kLaterSlots = 64;

// Rounds up to a multiple of align: 70 with 16 gives 85 / 16 = 5, times 16 = 80.
constexpr size_t roundedUp(size_t bytes, size_t align)
{
    return (bytes + align - 1) / align * align;
}

} // namespace

VKLEntryArena::VKLEntryArena(size_t expected)
    : m_expected(std::max<size_t>(1, expected))
{}

VKLEntryArena::~VKLEntryArena()
{
    letGo();
}

size_t VKLEntryArena::slotBytes(size_t objectBytes)
{
    const size_t known = VKLEntryArenaDetail::slotBytes.load(std::memory_order_relaxed);
    // The count, its table and the allocator a shared pointer keeps beside the object.
    return known != 0 ? known : roundedUp(objectBytes + 64, kAlign);
}

VKLEntryArena::Block* VKLEntryArena::blockWithRoom(size_t objectBytes)
{
    if (m_block && m_block->hasRoom())
        return m_block;
    const size_t slots = m_block ? kLaterSlots : m_expected;
    letGo();
    m_block = Block::make(slots, slotBytes(objectBytes));
    return m_block;
}

void VKLEntryArena::letGo()
{
    if (m_block)
        m_block->close();
    m_block = nullptr;
}

namespace {

constexpr size_t kHeaderBytes = roundedUp(sizeof(VKLEntryArena::Block), alignof(std::max_align_t));

} // namespace

// The count starts with a user for each slot plus one for the arena filling the block, so it can't
// reach zero before close().
VKLEntryArena::Block::Block(size_t slots, size_t slotBytes)
    : m_users(slots + 1)
    , m_slots(slots)
    , m_slotBytes(slotBytes)
    , m_capacity(slots * slotBytes)
{}

VKLEntryArena::Block* VKLEntryArena::Block::make(size_t slots, size_t slotBytes)
{
    // A load's blocks come back for the next load: their pages are touched already.
    void* room = VKLLoadMemory::take(kHeaderBytes + slots * slotBytes);
    return ::new (room) Block(slots, slotBytes);
}

std::byte* VKLEntryArena::Block::storage()
{
    return reinterpret_cast<std::byte*>(this) + kHeaderBytes;
}

bool VKLEntryArena::Block::holds(const void* room) const
{
    const auto* start = reinterpret_cast<const std::byte*>(this) + kHeaderBytes;
    const auto* at = static_cast<const std::byte*>(room);
    return std::less_equal<>()(start, at) && std::less<>()(at, start + m_capacity);
}

void* VKLEntryArena::Block::take(Block* block, size_t bytes)
{
    const size_t rounded = roundedUp(bytes, kAlign);
    // A request that doesn't fit goes to the heap; give() tells the two apart by address.
    if (!block || block->m_taken == block->m_slots || block->m_used + rounded > block->m_capacity)
        return ::operator new(bytes);
    void* room = block->storage() + block->m_used;
    block->m_used += rounded;
    ++block->m_taken;
    return room;
}

void VKLEntryArena::Block::give(Block* block, void* room)
{
    if (block && block->holds(room))
        block->release(1);
    else
        ::operator delete(room);
}

void VKLEntryArena::Block::close()
{
    // Gives up the arena's own share and the slots never taken: with 64 slots and 10 taken, none
    // given back yet, 55 of 65 go and 10 remain for the objects.
    release(m_slots - m_taken + 1);
}

void VKLEntryArena::Block::release(size_t users)
{
    if (m_users.fetch_sub(users, std::memory_order_acq_rel) != users)
        return;
    // Worked out before the destructor ends the life of m_capacity.
    const size_t bytes = kHeaderBytes + m_capacity;
    this->~Block();
    VKLLoadMemory::give(static_cast<void*>(this), bytes);
}
