#pragma once

#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Files/FileError.h"
#include "VKLChildIndex.h"
#include "VKLEntryTags.h"
#include "VKLFileAttributes.h"
#include "VKLFileEntryDelegate.h"
#include "VKLFileUbiquitousState.h"
#include "VKLSortOptions.h"
#include "VKLSpaceViewColumnId.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMimeType>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <atomic>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class VKLFileEntry;
class VKLEntryArena;
class VKLEntryChangeListener;
using VKLFileEntryPtr = std::shared_ptr<VKLFileEntry>;

struct VKLFolderContents;

// The text with every line feed and then every carriage return shown as "?".
QString replacingLineBreaks(const QString& text);

// One file or folder as a pane shows it: its path and name, the attributes read from the file
// system, its tags, the entry of a link's target, lazily read media facts, and the loaded
// children in sort order with an index by name.
//
// Entries are shared (VKLFileEntryPtr) and compared by identity. A child holds its parent
// weakly, so a child a view still holds can answer its former parent while the parent lives.
//
// Threads: an entry tree a view can see is changed on the main thread only. The synchronous
// operations (prepare, loadChildren, reload, ...) work on the calling thread; they serve
// detached entries on workers, tests and small folders. VKLEntryLoader does the file-system
// reading of a load or reload on a worker and applies the result here on the main thread.
class VKLFileEntry : public std::enable_shared_from_this<VKLFileEntry> {
protected:
    // Entries are made through make() (and the factories of subclasses) only, so that the
    // overridable steps of the initialiser run on the finished object.
    struct Key {
        explicit Key() = default;
    };

public:
    // What a failed edit or load asks the caller to show; the model shows nothing itself.
    using Failure = std::optional<platform::AlertMessage>;

    // The initialiser. Without a parent the sort options come from the settings, with one
    // they are the parent's. prepare or loadChildren reads the attributes; loadChildren then
    // lists a folder's children.
    static VKLFileEntryPtr make(const QString& path, const VKLFileEntryPtr& parent,
                                bool loadChildren, bool hiddenVisible, bool prepare);
    // An entry for an item already read (by a worker): no parent yet, the attributes applied
    // as prepare() would. `sharedFolder` as for setPath.
    static VKLFileEntryPtr makeRead(const QString& path, const QString& name, bool hiddenVisible,
                                    const VKLSortOptions& sort, const VKLFileAttributes& attributes,
                                    const QString* sharedFolder = nullptr);
    // The same for an item of a folder listing: `folder` is the listing's path ending in "/",
    // which every entry of the folder shares, so no path is joined for each item. With an
    // arena the entry takes its room there, beside the others of the load. `parent` is the
    // folder's entry the new one will be a child of, set while the entry is still in the
    // processor's caches rather than in a pass over every child later.
    static VKLFileEntryPtr makeListed(const QString& folder, QString name, bool hiddenVisible,
                                      const VKLSortOptions& sort,
                                      const VKLFileAttributes& attributes,
                                      VKLEntryArena* arena = nullptr,
                                      const std::weak_ptr<VKLFileEntry>& parent = {});

    VKLFileEntry(Key, const QString& path, const QString& name, bool hiddenVisible,
                 const VKLSortOptions& sort, const QString* sharedFolder = nullptr);
    struct InFolder {
        const QString& folder; // ending in "/"
        const std::weak_ptr<VKLFileEntry>& parent;
    };
    VKLFileEntry(Key, InFolder in, QString name, bool hiddenVisible, const VKLSortOptions& sort);
    virtual ~VKLFileEntry();
    VKLFileEntry(const VKLFileEntry&) = delete;
    VKLFileEntry& operator=(const VKLFileEntry&) = delete;

    // --- Overridable operations. A tag entry overrides some of them. ------------------------
    // (The tree lookups and changes by path, the tag entry and alias making are added beside
    // these by the code that needs them.)

