#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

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

    // One put back: its record, its item in the trash, where the item goes.
    struct PutBack {
        QString infoPath;
        QString trashedPath;
        QString destination;
    };

    // Notes for many put backs at once, all written before the first of them starts and held
    // until the batch is given back: a put back it covers writes no note of its own, so each
    // costs only its move and its record's removal. What a kill leaves is finished as for single
    // notes: a covered put back whose item is still in its trash keeps its record.
    class Batch {
    public:
        explicit Batch(const std::vector<PutBack>& putBacks);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Whether a batch that lives notes the put back of that item.
        static bool covers(const QString& trashedPath);

    private:
        std::vector<QString> m_covered;
        std::vector<QByteArray> m_paths;
        std::vector<int> m_fds;
    };

    // The folder holding the notes.
    static QString folder();
    // Finishes every put back whose note nobody holds: a record whose item has left its trash
    // and now lies at the path it went to is removed; any other record stays as it is. The
    // notes go.
    static void finishCutShort();
    // A note's contents: the three paths, each ended by a NUL (no path holds one). A batch's
    // notes hold several such triples one after another.
    static QByteArray contents(const QString& infoPath, const QString& trashedPath,
                               const QString& destination);
};

} // namespace platform
