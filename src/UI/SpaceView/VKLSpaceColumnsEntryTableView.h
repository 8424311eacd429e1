#pragma once

#include "Model/VKLFileEntry.h"
#include "UI/Basic/VKLView.h"

#include <QPointer>
#include <vector>

class QLabel;
struct VKLDraggingInfo;
class QModelIndex;
class QItemSelection;
class VKLColumnEntryModel;
class VKLEntryLoader;
class VKLRenamedRowKeeper;
class VKLSpaceColumnsEntryCellDelegate;
class VKLSpaceColumnsEntryTableDelegate;
class VKLSpaceColumnsTableView;
class VKLSpaceColumnsView;
class VKLSpaceViewDelegate;

// One column of the column browser: the children of one folder in a list. It loads its folder
// on a worker, reports the user's selection changes to the browser (never its own), opens
// double-clicked rows through the pane, edits names in place and follows the row updates of the
// entry tree. A folder that cannot be listed shows why in place of the rows.
class VKLSpaceColumnsEntryTableView : public VKLView {
    Q_OBJECT
public:
    explicit VKLSpaceColumnsEntryTableView(VKLSpaceColumnsView& browser, VKLEntryLoader& loader);
    ~VKLSpaceColumnsEntryTableView() override;

    // Points the column at a folder and loads it shortly after.
    void setup(const VKLFileEntryPtr& entry, VKLSpaceColumnsEntryTableDelegate* delegate,
               VKLSpaceViewDelegate* spaceViewDelegate);
    // Whether the folder shown has answered its load (listed, or found unreadable).
    bool hasLoadAnswer() const { return m_loadAnswered; }
    const VKLFileEntryPtr& entry() const { return m_entry; }
    // The browser let the column go: it reports nothing and loads nothing any more, and is
    // deleted once the event that removed it has returned.
    void retire();

    VKLSpaceColumnsView& browser() const { return m_browser; }
    VKLSpaceColumnsTableView& tableView() const { return *m_table; }
    VKLColumnEntryModel& model() const { return *m_model; }
    VKLSpaceColumnsEntryCellDelegate& cellDelegate() const { return *m_cells; }

    // The selected children in row order.
    std::vector<VKLFileEntryPtr> selectedEntries() const;
    std::vector<int> selectedRows() const;
    // Selects exactly these children without reporting it; an empty list clears the selection
    // and is reported like the user's.
    void select(const std::vector<VKLFileEntryPtr>& entries);
    void deselectAll();
    // The child under a point in window coordinates.
    VKLFileEntryPtr entryAt(const QPoint& windowPosition) const;
    // Where the entry's row lies, in the column's coordinates; empty when it is not listed.
    QRect rowRect(const VKLFileEntry* entry) const;
    // The widest of the rows in view as the cells need it.
    double fittingWidth() const;

    void beginEditing(const VKLFileEntryPtr& entry);
    // A rename landed on the entry: its row stays in view while rows come and go around it,
    // until the user scrolls or selects other rows.
    void keepInView(const VKLFileEntryPtr& entry);
    // Ends an open rename at once with the typed name.
    void finishEditing();
    // Takes the focus for the column's list.
    bool focusTable();

    // Row updates after the tree changed (see VKLColumnEntryModel).
    bool refresh(const VKLFileEntryPtr& entry);
    // The rows of those entries the column lists, as ranges; the entries redrawn.
    std::vector<VKLFileEntryPtr> refresh(const std::vector<VKLFileEntryPtr>& entries);
    void insertEntries(const std::vector<VKLFileEntryPtr>& entries);
    void removeRows(const std::vector<int>& rows);
    // Rows and selection shown anew, keeping the selection.
    void reloadKeepingSelection();
    // The rows brought in line with the folder as ranged changes: selection and scroll stay.
    void syncRows();

    // From the list.
    void openRowAt(int row);
    void mouseSelectionEnded();
    void dragWillBegin();
    void dragDidEnd();
    void editorClosed();

    // The entries of the drag running from this column; none once it ended.
    const std::vector<VKLFileEntryPtr>& draggingItems() const { return m_draggingItems; }

    // Drops: onto a folder row into that folder, anywhere else into the column's folder.
    // `fromSelf`: the drag started in one of the browser's columns, whose entries it may not
    // go into. The operation to propose, none when refused.
    Qt::DropAction dragOperation(const VKLFileEntryPtr& target, const VKLDraggingInfo& info,
                                 bool fromSelf) const;
    bool performDrop(const VKLFileEntryPtr& target, const VKLDraggingInfo& info);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load(const VKLFileEntryPtr& entry);
    void selectionChanged();
    VKLFileEntryPtr dropFolderAt(const QPoint& point, QModelIndex* row) const;
    const std::vector<VKLFileEntryPtr>& browserDraggingItems() const;

    VKLSpaceColumnsView& m_browser;
    VKLEntryLoader& m_loader;
    VKLFileEntryPtr m_entry;
    VKLSpaceColumnsEntryTableDelegate* m_delegate = nullptr;
    VKLColumnEntryModel* m_model;
    VKLSpaceColumnsEntryCellDelegate* m_cells;
    VKLSpaceColumnsTableView* m_table;
    VKLRenamedRowKeeper* m_renamedRow;
    QLabel* m_errorLabel;
    std::vector<VKLFileEntryPtr> m_draggingItems;
    bool m_markingSelection = false;
    bool m_loadAnswered = false;
    bool m_selectionChangedByMouse = false;
};