    // The name to show: the localized name, the inner name of a cloud placeholder, else the
    // name with line breaks shown as "?".
    virtual QString localName() const;
    virtual bool isNotRoot() const;
    virtual bool isLocked() const;
    // Nothing when a file operation on the item may start, else the message: locked before
    // busy. Main thread.
    virtual std::optional<QString> operationError() const;
    // The file-URL string of the path, always ending in "/".
    virtual QString urlString() const;
    // The duration as text, once known.
    virtual std::optional<QString> infoDuration() const;
    virtual bool isBrowsableFolder() const;
    // There are no bundles here: a package is a folder with one of the known package
    // extensions, the same as isKnownPackage.
    virtual bool isPackage() const;
    virtual bool isExpandable() const;
    virtual bool isKnownPackage() const;
    // The MIME type's description, each word capitalised; "File" when there is none.
    virtual QString kindText() const;
    virtual void rebuildChildMap();
    // A child that was `oldName` has taken its new name: only its own key changes, so a rename
    // in a folder of thousands of entries does not index every child again.
    void childRenamed(const QString& oldName, const VKLFileEntryPtr& child);
    virtual void insertChildren(const std::vector<VKLFileEntryPtr>& entries);
    virtual void removeChildAt(qsizetype index);
    // False after a listing failed for lack of permission, or when the folder is neither
    // readable and searchable nor inside a granted folder.
    virtual bool canLoadChildren() const;
    // The paths of the folder's items (a link's target folder for a link) in the order the
    // file system gives them; hidden ones only while hidden items are visible. Paths rather
    // than URLs, so names that are not UTF-8 survive. Throws platform::FileError.
    virtual QStringList listChildURLs() const;
    // True when the children are loaded or need no loading, false when they cannot be loaded
    // (prepareError then says why, when a listing failed).
    virtual bool loadChildren(bool force);
    // Refreshes the entry and its loaded subtree, keeping the entry objects of names that still
    // exist.
    virtual void reload();
    // Reads the basic attributes; false when the item is missing. Skips the stat when the
    // modification time has not changed.
    virtual bool prepare();
    // Reads the link target, the total size and the shown name of well-known folders; skipped
    // while the modification time has not changed.
    virtual void prepareExtra();
    // The listener, when given, is told the rows that came or went at every level.
    virtual void showHiddenChildren(VKLEntryChangeListener* listener = nullptr);
    virtual void hideHiddenChildren(VKLEntryChangeListener* listener = nullptr);
    // Orders the children, and every loaded level below, by the column; stable.
    virtual void sortChildren(VKLSpaceViewColumnId column, bool ascend, bool foldersOnTop);
    // After the entry's own path changed: the children's paths follow, at every level.
    virtual void updateChildPaths();

    // --- Lookups and changes by path (VKLFileEntryTree.cpp). ----------------------------------
    // Lookups walk the loaded tree through the child maps; they never read the file system.

    // The direct children that stand for the paths, in the order of the paths.
    virtual std::vector<VKLFileEntryPtr> childrenForPaths(const QStringList& paths);
    // The entry for the path anywhere in this tree; a tag entry answers for its direct
    // children only.
    virtual VKLFileEntryPtr findEntryForPath(const QString& path);
    // The entry reached by the names from `index` on, one child map per name.
    virtual VKLFileEntryPtr descendantForComponents(const QStringList& components, qsizetype index);
    // Takes the entries whose paths are exactly among `paths` out of the tree, under each
    // entry's monitor (parents before children); answers how many went.
    virtual qsizetype removeDescendants(const QStringList& paths);
    // Gathers the deepest folders the outline shows open: an open folder puts its own path in
    // place of its parent's.
    virtual void collectExpandedPaths(const std::function<bool(const VKLFileEntry&)>& isExpanded,
                                      QSet<QString>& paths, bool isRoot);
    // A symbolic link to the item beside it, named "<name> alias" (numbered when taken), and
    // its entry among the parent's children. A failure to write it sets `failure`. Main thread.
    virtual VKLFileEntryPtr makeAlias(Failure* failure = nullptr);

    // The direct child that stands for the path; a tag entry finds any path by its last name.
    VKLFileEntryPtr childForPath(const QString& path) const;
    // This entry or one below it, for a path that begins with this entry's path.
    VKLFileEntryPtr descendantForPath(const QString& path);
    // The path lies in this entry's folder (or its link target's).
    bool containsPath(const QString& path, bool deep) const;
    // This entry (or its link target) lies in the folder of the path.
    bool liesInFolder(const QString& path, bool deep) const;
    // Loads level by level down to the path and answers its entry. A level that cannot be
    // listed sets `failure` to its error, once, for the caller to show.
    VKLFileEntryPtr loadChildrenToPath(const QString& path, Failure* failure = nullptr);
    // The entry for a new item, sorted in under its loaded parent; under the monitor.
    VKLFileEntryPtr addChildForPath(const QString& path);
    // Renames the item in its folder, never over another item; the entry, its children's paths
    // and a bookmark of the folder follow. A refusal sets `failure`. Main thread.
    bool rename(const QString& newName, Failure* failure = nullptr);

    // The folder a path lies in, as the lookups compare it with an entry's path: "/" for a
    // top-level name.
    static QString parentFolderOf(const QString& path);

    // --- Other operations. -------------------------------------------------------------------

    // Whether the entry, or its link's target, stands for the path (not whether it contains
    // it); case ignored on volumes that ignore it.
    bool matchesPath(const QString& path) const;
    // The urls (paths) that are not exactly one of the paths, in their order.
    static QStringList urlsNotAmongPaths(const QStringList& urls, const QStringList& paths);

