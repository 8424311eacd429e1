#pragma once

#include "Model/VKLGatheredEntry.h"
#include "VKLTrashAttributeFill.h"
#include "VKLTrashRows.h"
#include "VKLTrashScan.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <memory>
#include <optional>

class QObject;

// The Trash as a place a pane shows, addressed by "trash:": one child per trashed item of every
// trash the user owns, each the item itself in its trash's "files" folder (so it opens, previews
// and drags as any item), with its record's facts beside it. A record without its item is a
// child too, for it to be seen and removed. The trashes are read on the trash service's pool;
// while the entry lives, what the service sees change is read again: the items it names, their
// rows coming, going or changing as runs, or every trash where it cannot tell. The rows come
// from the records and the listing of "files" first; the items' attributes follow in batches,
// told to the delegate as changed rows. Main thread.
class VKLTrashEntry : public VKLGatheredEntry {
public:
    // "trash:", the path the place has wherever a path is kept (history, workspaces).
    static const QString& location();
    // Whether typed text names the Trash: "trash:" or "trash:/" (any number of slashes).
    static bool isTrashLocation(const QString& text);

    static std::shared_ptr<VKLTrashEntry> make(bool hiddenVisible);
    VKLTrashEntry(Key, bool hiddenVisible);
    ~VKLTrashEntry() override;

    // The record of a child, by the child's path; null for any other path.
    const VKLTrashRecord* recordOf(const QString& itemPath) const;
    // The record of an entry shown in a Trash; null for an entry anywhere else.
    static const VKLTrashRecord* recordOfEntry(const VKLFileEntry& entry);
    // Whether the entry lies directly in a shown Trash.
    static bool isTrashed(const VKLFileEntry& entry);
    // The texts of the Trash's own columns: the folder the item was in ("Unknown" when its
    // record is missing or damaged), the deletion date.
    static QString originalLocationText(const VKLTrashRecord& record);
    static std::optional<QDateTime> deletionDate(const VKLFileEntry& entry);
    // The first answer from the trashes came in.
    bool isScanned() const { return m_scanned; }
    // What could not be read at the last reading.
    const QStringList& failures() const { return m_failures; }
    // Whether every child's attributes of the last reading are in.
    bool isFilled() const { return m_scanned && !m_fill; }
    // Whether the entry's facts beyond its name and kind are still being read (its size would
    // say nothing yet).
    static bool awaitsAttributes(const VKLFileEntry& entry);

    QString localName() const override;
    void reload() override;
    void sortChildren(VKLSpaceViewColumnId column, bool ascend, bool foldersOnTop) override;
    std::vector<VKLFileEntryPtr> childrenForPaths(const QStringList& paths) override;
    VKLFileEntryPtr findEntryForPath(const QString& path) override;

private:
    void observeService();
    // The program's own moves out of the Trash (a put back, a drag out) take their rows out as
    // they are told, those of one turn together, rather than when the trashes are read again.
    void itemLeft(const QString& path);
    void removeLeftItems();
    void removeRows(const QSet<QString>& paths);
    // Other programs' changes of single items are read for those items alone; a reading of
    // every trash is for what only it tells. One reading at a time.
    void itemsChanged(const QStringList& itemPaths);
    void readNext();
    // Takes out of a reading the items the program moved out while it ran, which it may have
    // found still there: their rows would come back for good.
    void leaveOutDeparted(VKLTrashRows& rows);
    void apply(VKLTrashRows rows);
    // The rows of items read alone: gone, come (sorted in) or changed.
    void applyItems(VKLTrashRows rows);
    void startFill();
    void fillIn(VKLTrashAttributeFill::Batch batch, bool last);
    bool sortsByAttributes() const;
    void sortByRecords(VKLSpaceViewColumnId column, bool ascend);

    std::unique_ptr<QObject> m_context;       // drops late answers once the entry is gone
    QHash<QString, VKLTrashRecord> m_records; // by item path
    QHash<QString, VKLFileEntryPtr> m_byPath;
    QStringList m_failures;
    std::unique_ptr<VKLTrashAttributeFill> m_fill; // while attributes are still coming
    QSet<QString> m_left;                          // items moved out, their rows still here
    bool m_fillFoundLinks = false;
    bool m_scanned = false;
    bool m_reading = false;
    bool m_readAll = false;      // every trash to be read next
    QSet<QString> m_itemsToRead; // else these items
    QSet<QString> m_departed;    // moved out while a reading ran
};
