#pragma once

#include "MountTable.h"
#include "NamePattern.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace platform {

// What a query looks for: a name pattern (NamePattern: "*" and "?", case and diacritics
// ignored) and/or a tag; an item must satisfy every part given.
struct MetadataPredicate {
    std::optional<QString> namePattern;
    std::optional<QString> tag;

    bool operator==(const MetadataPredicate&) const = default;
};

// A predicate made ready for many items.
class MetadataMatcher {
public:
    explicit MetadataMatcher(MetadataPredicate predicate);
    bool readsTags() const { return m_predicate.tag.has_value(); }
    bool matches(const QString& name, const QStringList& tags) const;
    const NamePattern* namePattern() const { return m_pattern ? &*m_pattern : nullptr; }

private:
    MetadataPredicate m_predicate;
    std::optional<NamePattern> m_pattern;
};

// The tags of the item itself (a link's own): the "user.xdg.tags" attribute, comma-separated,
// read whatever its length; empty when there are none.
QStringList tagsOfNativePath(const QByteArray& native);
// The last component of a path.
QString lastNameOf(const QString& path);
// Whether an item whose own type (lstat's) is `mode` is a folder or a link to one.
bool leadsToFolder(const QByteArray& native, mode_t mode);

// Matches as a walk delivers them: the paths in the order found, and which of them are folders
// (a link to a folder counts), known from the listing, so no reader stats them again.
struct MetadataHits {
    QStringList paths;
    QSet<QString> folders;

    bool isEmpty() const { return paths.isEmpty(); }
    void add(const QString& path, bool isFolder);
};

// One walk of a query's folders, on a worker thread. Links are not followed; pseudo file
// systems, hidden folders, and network or FUSE mounts below a scope (which may hang or cost
// the network) are skipped. Matches go to `deliver` in batches; cancelling stops it soon.
class MetadataWalker {
public:
    // `mountTable` is the text of the kernel's mount table, where the remote mounts are found.
    MetadataWalker(MetadataPredicate predicate, const std::atomic_bool& cancel,
                   std::function<void(MetadataHits)> deliver,
                   const QByteArray& mountTable = MountTable::read());

    // Tests only: called on the walking thread as each folder is entered.
    using FolderHook = std::function<void(const QByteArray& nativeFolder)>;
    static void setFolderHookForTesting(std::shared_ptr<const FolderHook> hook);

    // The paths the tag index holds, checked first wherever they lie: the program's own tags
    // show at once, those outside the scopes included.
    void checkKnown(const QStringList& paths);
    // Never enters another file system below a scope (a search of whole volumes walks each
    // volume by itself).
    void setStaysOnFileSystem(bool stays) { m_staysOnFileSystem = stays; }
    // Whether walkScopesInParallel gathers its matches in `found` too (the batches have them
    // all; a first walk needs no second copy).
    void setKeepsFound(bool keeps) { m_keepsFound = keeps; }
    void walkScope(const QString& scope);
    // For a name alone: the scopes walked at once on a pool of its own (one thread per core,
    // sharing one stack of folders), names matched on their bytes and decoded only for a hit.
    // The order of the results is not defined.
    void walkScopesInParallel(const QStringList& scopes);
    void flush();

    // Everything matched, and the folders among it.
    QSet<QString> found;
    QSet<QString> foundFolders;
    // Items found carrying any tag, and indexed paths found without tags or gone: what the
    // tag index learns from the walk. Untagged items are never collected.
    QSet<QString> tagged;
    QSet<QString> untaggedKnown;

private:
    // Whether the item is a new match; its tags are learned on the way.
    bool isNewMatch(const QByteArray& native, const QString& path, const QString& name);
    void addHit(const QString& path, bool isFolder);
    void walkFolder(int fd, const QByteArray& native, dev_t device, int depth);
    struct PendingFolder {
        QByteArray native;
        dev_t device = 0; // of the folder it lies in (its own for a scope)
        int depth = 0;
    };
    void listInParallel(const PendingFolder& folder, MetadataHits& hits,
                        std::vector<PendingFolder>& children) const;

    MetadataMatcher m_matcher;
    const std::atomic_bool& m_cancel;
    std::function<void(MetadataHits)> m_deliver;
    MetadataHits m_batch;
    // Network and FUSE mount points, never entered (not even stat'ed: a hung server would
    // stop the walk for good).
    QSet<QByteArray> m_remoteMounts;
    bool m_staysOnFileSystem = false;
    bool m_keepsFound = true;
};

} // namespace platform
