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

        // Whether a living batch notes this put back, so that no note of its own was written.
        bool byBatch() const { return m_byBatch; }

    private:
        QByteArray m_path;
        int m_fd = -1;
        bool m_byBatch = false;
    };

    // One put back: its record, its item in the trash, where the item goes. A batch's put back
    // may leave the record out when it is the one its item's place in a trash names
    // ("<trash>/files/NAME" has "<trash>/info/NAME.trashinfo"): it is then joined only as the
    // note is written, beside the first moves rather than before them.
    struct PutBack {
        QString infoPath;
        QString trashedPath;
        QString destination;
    };

    // Notes for many put backs, held until the batch is given back: a put back it covers writes
    // no note of its own, so each costs only its move and its record's removal. The notes are
    // written in the put backs' order, either all before the constructor returns or, for a batch
    // made to be written later, by writeNotes() on another thread while the first put backs
    // already run: a put back the batch covers waits until its own note is written (coverage()),
    // so no item leaves its trash unnoted. What a kill leaves is finished as for single notes: a
    // covered put back whose item is still in its trash keeps its record.
    class Batch {
    public:
        enum class Writing { now, later };

        explicit Batch(std::vector<PutBack> putBacks, Writing writing = Writing::now);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Writes the notes of a batch made to be written later, in parts, each part's put backs
        // free to go as soon as it is written. Once only; any thread.
        void writeNotes();

        // Whether a batch that lives has noted the put back of that item (never waits: one whose
        // note is still to be written is not noted yet).
        static bool covers(const QString& trashedPath);
        // Whether a batch that lives holds the put back of that item, its note written or still
        // to be (never waits): the item is about to leave its trash.
        static bool holds(const QString& trashedPath);
        // The same as covers(), waiting first for the note of a put back a batch is still
        // writing; false when that note could not be written.
        static bool coverage(const QString& trashedPath);

    private:
        // Registers the put backs' paths as covered once their notes are written.
        void announce();
        void written(size_t first, size_t end, bool noted);

        std::vector<PutBack> m_putBacks; // until their notes are written
        size_t m_writtenUpTo = 0;        // the put backs whose notes were written or failed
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
