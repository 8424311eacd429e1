#pragma once

#include "UI/Basic/VKLSplitView.h"
#include "UI/Basic/VKLTextField.h"
#include "VKLSpaceColumnsEntryTableDelegate.h"
#include "VKLSpaceView.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QWheelEvent;
class VKLEntryLoader;
class VKLSpaceColumnsEntryPreviewView;
class VKLSpaceColumnsEntryTableView;

// The column browser, a pane's content view for the columns type: one column per folder from
// the root down to the selection, side by side in a strip that scrolls sideways, ending in a
// preview of the selected file, above an optional status bar. Which columns exist and what
// they select follows the selection alone (VKLColumnChain).
class VKLSpaceColumnsView : public VKLSpaceView,
                            public VKLSpaceColumnsEntryTableDelegate,
                            public VKLTextFieldDelegate,
                            public VKLSplitViewDelegate {
    Q_OBJECT
public:
    static constexpr int bottomBarHeight = 24;
    // The width a new column starts with.
    static constexpr int newColumnWidth = 220;

    explicit VKLSpaceColumnsView(QWidget* parent = nullptr);
    ~VKLSpaceColumnsView() override;

    const std::vector<VKLSpaceColumnsEntryTableView*>& columnViews() const { return m_columns; }
    VKLSpaceColumnsEntryPreviewView& columnPreview() const { return *m_preview; }
    QScrollArea& scrollView() const { return *m_scrollView; }
    VKLSplitView& splitView() const { return *m_splitView; }
    QString bottomText() const;

    // Turns root and selection into columns; `scroll` brings the active column (or the
    // preview) into view after the current event.
    void updateColumns(bool scroll);
    // The strip's width from the columns' widths and the view's.
    void layoutColumns();
    void scrollToActiveColumn();
    // The column under a point in window coordinates; none over the preview or a divider.
    VKLSpaceColumnsEntryTableView* entryTable(const QPoint& windowPosition) const;
    // Fits the column left of a divider to its widest row in view.
    void autoSizeColumn(int divider);
    // A mostly sideways wheel over a column or the preview moves the strip.
    void scrollSideways(QWheelEvent* event);
    // The end of an in-place rename with the typed name.
    void renameEnded(const VKLFileEntryPtr& entry, const QString& name);
    // The name field closed; without a finished rename it was cancelled.
    void renameClosed();

    // --- Content view slots -------------------------------------------------------------------
    VKLFileEntryPtr displayedFolder() const override;
    void setSelectedItems(const std::vector<VKLFileEntryPtr>& entries) override;
    bool reveal(const VKLFileEntryPtr& entry) override;
    void focus() override;
    void setRoot(const VKLFileEntryPtr& entry, bool reload) override;
    void beginRename(const VKLFileEntryPtr& entry) override;
    void finishRename() override;
    void makeTableFirstResponder() override;
    std::optional<QStringList> restorablePaths() const override;
    void setRestorablePaths(const std::optional<QStringList>& paths) override;
    void reloadEntries() override;
    void treeReread() override;
    void selectEntries(bool scroll) override;
    void settingsCalculateAllSizesChanged() override;
    void settingsSpaceViewColumnsExtraInfoTypeChanged() override;
    VKLFileEntryPtr pasteTargetFolder() const override;
    VKLFileEntryPtr currentFolder() const override;
    void deselectAll() override;
    void moveToTrash(const std::vector<VKLFileEntryPtr>& entries) override;
    void deselect(const QString& path) override;
    void refreshEntries(const std::vector<VKLFileEntryPtr>& entries) override;
    void insertEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent) override;
    void insertNewEntries(const std::vector<VKLFileEntryPtr>& entries) override;
    void removeEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent) override;
    void applyRemovals(const VKLFileEntryRemovals& removals) override;
    void refreshFolderInfo(const QString& path) override;
    bool bottomStatusVisible() const override;
    void setBottomStatusVisible(bool visible) override;
    void refreshStatusBar() override;
    // Filters the last column, the folder the user is in; the columns left of it show all.
    void setNameFilter(const QString& text) override;

    void forwardKeyEvent(const platform::KeyEvent& event, bool keyDown) override;
    VKLFileEntryPtr entryAtPoint(const QPoint& windowPosition) const override;
    QRect rowRect(const VKLFileEntryPtr& entry) const override;

    // --- Reports of the columns ---------------------------------------------------------------
    void columnSelectionDidChange(VKLSpaceColumnsEntryTableView& column,
                                  const std::vector<VKLFileEntryPtr>& entries) override;
    void columnMoveLeft(VKLSpaceColumnsEntryTableView& column) override;
    void columnMoveRight(VKLSpaceColumnsEntryTableView& column) override;
    void columnDidBecomeFirstResponder(VKLSpaceColumnsEntryTableView& column) override;
    void columnSelectionChanging(VKLSpaceColumnsEntryTableView& column) override;

    // --- The rename field and the dividers ----------------------------------------------------
    bool textFieldCancelOperation(VKLTextField& field) override;
    bool textFieldMouseDown(VKLTextField& field, QMouseEvent& event) override;
    bool textFieldShouldBeginEditing(VKLTextField& field) override;
    void splitViewDoubleClicked(VKLSplitView& splitView, const QMouseEvent& event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void rootReleased() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VKLSpaceColumnsEntryTableView* addColumn(const VKLFileEntryPtr& folder);
    void removeColumnsFrom(std::size_t index);
    VKLSpaceColumnsEntryTableView* activeColumn() const;
    // The first column that lists the entry's parent (the same object).
    VKLSpaceColumnsEntryTableView* columnOf(const VKLFileEntryPtr& entry) const;
    VKLSpaceColumnsEntryTableView* columnListing(const VKLFileEntryPtr& folder) const;
    void followSelection(const std::vector<VKLFileEntryPtr>& selection);
    void refreshPreviewIfShowing(const VKLFileEntryPtr& entry);
    void placePreview();
    void splitterMoved(int position, int handle);
    void applyWidths();
    // Walks the saved selection's path down one folder per listing, then selects it.
    void restoreStep(const VKLFileEntryPtr& folder, const QString& path);
    // Among a folder's children, the one that is the saved path, and the folder on its way.
    static VKLFileEntryPtr savedChild(const std::vector<VKLFileEntryPtr>& children,
                                      const QString& path);
    static VKLFileEntryPtr savedFolder(const std::vector<VKLFileEntryPtr>& children,
                                       const QString& path);
    // Puts the name filter on the last column and takes it off the others.
    void applyNameFilter();
    // Drops the columns whose folder left the tree; `keep` brings each other one in line.
    void keepListedColumns(const std::function<void(VKLSpaceColumnsEntryTableView&)>& keep);
    std::vector<VKLFileEntryPtr> shownOnly(const std::vector<VKLFileEntryPtr>& selection) const;
    // Renames the entries whose fields have gone.
    void applyEndedRenames();
    // The window's keyboard is with this browser, or with nothing.
    bool holdsKeyboard() const;

    std::unique_ptr<VKLEntryLoader> m_loader;
    QScrollArea* m_scrollView;
    VKLSplitView* m_splitView;
    QWidget* m_bottomView;
    QLabel* m_bottomLabel;
    VKLSpaceColumnsEntryPreviewView* m_preview;
    std::vector<VKLSpaceColumnsEntryTableView*> m_columns;
    std::vector<int> m_widths;
    bool m_updatingSelections = false;
    bool m_applyingWidths = false;
    // The saved selection while its folders are still being listed.
    std::optional<QString> m_restoring;
    // Renames whose fields have ended, waiting for the fields to go.
    std::vector<std::pair<VKLFileEntryPtr, QString>> m_endedRenames;
    QString m_nameFilterText;
};
