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
}

// Entries read by earlier scans of this run, by file: a file whose modification time (to the
// nanosecond), size and inode are unchanged is not read again.
class VKLDesktopEntryMemo {
public:
    struct Facts {
        timespec modified{};
        off_t size = 0;
        ino_t inode = 0;
        dev_t device = 0;
    };
    const std::optional<platform::DesktopEntry>* find(const QString& key, const Facts& facts) const;
    void insert(const QString& key, const Facts& facts,
                std::optional<platform::DesktopEntry> entry);

private:
    struct Memo {
        Facts facts;
        std::optional<platform::DesktopEntry> entry;
    };
    QHash<QString, Memo> m_memos;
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
        // The launchable entries for the desktop layer's openers, by folder and ID.
        std::shared_ptr<const platform::DesktopEntryIndex> entries;
    };

    // `memo` belongs to the scan while it runs. `midway` runs after the walk (tests hold the
    // scan there).
    static Output run(const Input& input, VKLDesktopEntryMemo& memo,
                      const std::function<void()>& midway = {});
};
