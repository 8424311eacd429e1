#pragma once

#include "SpaceView/VKLSpaceKeyTarget.h"

class VKLSpaceSquareView;

// The key steps' view of a pane: its window, the hotkeys and its shown content view.
class VKLSpaceSquareKeyTarget : public VKLSpaceKeyTarget {
public:
    explicit VKLSpaceSquareKeyTarget(VKLSpaceSquareView& pane);

    bool windowHandleKeyDown(const platform::KeyEvent& event) override;
    void focusPane(VKLSpaceSquareViewMoveDirection direction, bool swap) override;
    bool editingFilename() const override;
    void endRename() override;
    int selectionCount() const override;
    void deselectAll() override;
    bool statusNormal() const override;
    std::optional<VKLActionType> hotkeyAction(const platform::KeyEvent& event) const override;
    bool performAction(VKLActionType action) override;
    void deleteImmediately() override;
    void openSelection() override;
    void renameSingleSelection() override;
    void toggleQuickLook() override;
    bool closePreviewPanel() override;
    void zoom(int step) override;
    void trashSelection() override;
    void goBack() override;
    void goForward() override;
    bool windowHandleSaveOrExitFullScreenKey(const platform::KeyEvent& event) override;

private:
    VKLSpaceSquareView& m_pane;
};
