#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Notes of put backs in flight, so that a put back cut short between moving its item out of a
// trash and removing the item's ".trashinfo" (the program killed, the machine's power gone) is
// finished at the next listing instead of leaving a record of an item that is no longer there.
// A note is a file in the program's state folder naming the record, the item in the trash and
// where it goes; its writer holds a lock on it while it lives, so a note nobody holds is one
// whose put back was cut short. Any thread.
class PutBackJournal {
public:
    // One put back's note, noted on construction and given back on destruction. A note that
    // cannot be written leaves the put back unnoted: it goes on as before.
    class Note {
    public:
        Note(const QString& infoPath, const QString& trashedPath, const QString& destination);
        ~Note();
        Note(const Note&) = delete;
        Note& operator=(const Note&) = delete;

    private:
        QByteArray m_path;
        int m_fd = -1;
    };

    // The folder holding the notes.
    static QString folder();
    // Finishes every put back whose note nobody holds: a record whose item has left its trash
    // and now lies at the path it went to is removed; any other record stays as it is. The
    // notes go.
    static void finishCutShort();
    // A note's contents: the three paths, each ended by a NUL (no path holds one).
    static QByteArray contents(const QString& infoPath, const QString& trashedPath,
                               const QString& destination);
};

} // namespace platform
