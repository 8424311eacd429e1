#include "VKLRowIndex.h"

#include <algorithm>
#include <cstdint>

namespace {

size_t slotFor(const VKLFileEntry* entry, size_t mask)
{
    // Entries are aligned objects: the low bits say nothing, a multiplication spreads the rest.
    const auto bits = reinterpret_cast<std::uintptr_t>(entry) >> 4;
    return size_t((bits * 0x9E3779B97F4A7C15ull) >> 17) & mask;
}

} // namespace

int VKLRowIndex::rowOf(const std::vector<VKLFileEntryPtr>& rows, const VKLFileEntry* entry)
{
    const auto standsAt = [&](int row) {
        return row >= 0 && size_t(row) < rows.size() && rows[size_t(row)].get() == entry;
    };
    if (!entry)
        return -1;
    if (const int row = lookUp(entry); standsAt(row))
        return row;
    if (m_standing >= rows.size())
        return -1;
    takeFrom(rows);
    const int row = lookUp(entry);
    return standsAt(row) ? row : -1;
}

void VKLRowIndex::changedFrom(size_t first)
{
    m_standing = std::min(m_standing, first);
}

int VKLRowIndex::lookUp(const VKLFileEntry* entry) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = slotFor(entry, mask);; slot = (slot + 1) & mask) {
        if (m_slots[slot].entry == entry)
            return m_slots[slot].row;
        if (!m_slots[slot].entry)
            return -1;
    }
}

void VKLRowIndex::put(const VKLFileEntry* entry, int row)
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = slotFor(entry, mask);
    while (m_slots[slot].entry && m_slots[slot].entry != entry)
        slot = (slot + 1) & mask;
    if (!m_slots[slot].entry)
        ++m_used;
    m_slots[slot] = {entry, row};
}

void VKLRowIndex::takeFrom(const std::vector<VKLFileEntryPtr>& rows)
{
    // Entries that left stay in the table until it is taken whole again: once they outnumber
    // the rows, it is.
    if (m_used + (rows.size() - m_standing) > 2 * rows.size() + 64) {
        m_slots.clear();
        m_used = 0;
        m_standing = 0;
    }
    makeRoom(m_used + (rows.size() - m_standing));
    for (size_t row = m_standing; row < rows.size(); ++row)
        put(rows[row].get(), int(row));
    m_standing = rows.size();
}

void VKLRowIndex::makeRoom(size_t count)
{
    // At most half full, so a miss ends after a few slots.
    size_t size = 64;
    while (size < 2 * count)
        size *= 2;
    if (size <= m_slots.size())
        return;
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    m_used = 0;
    for (const Slot& slot : old) {
        if (slot.entry)
            put(slot.entry, slot.row);
    }
}
