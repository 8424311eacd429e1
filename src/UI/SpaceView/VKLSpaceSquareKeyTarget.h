/*
 * Lets the key handling work on a pane through the VKLSpaceKeyTarget interface, without depending
 * on the pane's class. Most methods forward to the pane, whose state is not copied here. The pane
 * and the type-ahead clock both come from outside and are held by reference, so they must outlive
 * this object.
 */
#pragma once

#include "SpaceView/VKLSpaceKeyTarget.h"
#include "SpaceView/VKLTypeAheadClock.h"

class VKLSpaceSquareView;

// The key steps' view of a pane: its window, the hotkeys and its shown content view.
class VKLSpaceSquareKeyTarget : public VKLSpaceKeyTarget {
public:
    VKLSpaceSquareKeyTarget(VKLSpaceSquareView& pane, VKLTypeAheadClock& typeAhead);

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
    // Never null, as it points to the clock given at construction; what was typed so far is thus
    // kept outside this object.
    VKLTypeAheadClock* typeAhead() override { return &m_typeAhead; }

private:
    VKLSpaceSquareView& m_pane;
    VKLTypeAheadClock& m_typeAhead;
};
