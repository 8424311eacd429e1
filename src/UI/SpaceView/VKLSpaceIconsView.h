#pragma once

#include "UI/Basic/VKLAutoTextViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "Vocabulary/VKLActionType.h"

#include <functional>
#include <memory>

class QMimeData;
class QModelIndex;
class VKLAutoTextBox;
class VKLSpaceIconsModel;
class VKLSpaceIconsCollectionView;
class VKLSpaceIconsItemDelegate;
class VKLRenamedRowKeeper;
struct VKLDraggingInfo;

// The icon form of a pane's content: the folder's items in a grid at seven zoom levels, with a
// rename editor under an icon, drags out, drops onto folders and onto the view, and a status
// bar. Items come from one VKLSpaceIconsModel fed by ranged changes.
class VKLSpaceIconsView : public VKLSpaceView, private VKLAutoTextViewDelegate {
    Q_OBJECT
public:
    explicit VKLSpaceIconsView(QWidget* parent = nullptr);
    ~VKLSpaceIconsView() override;

    // Wires the view to its pane once, after it was made.
    void setupCollection(VKLSpaceViewDelegate* pane);

    VKLSpaceIconsCollectionView* collectionView() const { return m_collection; }
    VKLSpaceIconsModel* model() const { return m_model.get(); }
    // The open rename editor, if any.
    VKLAutoTextBox* renameEditor() const { return m_editor; }

    std::function<bool(const VKLDraggingInfo& info, const std::vector<VKLFileEntryPtr>& dragged,
                       const VKLFileEntryPtr& target)>
        dropHandler;
    std::function<void(VKLActionType action)> actionHandler;

    // VKLSpaceContent / VKLSpaceView.
    void setSelectedItems(const std::vector<VKLFileEntryPtr>& entries) override;
    bool reveal(const VKLFileEntryPtr& entry) override;
    void setLod(int lod) override;
    void focus() override;
    void setRoot(const VKLFileEntryPtr& entry, bool reload) override;
    void beginRename(const VKLFileEntryPtr& entry) override;
    void finishRename() override;
    void makeTableFirstResponder() override;
    void reloadEntries() override;
    void treeReread() override;
    void selectEntries(bool scroll) override;
    void settingsShowItemBriefInfoChanged() override;
    void refreshEntries(const std::vector<VKLFileEntryPtr>& entries) override;
    void insertEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent) override;
    void insertNewEntries(const std::vector<VKLFileEntryPtr>& entries) override;
    void removeEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent) override;
    void applyRemovals(const VKLFileEntryRemovals& removals) override;
    void refreshFolderInfo(const QString& path) override;
    void forwardKeyEvent(const platform::KeyEvent& event, bool keyDown) override;
    VKLFileEntryPtr entryAtPoint(const QPoint& windowPosition) const override;
    QRect rowRect(const VKLFileEntryPtr& entry) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void rootReleased() override;

private:
    // VKLAutoTextViewDelegate: the editor's commit and cancel keys.
    void renameEditorText() override;
    void renameEditorCancel() override;

    void openEditor(const VKLFileEntryPtr& entry, bool holdsReloads);
    void closeEditor(bool commit);
    // Sizes the editor to its text and centres it under the item's icon.
    void placeEditor();
    void collectionSelectionChanged();
    void applyLevel();
    void syncRoot(const VKLFileEntryPtr& parent);
    void itemDoubleClicked(const QModelIndex& index);
    bool nameClicked(const QModelIndex& index);
    std::optional<QModelIndex> dropTarget(const QPoint& point, const QMimeData* data,
                                          Qt::DropActions actions, bool fromSelf,
                                          Qt::DropAction* proposed) const;
    bool drop(const QModelIndex& target, const QMimeData* data, Qt::DropAction action);
    // A copy writing an item reported how far it got: its badge is drawn again.
    void progressArrived(const QString& target);

    std::unique_ptr<VKLSpaceIconsModel> m_model;
    VKLSpaceIconsCollectionView* m_collection = nullptr;
    VKLSpaceIconsItemDelegate* m_itemDelegate = nullptr;
    VKLRenamedRowKeeper* m_renamedItem = nullptr;
    VKLAutoTextBox* m_editor = nullptr;
    VKLFileEntryPtr m_editingEntry;
    QString m_openedText;
    bool m_editorHoldsReloads = false;
    bool m_closingEditor = false;
    bool m_selecting = false;
    std::vector<VKLFileEntryPtr> m_draggingItems;
};