    // The browsable-folder children, cached until the children change.
    const std::vector<VKLFileEntryPtr>& folderChildren();

    // Puts a read folder in place of the children (a loader's result): on failure sets
    // prepareError and answers false; otherwise replaces the children, re-indexes them and
    // sorts them by the entry's own options unless they came sorted that way. The listener,
    // when given, is told the rows that went and came.
    bool attachChildren(VKLFolderContents contents, VKLEntryChangeListener* listener = nullptr);
    // prepare() with attributes already read.
    bool applyAttributes(const VKLFileAttributes& attributes);
    void applyExtraAttributes(const VKLExtraFileAttributes& extra);
    // Marks the entry a link and takes the target's entry (none for a dangling link).
    void applyLinkFacts(const VKLLinkFacts* facts);

    // Media facts and a folder's item count. They are read off the main thread by a
    // VKLEntryFactsLoader and kept once read; until then they are not known yet and answer
    // none, as an item without the fact does. No call here touches the file system.
    std::optional<QSizeF> dimensions() const;
    std::optional<double> duration() const;
    bool mediaFactsKnown() const;
    // The number of names in the folder (hidden ones included), while it is known; a change of
    // the folder seen by prepare() makes it unknown again.
    std::optional<qsizetype> itemCount() const;
    void setMediaFacts(std::optional<QSizeF> dimensions, std::optional<double> duration);
    // A count of -1 says the folder could not be read: no number is shown for it.
    void setItemCount(qsizetype count);
    // The folder's items came, went or may have (another program, a paste, a drop, a Reload):
    // its count is read again and what a view derived from it is asked again.
    void contentsChanged();
    // The media facts and the type read from the first bytes are read again (a Reload).
    void forgetReadFacts();

    // Counts every change of what a view derives from the entry (size text, thumbnail, count,
    // kind): a view keeps what it derived together with the revision it derived it at, and
    // asks again once they differ. Main thread.
    quint32 revision() const { return m_revision; }
    std::optional<QString> infoDimensions() const;
    // "mm:ss", or "hh:mm:ss" from one hour on; half a second rounds up.
    static QString durationText(double seconds);

    // --- State. ------------------------------------------------------------------------------

    // The path is kept as the folder part, shared by the entries of one folder, and the name.
    QString path() const { return m_wholePath ? m_pathPrefix : m_pathPrefix + name; }
    // Only the rename and path-update operations change an entry's path. `sharedFolder`, when
    // it holds the same folder part, is shared rather than copied.
    void setPath(const QString& path, const QString* sharedFolder = nullptr);
    // The folder part of the path, to share with setPath.
    const QString& pathFolderPart() const { return m_pathPrefix; }
    VKLFileEntryPtr parent() const { return m_parent.lock(); }
    void setParent(const VKLFileEntryPtr& parent) { m_parent = parent; }
    const VKLFileEntryPtr& link() const;
    // The entry of the link's target when there is one, else this entry.
    const VKLFileEntry& effectiveEntry() const { return link() ? *link() : *this; }
    // The effective entry is a folder (one level of links looked through).
    bool isEffectiveFolder() const { return effectiveEntry().m_isFolder; }
    bool isFolder() const { return m_isFolder; }
    bool isLink() const { return m_isLink; }
    const std::optional<QString>& storedLocalName() const;
    std::optional<QDateTime> modifiedDate() const { return dateOf(m_modifiedMsecs); }
    std::optional<QDateTime> accessDate() const { return dateOf(m_accessMsecs); }
    std::optional<QDateTime> addedDate() const;
    // The birth time, where the file system keeps one (ext4, xfs, btrfs); none elsewhere.
    std::optional<QDateTime> creationDate() const { return dateOf(m_creationMsecs); }
    void setCreationDate(const std::optional<QDateTime>& date) { m_creationMsecs = msecsOf(date); }
    // The same dates as milliseconds since 1970, for a sort that need not make dates.
    std::optional<qint64> modifiedMsecs() const { return msecsOrNone(m_modifiedMsecs); }
    std::optional<qint64> accessMsecs() const { return msecsOrNone(m_accessMsecs); }
    std::optional<qint64> creationMsecs() const { return msecsOrNone(m_creationMsecs); }
    std::optional<qint64> addedMsecs() const;
    std::optional<timespec> loadedModifiedTime() const { return m_guard.value(); }
    std::optional<timespec> loadedExtraModifiedTime() const
    {
        return m_extraRead ? m_guard.value() : std::nullopt;
    }

