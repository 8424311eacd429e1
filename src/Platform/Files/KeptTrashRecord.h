#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace platform {

// What the ".trashinfo" of an item said before the item left its trash, so that the item can go
// back with the same record: the record's own bytes where they were read, or, for an item put
// back to the very place its record names, only the deletion date (that place is the rest, and a
// put back of thousands of items reads no record twice). Empty when nothing was kept: the item
// then goes back with a new record. Copies share what they hold.
class KeptTrashRecord {
public:
    KeptTrashRecord() = default;

    static KeptTrashRecord ofDeletionDate(QDateTime date);
    static KeptTrashRecord ofContents(QByteArray contents);

    bool isEmpty() const { return !m_contents && !m_deletionDate.isValid(); }
    // Only the date is kept: it tells the record only for an item at the place it names.
    bool holdsDateOnly() const { return !m_contents && m_deletionDate.isValid(); }

    // The record's bytes as kept; none when only the date is.
    const QByteArray* contents() const { return m_contents.get(); }
    // The kept deletion date; invalid when the bytes are kept, or nothing.
    const QDateTime& deletionDate() const { return m_deletionDate; }

private:
    QDateTime m_deletionDate;
    // Out of line: few items leave the Trash by a drag or a paste, each reads its record.
    std::shared_ptr<const QByteArray> m_contents;
};

} // namespace platform
