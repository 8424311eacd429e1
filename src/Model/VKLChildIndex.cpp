#include "VKLChildIndex.h"

#include "VKLFileEntry.h"
#include "VKLLoadMemory.h"

#include <QHashFunctions>
#include <bit>
#include <memory>

namespace {

// At most four fifths of the slots in use: the runs of taken slots stay a few slots long, and
// a probe mostly compares the hashes kept in the slots, not names.
bool overfull(qsizetype count, size_t slots)
{
    return size_t(count) * 5 > slots * 4;
}

} // namespace

size_t VKLChildIndex::hashOf(QStringView name)
{
    // Taken once: a hash kept in a slot must stay the hash of its name for the process's life.
    static const size_t seed = QHashSeed::globalSeed();
    return qHash(name, seed);
}

void VKLChildIndex::clear()
{
    freeSlots(std::exchange(m_slots, nullptr), size_t(m_mask) + 1);
    m_mask = 0;
    m_size = 0;
}

void VKLChildIndex::reserve(qsizetype count)
{
    growFor(count);
}

void VKLChildIndex::growFor(qsizetype count)
{
    if (m_slots && !overfull(count, slotCount()))
        return;
    size_t slots = std::max<size_t>(8, std::bit_ceil(size_t(count)));
    while (overfull(count, slots))
        slots *= 2;
    const size_t oldCount = slotCount();
    Slot* const old = std::exchange(m_slots, makeSlots(slots));
    m_mask = quint32(slots - 1);
    for (size_t i = 0; i < oldCount; ++i) {
        Slot& slot = old[i];
        if (!slot.entry)
            continue;
        size_t at = slot.hash & mask();
        while (m_slots[at].entry)
            at = (at + 1) & mask();
        m_slots[at] = std::move(slot);
    }
    freeSlots(old, oldCount);
}

VKLChildIndex::Slot* VKLChildIndex::makeSlots(size_t count)
{
    auto* slots = static_cast<Slot*>(VKLLoadMemory::take(count * sizeof(Slot)));
    std::uninitialized_value_construct_n(slots, count);
    return slots;
}

void VKLChildIndex::freeSlots(Slot* slots, size_t count)
{
    if (!slots)
        return;
    std::destroy_n(slots, count);
    VKLLoadMemory::give(slots, count * sizeof(Slot));
}

void VKLChildIndex::insert(const Entry& entry)
{
    insert(hashOf(entry->name), entry);
}

void VKLChildIndex::insert(size_t hash, const Entry& entry)
{
    if (!entry)
        return;
    growFor(m_size + 1);
    place(hash, entry);
}

void VKLChildIndex::place(size_t hash, const Entry& entry)
{
    size_t at = hash & mask();
    for (; m_slots[at].entry; at = (at + 1) & mask()) {
        Slot& slot = m_slots[at];
        if (slot.hash == hash && slot.entry->name == entry->name) {
            slot.entry = entry;
            return;
        }
    }
    m_slots[at] = Slot{hash, entry};
    ++m_size;
}

qsizetype VKLChildIndex::findSlot(size_t hash, const QString& name) const
{
    if (!m_slots)
        return -1;
    for (size_t at = hash & mask(); m_slots[at].entry; at = (at + 1) & mask()) {
        const Slot& slot = m_slots[at];
        if (slot.hash == hash && slot.entry->name == name)
            return qsizetype(at);
    }
    return -1;
}

qsizetype VKLChildIndex::findSlot(size_t hash, const VKLFileEntry* entry) const
{
    if (!m_slots)
        return -1;
    for (size_t at = hash & mask(); m_slots[at].entry; at = (at + 1) & mask()) {
        const Slot& slot = m_slots[at];
        if (slot.hash == hash && slot.entry.get() == entry)
            return qsizetype(at);
    }
    return -1;
}

VKLChildIndex::Entry VKLChildIndex::value(const QString& name) const
{
    const qsizetype at = findSlot(hashOf(name), name);
    return at < 0 ? nullptr : m_slots[size_t(at)].entry;
}

bool VKLChildIndex::remove(const QString& name)
{
    const qsizetype at = findSlot(hashOf(name), name);
    if (at < 0)
        return false;
    freeSlot(size_t(at));
    return true;
}

bool VKLChildIndex::remove(const QString& name, const VKLFileEntry* entry)
{
    const qsizetype at = findSlot(hashOf(name), entry);
    if (at < 0)
        return false;
    freeSlot(size_t(at));
    return true;
}

// Frees the slot and moves back the later slots of its run that may sit there instead, so no
// run is ever broken by a free slot before an entry's place.
void VKLChildIndex::freeSlot(size_t at)
{
    m_slots[at].entry.reset();
    --m_size;
    size_t hole = at;
    for (size_t next = (hole + 1) & mask(); m_slots[next].entry; next = (next + 1) & mask()) {
        const size_t home = m_slots[next].hash & mask();
        // The entry may fill the hole when its own slot does not lie after the hole, on the
        // way round the table from the hole to where it sits.
        const bool homeBetween = ((next - home) & mask()) < ((next - hole) & mask());
        if (homeBetween)
            continue;
        m_slots[hole] = std::move(m_slots[next]);
        hole = next;
    }
}