    // Told when the children were replaced by a tag's query; held weakly.
    std::shared_ptr<VKLFileEntryDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VKLFileEntryDelegate> delegate);
    // The source of the running copy or move that is producing this item.
    const std::optional<QString>& sourcePath() const;
    void setSourcePath(std::optional<QString> path);
    // Why the last listing of the children failed.
    const std::shared_ptr<const platform::FileError>& prepareError() const;
    void setPrepareError(std::shared_ptr<const platform::FileError> error);

    const std::vector<VKLFileEntryPtr>& children() const { return m_children; }
    // The child of that name (the later one when two share it), or null.
    VKLFileEntryPtr childNamed(const QString& name) const { return m_childmap.value(name); }
    const VKLChildIndex& childMap() const { return m_childmap; }
    bool preparedFolderChildren() const { return m_preparedFolderChildren; }
    bool hiddenVisible() const { return m_hiddenVisible; }
    VKLSortOptions sortOptions() const { return {sortColumn, sortAscend, sortFoldersOnTop}; }
    // The folder a listing reads: the link target's for a link.
    QString listingFolder() const { return effectiveEntry().path(); }
    // The MIME type the kind, package and media tests go by: "inode/directory" for a folder,
    // else by the name (nothing is read), a cloud placeholder by its inner name; for a file
    // whose name does not tell, the type read from its first bytes once that is known.
    QMimeType mimeType() const;
    // The file's name does not tell its type and its first bytes were not read yet (since the
    // name or the file last changed). VKLEntryFactsLoader reads them for the rows in view.
    bool wantsContentType() const;
    // The type read from the first bytes; main thread.
    void setContentType(const QMimeType& type);
    // The monitor two tree changes lock: adding a child by path and removing descendants.
    // Made on first use: most entries are never locked.
    std::recursive_mutex& monitor() const;

    QString name;
    VKLEntryTags tags;
    quint64 size = 0;
    VKLSpaceViewColumnId sortColumn;
    // Nothing is kept in a cloud here: stays false, and the state stays synced.
    VKLFileUbiquitousState ubiquitousState = VKLFileUbiquitousState::synced;
    bool isExists = false;
    bool isHidden = false;
    bool isUbiquitous = false;
    bool sortAscend;
    bool sortFoldersOnTop;
    // loadChildren has tried to list the folder.
    bool expanded = false;

protected:
    friend class VKLEntryReload;
    friend class VKLEntryChildrenUpdate;

    // The initialiser's last steps, which call the overridable operations.
    void initialize(bool loadChildren, bool prepare);
    // Whether a reload reads this entry from the file system; an entry whose children come
    // from elsewhere (a tag's) answers false and reloads by its own reload().
    virtual bool reloadsByListing() const { return true; }
    // The name from the path, as prepare() takes it.
    void refreshName();
    // After a new name: the type it does not tell is read again.
    void forgetContentType();
    bool isPlaceholder() const;
    bool hiddenByName() const;
    void setChildren(std::vector<VKLFileEntryPtr> children);

    // Times as milliseconds since 1970, kNoDate for none: a QDateTime and its optional would
    // take twice the room in every entry.
    static constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();
    static std::optional<QDateTime> dateOf(qint64 msecs);
    static qint64 msecsOf(const std::optional<QDateTime>& date);
    static std::optional<qint64> msecsOrNone(qint64 msecs)
    {
        return msecs == kNoDate ? std::nullopt : std::optional(msecs);
    }

    // A modification time kept as a guard, packed.
    struct Guard {
        qint64 seconds = 0;
        qint32 nanoseconds = -1; // none
        std::optional<timespec> value() const;
        void set(const std::optional<timespec>& time);
    };

    // What few entries have: kept apart, made when first set.
    struct Extras;
    const Extras* extras() const { return m_extras.get(); }
    Extras& ensureExtras();
    void setLink(VKLFileEntryPtr link);
    void setLocalName(std::optional<QString> localName);
    void setAddedDate(std::optional<QDateTime> date);
    std::vector<VKLFileEntryPtr>& folderChildrenCache();
    // Sets the modification time the entry was read at.
    void setGuard(const std::optional<timespec>& time);

    QString m_pathPrefix;
    std::weak_ptr<VKLFileEntry> m_parent;
    std::vector<VKLFileEntryPtr> m_children;
    VKLChildIndex m_childmap;
    qint64 m_modifiedMsecs = kNoDate;
    qint64 m_accessMsecs = kNoDate;
    qint64 m_creationMsecs = kNoDate;
    Guard m_guard;
    std::unique_ptr<Extras> m_extras;
    bool m_wholePath = false; // the prefix holds the whole path (one not ending in the name)
    bool m_isLocked = false;
    bool m_isFolder = false;
    bool m_isLink = false;
    bool m_listedHidden = false; // named in the folder's ".hidden" file
    bool m_preparedFolderChildren = false;
    bool m_hiddenVisible = false;
    // The extra attributes were read at the modification time the guard holds.
    bool m_extraRead = false;
    quint32 m_revision = 0;

private:
    mutable std::atomic<std::recursive_mutex*> m_monitor = nullptr;
};
