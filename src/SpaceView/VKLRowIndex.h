#pragma once

#include "Model/VKLFileEntry.h"

#include <cstddef>
#include <vector>

// Where each row of a folder a model shows stands, found by its entry. A change of the rows is
// told by the first row it touched: the positions before it still hold, and the rest are taken
// again only when next asked, from that row on. So rows coming near the end of a big folder cost
// the rows after them, and a turn of many changes costs one walk, not one per change.
//
// A flat table of (entry, row) pairs: taking twenty thousand rows again makes no allocation, as
// a node per entry did. A row the table names is checked against the rows before it is
// answered, so an entry that left (or an address used again) is never answered wrongly.
class VKLRowIndex {
public:
    // The row of `entry` among `rows` (the rows this index follows), or -1.
    int rowOf(const std::vector<VKLFileEntryPtr>& rows, const VKLFileEntry* entry);
    // Rows from `first` on came, went or moved.
    void changedFrom(size_t first);
    void changed() { changedFrom(0); }

private:
    struct Slot {
        const VKLFileEntry* entry = nullptr;
        int row = -1;
    };

    // The row the table holds for the entry, or -1.
    int lookUp(const VKLFileEntry* entry) const;
    void put(const VKLFileEntry* entry, int row);
    // Takes the rows from the first one not known to stand on.
    void takeFrom(const std::vector<VKLFileEntryPtr>& rows);
    void makeRoom(size_t count);

    std::vector<Slot> m_slots; // a power of two long, open addressing
    size_t m_used = 0;
    size_t m_standing = 0; // the rows before this stand where the table says
};
