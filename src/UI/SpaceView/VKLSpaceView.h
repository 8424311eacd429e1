#pragma once

#include "SpaceView/VKLSpaceContent.h"
#include "UI/Basic/VKLView.h"

#include <QRect>

namespace platform {
struct KeyEvent;
}

// The content view of a pane as a widget: the shared content logic (VKLSpaceContent) on a view.
// The list, icons and columns views derive from it and override the slots that touch their
// control. It draws nothing itself.
class VKLSpaceView : public VKLView, public VKLSpaceContent {
    Q_OBJECT
public:
    explicit VKLSpaceView(QWidget* parent = nullptr);
    ~VKLSpaceView() override;

    // Makes the view itself the focus of its window (nothing without a window).
    void focus() override;

    // A key event (down or up) handed on to the view's control; nothing here.
    virtual void forwardKeyEvent(const platform::KeyEvent& event, bool keyDown);
    // The entry under a point in window coordinates; none here.
    virtual VKLFileEntryPtr entryAtPoint(const QPoint& windowPosition) const;
    // Where the row or item that shows an entry lies, in this view's coordinates (anchors the
    // tag editor); empty when the entry is not shown.
    virtual QRect rowRect(const VKLFileEntryPtr& entry) const;

protected:
    // Taken out of its pane, the view stops following changes, as when it is destroyed.
    bool event(QEvent* event) override;
};
