#pragma once

#include "Model/VKLEntryChangeListener.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLSpaceViewColumnId.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class VKLEntryLoader;
class VKLEntryPresentation;
class VKLSpaceRowResources;

// The rows of a pane's list: the entry tree as an outline. The rows of a folder are its loaded
// children in their stored order (entries keep themselves sorted; this model never sorts), the
// internal pointer of an index is its entry, and every column the list can show is a model
// column (the view hides the ones not chosen), so choosing columns never resets the model.
//
// The model keeps its own copy of the rows of every folder it has shown (fetched), with a row
// index per folder, so parent() stays O(1) and a change of the tree can be told to Qt as it
// happens: the change reports of loads and reloads (it is a VKLEntryChangeListener) arrive as
// ranged row changes, one re-sort as one layout change with the persistent indexes moved, so
// the selection and the open folders survive. Changes made to the tree first and told
// afterwards (the node operations') are brought in by comparing the copy with the tree. A change
// under a folder the model has not fetched only changes the tree.
//
// Costly data is asked only for the rows a view paints: thumbnails and folder sizes through one
// target per entry, each result a dataChanged of its row. Main thread only.
class VKLSpaceListModel : public QAbstractItemModel, public VKLEntryChangeListener {
    Q_OBJECT
public:
    enum Role {
        DateRole = Qt::UserRole + 1, // the date of a date column (QDateTime), none without one
        AlphaRole,                   // the row's opacity (double)
        TagColorsRole,               // the name's tag dots (QList<QColor>)
    };

    // The columns in model order; the name is column 0 and is always shown.
    static const std::vector<VKLSpaceViewColumnId>& columnIds();
    // A row that opens in place: a folder or package, but not a link to one.
    static bool isExpandableRow(const VKLFileEntry& entry)
    {
        return entry.isExpandable() && !entry.isLink();
    }
    static int columnOf(VKLSpaceViewColumnId column); // -1 for one the list never shows

    explicit VKLSpaceListModel(QObject* parent = nullptr);
    ~VKLSpaceListModel() override;

    // A new folder: the model starts again with the root's loaded children.
    void setRoot(const VKLFileEntryPtr& root);
    const VKLFileEntryPtr& root() const { return m_root; }
    // The listener to hand to loads and reloads of this tree (held weakly by them).
    std::weak_ptr<VKLEntryChangeListener> listener() const { return m_listener; }

    VKLFileEntryPtr entryAt(const QModelIndex& index) const;
    QModelIndex indexOf(const VKLFileEntry& entry, int column = 0) const;
    bool isFetched(const VKLFileEntry& folder) const;
    // Rows shown in all: the root's and those of every fetched folder.
    int shownRowCount() const;

    // Brings the rows of a folder (and, with `deep`, of every fetched folder below) in line
    // with the tree after the tree changed: removals, a new order, insertions.
    void syncFolder(const VKLFileEntry& folder, bool deep = false);
    // Every fetched folder, then every row redrawn (dates and sizes read again).
    void syncAll();
    // Runs a change of order of the tree (a sort) as one layout change.
    void relayout(const std::function<void()>& change);
    // Redraws the rows of these entries, those of one turn of the event loop together.
    void refreshEntries(const std::vector<VKLFileEntryPtr>& entries);

    // The edge of the icons asked of the thumbnail loader.
    void setIconSize(double size);
    double iconSize() const { return m_iconSize; }
    // What a folder that cannot be listed asks for (a grant); the rows come once it loads.
    std::function<void(const VKLFileEntryPtr& folder)> folderDenied;
    // Told after fetched rows came in (so a view can restore what waited for them).
    std::function<void(const VKLFileEntryPtr& folder)> folderFetched;
    // Told once folders' numbers of items painted rows asked for are in.
    std::function<void()> folderCountsRead;
    // Asks for the media facts (or a folder's item count) of a painted row; the rows asked for
    // in one turn of the event loop go to the facts loader together.
    void wantFacts(const VKLFileEntryPtr& entry) const;
    // "Now" for the date texts; the clock by default.
    std::function<QDateTime()> now;

    // QAbstractItemModel.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

    // VKLEntryChangeListener.
    void childrenAboutToBeRemoved(const VKLFileEntry& parent, qsizetype first,
                                  qsizetype last) override;
    void childrenRemoved(const VKLFileEntry& parent) override;
    void childrenAboutToBeInserted(const VKLFileEntry& parent, qsizetype first,
                                   qsizetype last) override;
    void childrenInserted(const VKLFileEntry& parent) override;
    void childrenAboutToBeMoved(const VKLFileEntry& parent, qsizetype first, qsizetype last,
                                qsizetype destination) override;
    void childrenMoved(const VKLFileEntry& parent) override;
    void childrenAboutToBeReordered(const VKLFileEntry& parent) override;
    void childrenReordered(const VKLFileEntry& parent) override;
    void childrenChanged(const VKLFileEntry& parent, qsizetype first, qsizetype last) override;

    // Where the rename of an entry is asked to go: the view renames (with its alerts and undo
    // record) and answers whether it took place.
    std::function<bool(const VKLFileEntryPtr& entry, const QString& name)> renameRequested;

private:
    struct Folder;
    struct Pending {
        const VKLFileEntry* parent = nullptr;
        qsizetype first = 0;
        qsizetype last = -1;
        qsizetype destination = 0;
    };

    Folder* folderOf(const VKLFileEntry* entry) const;
    Folder* folderOfIndex(const QModelIndex& parent) const;
    // The rows that show `entry`, if any.
    Folder* folderHolding(const VKLFileEntry& entry) const;
    QModelIndex folderIndex(const Folder& folder) const;
    void adopt(const VKLFileEntryPtr& folder);
    void dropFolders(const std::vector<VKLFileEntryPtr>& removed);
    // The steps of syncFolder (VKLRowSync).
    void removeRun(Folder& folder, int first, int last);
    void reorder(Folder& folder, std::vector<VKLFileEntryPtr> order);
    void insertRun(Folder& folder, const std::vector<VKLFileEntryPtr>& wanted, int first, int last);
    // The rows become `wanted` in one layout change: many scattered rows coming and going at
    // once (a copy into a shown folder) would otherwise move the rows after each of them.
    void replaceRows(Folder& folder, const std::vector<VKLFileEntryPtr>& wanted);
    void remapPersistent(const QModelIndexList& kept);
    void rowDataChanged(const VKLFileEntry& entry, int role);
    void sendRefreshes();
    QVariant displayText(const VKLFileEntryPtr& entry, VKLSpaceViewColumnId column) const;

    VKLFileEntryPtr m_root;
    std::unordered_map<const VKLFileEntry*, std::unique_ptr<Folder>> m_folders;
    std::unordered_map<const VKLFileEntry*, bool> m_fetching;
    Pending m_pending;
    double m_iconSize = 16;
    std::shared_ptr<VKLEntryChangeListener> m_listener;
    std::unique_ptr<VKLEntryLoader> m_loader;
    std::unique_ptr<VKLEntryPresentation> m_presentation;
    std::unique_ptr<VKLSpaceRowResources> m_resources;
    std::vector<std::weak_ptr<VKLFileEntry>> m_refreshing; // rows to redraw in the next turn
    bool m_refreshQueued = false;
};
