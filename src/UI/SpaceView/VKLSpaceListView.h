#pragma once

#include "UI/SpaceView/VKLRefusedFolderMarks.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "Vocabulary/VKLActionType.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QMimeData;
class QModelIndex;
class QItemSelection;
class VKLSpaceListModel;
class VKLSpaceListOutlineView;
class VKLSpaceListItemDelegate;
class VKLSpaceListHeaderColumns;
class VKLRenamedRowKeeper;
struct VKLDraggingInfo;
struct VKLMenuDescription;
namespace platform {
class WallClock;
}

// The list form of a pane's content: the folder as an outline with a name column and chosen
// data columns, in-place rename, drags out and drops in, a status bar, and dates that turn
// over at midnight. Rows come from one VKLSpaceListModel fed by ranged changes.
class VKLSpaceListView : public VKLSpaceView {
    Q_OBJECT
public:
    // The two row sizes: icon edge, gap before the name, row height.
    struct LevelData {
        double iconSize;
        double labelLeft;
        double itemHeight;
    };
    static const std::vector<LevelData>& sizePresets();

    explicit VKLSpaceListView(QWidget* parent = nullptr);
    ~VKLSpaceListView() override;

    // Wires the view to its pane once, after it was made.
    void setupOutline(VKLSpaceViewDelegate* pane);

    VKLSpaceListOutlineView* outlineView() const { return m_outline; }
    VKLSpaceListModel* model() const { return m_model.get(); }
    const LevelData& level() const;

    // The columns: built from the pane's list or the default, and the header's menu.
    void setupColumns();
    QMenu* buildColumnsMenu(QWidget* parent);
    // The column choice as menu data: a check item per data column, and while the pane has
    // its own list, restoring and saving the default.
    VKLMenuDescription columnsMenu();
    void toggleColumn(int tag);
    void saveColumnsAsDefault();
    void restoreDefaultColumns();

    // The Right arrow on a single selected file selects the next folder after it among its
    // siblings (the last sibling when none follows); none when the rule does not apply.
    static VKLFileEntryPtr rightArrowTarget(const std::vector<VKLFileEntryPtr>& selected);

    // A double click: on a row opens it (with the rest of the selection when it is selected),
    // on no row runs the blank-space action when the setting asks for it.
    void openClickedRow(const QModelIndex& index);

    // "Now" for the dates and the midnight alarm; the clock by default.
    void setClock(std::function<QDateTime()> now);
    // When the rows are next refreshed for a new day; none while detached.
    std::optional<QDateTime> midnightAlarm() const;
    // Carries out a drop (the content view's drop operation): the drag's data, the entries of
    // a drag that started in this list, the folder it goes into.
    std::function<bool(const VKLDraggingInfo& info, const std::vector<VKLFileEntryPtr>& dragged,
                       const VKLFileEntryPtr& target)>
        dropHandler;
    // Runs an action on no entries (the content view's dispatcher); the pane's by default.
    std::function<void(VKLActionType action)> actionHandler;
    // The entries of the drag this list started, while it runs.
    const std::vector<VKLFileEntryPtr>& draggingItems() const { return m_draggingItems; }

    // VKLSpaceContent / VKLSpaceView.
    std::optional<QStringList> expandedPaths() const override;
    void setExpandedPaths(const std::optional<QStringList>& paths) override;
    void setVisibleColumns(const std::optional<QStringList>& columns) override;
    void setColumnWidths(const std::optional<QHash<QString, double>>& widths) override;
    bool reveal(const VKLFileEntryPtr& entry) override;
    void setLod(int lod) override;
    void focus() override;
    void setRoot(const VKLFileEntryPtr& entry, bool reload) override;
    void attach() override;
    void detach() override;
    void beginRename(const VKLFileEntryPtr& entry) override;
    void finishRename() override;
    void makeTableFirstResponder() override;
    void reloadEntries() override;
    void treeReread() override;
    void refreshFolderInfo(const QString& path) override;
    void selectEntries(bool scroll) override;
    void settingsCalculateAllSizesChanged() override;
    void settingsSpaceviewColumnsChanged() override;
    void changeSort(VKLSpaceViewColumnId column) override;
    void changeSort(VKLSpaceViewColumnId column, bool ascending, bool foldersOnTop) override;
    void moveToTrash(const std::vector<VKLFileEntryPtr>& entries) override;
    void refreshEntries(const std::vector<VKLFileEntryPtr>& entries) override;
    void insertEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent) override;
    void insertNewEntries(const std::vector<VKLFileEntryPtr>& entries) override;
    void removeEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent) override;
    void applyRemovals(const VKLFileEntryRemovals& removals) override;
    void forwardKeyEvent(const platform::KeyEvent& event, bool keyDown) override;
    VKLFileEntryPtr entryAtPoint(const QPoint& windowPosition) const override;
    QRect rowRect(const VKLFileEntryPtr& entry) const override;
    void resizeEvent(QResizeEvent* event) override;

protected:
    // Every visible row, the children of expanded folders included.
    qsizetype shownItemCount() const override;
    void hideEvent(QHideEvent* event) override;
    void rootReleased() override;

private:
    void folderRefused(const VKLFileEntry& folder, const QModelIndex& index);
    void selectionChanged();
    // After a layout change: the selection model drops the rows that went without a word, so
    // the selection kept here lets go of them too.
    void dropSelectedRowsGone();
    void sortByHeader(int section);
    void applyLevel();
    void expandAlong(const QString& path);
    void retryPendingExpansions();
    void keepPending(const QString& path);
    bool rowIsShown(const QModelIndex& index) const;
    bool renameFromEditor(const VKLFileEntryPtr& entry, const QString& name);
    std::optional<QModelIndex> dropTarget(const QPoint& point, const QMimeData* data,
                                          Qt::DropActions actions, bool fromSelf,
                                          Qt::DropAction* proposed) const;
    bool performDrop(const QModelIndex& target, const QMimeData* data, Qt::DropAction action);
    void progressArrived(const QString& target);
    QDateTime now() const;
    void armMidnightAlarm();
    void dayChanged(bool followingDays);

    std::unique_ptr<VKLSpaceListModel> m_model;
    std::unique_ptr<VKLSpaceListHeaderColumns> m_columns;
    VKLSpaceListOutlineView* m_outline = nullptr;
    VKLRefusedFolderMarks m_refusedFolders;
    VKLSpaceListItemDelegate* m_itemDelegate = nullptr;
    VKLRenamedRowKeeper* m_renamedRow = nullptr;
    platform::WallClock* m_clock = nullptr;
    std::function<QDateTime()> m_now;
    std::vector<VKLFileEntryPtr> m_draggingItems;
    QStringList m_pendingExpansions;
    bool m_selecting = false;
};
