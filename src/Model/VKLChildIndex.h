#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <utility>

class VKLFileEntry;

// A folder's children by name: one flat table of the name's hash and the entry, looked up by
// probing the slots after the hash's own. The name is the entry's own, read through the entry
// rather than kept beside it, and a load hands in the hashes it took while each name was still
// at hand, so indexing a folder of a hundred thousand items copies no name and hashes none.
//
// An entry is found under the name it had when it was put in: after a rename the caller takes
// it out under the old name (by the entry, since its name has changed) and puts it in again.
// Names are hashed with the process's random seed, so no folder can be named to make every
// name land in one chain.
class VKLChildIndex {
public:
    using Entry = std::shared_ptr<VKLFileEntry>;

    static size_t hashOf(QStringView name);

    VKLChildIndex() = default;
    ~VKLChildIndex() { clear(); }
    VKLChildIndex(const VKLChildIndex&) = delete;
    VKLChildIndex& operator=(const VKLChildIndex&) = delete;
    VKLChildIndex(VKLChildIndex&& other) noexcept { *this = std::move(other); }
    VKLChildIndex& operator=(VKLChildIndex&& other) noexcept
    {
        if (this == &other)
            return *this;
        clear();
        m_slots = std::exchange(other.m_slots, nullptr);
        m_mask = std::exchange(other.m_mask, 0);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    void clear();
    void reserve(qsizetype count);

    // Puts the entry under its name, in place of the entry there was under it.
    void insert(const Entry& entry);
    // The same with the hash of the entry's name already taken (hashOf).
    void insert(size_t hash, const Entry& entry);
    // The entry under the name, or null.
    Entry value(const QString& name) const;
    bool contains(const QString& name) const { return findSlot(hashOf(name), name) >= 0; }
    // Takes out the entry under the name; false when there was none.
    bool remove(const QString& name);
    // Takes out the entry only if it is the one under `name` (its name when it was put in).
    bool remove(const QString& name, const VKLFileEntry* entry);

    // Calls `visit` with each entry, in no particular order.
    template <class Visit> void forEach(Visit&& visit) const
    {
        for (size_t at = 0; at < slotCount(); ++at) {
            if (m_slots[at].entry)
                visit(m_slots[at].entry);
        }
    }

private:
    struct Slot {
        size_t hash = 0;
        Entry entry; // null: the slot is free
    };

    // Every entry holds an index, most of them empty: it takes two words, and a table only
    // once something is put in.
    size_t slotCount() const { return m_slots ? size_t(m_mask) + 1 : 0; }
    size_t mask() const { return m_mask; }
    // The slot under the name, or -1.
    qsizetype findSlot(size_t hash, const QString& name) const;
    qsizetype findSlot(size_t hash, const VKLFileEntry* entry) const;
    void place(size_t hash, const Entry& entry);
    void growFor(qsizetype count);
    void freeSlot(size_t at);
    // A big folder's table comes from, and goes back to, the load's memory (VKLLoadMemory).
    static Slot* makeSlots(size_t count);
    static void freeSlots(Slot* slots, size_t count);

    Slot* m_slots = nullptr; // a power of two of them, or none
    quint32 m_mask = 0;
    quint32 m_size = 0;
};
