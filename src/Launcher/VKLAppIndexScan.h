#pragma once

#include "Platform/Desktop/DesktopEntry.h"
#include "VKLAppIndexData.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <time.h>
#include <utility>
#include <vector>

namespace platform {
class DesktopEntryIndex;
class MimeAssociations;
class WorkerPool;
} // namespace platform

// What earlier scans of this run made of each file: a file whose modification time (to the
// nanosecond), size and inode are unchanged is not read again, and its record is made again
// only when the lists of associations change its types or the desktops change what is shown.
class VKLDesktopEntryMemo {
public:
    struct Facts {
        timespec modified{};
        off_t size = 0;
        ino_t inode = 0;
        dev_t device = 0;
    };
    struct Known {
        std::optional<platform::DesktopEntry> entry;
        VKLAppIndexDataPtr record;
        QStringList added; // the association lists' changes the record was made with
        QStringList removed;
    };
    using KnownPtr = std::shared_ptr<Known>;

    // A file's facts and the entry read from it, as the memo file keeps them between runs.
    struct Read {
        Facts facts;
        platform::DesktopEntry entry;
    };
    using Reads = QHash<QString, Read>;

    // What the file gave when its facts are unchanged; null otherwise.
    KnownPtr find(const QString& key, const Facts& facts) const;
    // Whether an earlier scan met the file (then its status decides whether to read it).
    bool knows(const QString& key) const { return m_known.contains(key); }
    // Keeps only what a scan met (files gone since are forgotten).
    void replace(QHash<QString, std::pair<Facts, KnownPtr>> known) { m_known = std::move(known); }
    // Records made for other desktops are dropped: whether they are shown differs there.
    void useDesktops(const QStringList& desktops);
    // The entries read (files that gave none are left out), by key.
    Reads reads() const;
    // Takes what an earlier run read, while this run has met no file yet; the records are made
    // again from the entries.
    void seed(Reads reads);
    // Whether it holds the same files with the same facts as `reads`.
    bool readsSameFiles(const Reads& reads) const;

private:
    QHash<QString, std::pair<Facts, KnownPtr>> m_known;
    QStringList m_desktops;
};

// One scan of the installed applications, run on a worker: walks the applications folders
// (an earlier folder wins an ID; sub-folder IDs joined with "-"; linked files followed, each
// linked folder entered once), then the remembered desktop files, reads the entries that
// changed (on several threads when many did) and builds the new list of records from the old
// one: a record whose content is unchanged stays the same object, a changed one takes its
// old place, a new one goes to the end, and one whose entry was not found leaves.
class VKLAppIndexScan {
public:
    struct Input {
        QStringList folders;
        QStringList rememberedFiles;
        QString locale; // the messages locale the names are read for
        QStringList desktops;
        std::vector<VKLAppIndexDataPtr> previous;
    };
    struct Output {
        std::vector<VKLAppIndexDataPtr> apps;
        // Whether `apps` differs from `previous`: another record, order or length.
        bool changed = true;
        // The launchable entries for the desktop layer's openers, by folder and ID.
        std::shared_ptr<const platform::DesktopEntryIndex> entries;
        // The mimeapps.list files as the scan read them, over `entries`.
        std::shared_ptr<const platform::MimeAssociations> associations;
    };

    // `memo` belongs to the scan while it runs. Entries are read on the calling thread and, when
    // there are many, beside it on `readers` (the scan's alone while it runs; none: all here).
    // `midway` runs after the walk (tests hold the scan there).
    static Output run(const Input& input, VKLDesktopEntryMemo& memo,
                      const std::function<void()>& midway = {},
                      platform::WorkerPool* readers = nullptr);
};
