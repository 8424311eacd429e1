#pragma once

#include "Platform/Files/FileError.h"
#include "VKLFileAttributes.h"
#include "VKLSortOptions.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <atomic>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

class VKLFileEntry;
class VKLEntryChangeListener;

// The reload of an entry and its loaded subtree, in three steps so that the reading can run on
// a worker while the tree stays with the thread that owns it:
//   snapshot (owner's thread): what the reload needs to know of each loaded entry;
//   read (any thread): the attributes and listings, with new entries for new names;
//   apply (owner's thread): the results put in place, reusing the entry of every name that is
//   still listed, so loaded subtrees, facts and selections survive.
// The synchronous reload() runs the three in a row, so both forms give the same result.
class VKLEntryReload {
public:
    struct Node {
        std::weak_ptr<const VKLFileEntry> entry; // identity only: never used off the owner's thread
        // False for an entry that reloads by its own means (a tag's): apply calls its reload().
        bool readsFileSystem = true;
        QString path;
        QString listingFolder;
        std::optional<timespec> guard;
        std::optional<timespec> extraGuard;
        bool isFolder = false;
        bool isLink = false;
        bool expanded = false;
        bool hiddenVisible = false;
        VKLSortOptions sort;
        QHash<QString, std::shared_ptr<const Node>> children; // by name
    };

    struct Result {
        struct Child {
            QString name;
            QString path;
            std::shared_ptr<const Node> node;      // the entry reused under the name
            std::unique_ptr<Result> result;        // what was read for it
            std::shared_ptr<VKLFileEntry> created; // a new name: its new entry
        };
        VKLFileAttributes attributes;
        std::optional<VKLExtraFileAttributes> extra;
        bool listed = false;
        std::optional<platform::FileError> listingError;
        std::vector<Child> children; // in listing order
    };

    // Paths of items whose state the tree took from readings made after this reload's began
    // (a change another program made while a big folder was read): the reload leaves each of
    // them as the tree has it, there or not, rather than as its own older reading found it.
    using LaterReads = QSet<QString>;

    VKLEntryReload() = delete;

    static std::shared_ptr<const Node> snapshot(const VKLFileEntry& entry);
    // `cancelled`, when set, stops descending; the partial result is then to be dropped.
    static std::unique_ptr<Result> read(const Node& node,
                                        const std::atomic<bool>* cancelled = nullptr);
    // Answers whether the entry's own facts were read anew. The listener, when given, is told
    // every change of children at every level, as row ranges, and the rows read anew.
    static bool apply(VKLFileEntry& entry, const Node& node, const Result& result,
                      VKLEntryChangeListener* listener = nullptr,
                      const LaterReads* later = nullptr);
    static void run(VKLFileEntry& entry, VKLEntryChangeListener* listener = nullptr);

private:
    static void applyChildren(VKLFileEntry& entry, const Result& result,
                              VKLEntryChangeListener* listener, const LaterReads* later);
};
