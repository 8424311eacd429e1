#pragma once

#include "WeakDelegate.h"

#include <QSplitter>

class VKLHandySplitView;

class VKLHandySplitViewDelegate {
public:
    virtual ~VKLHandySplitViewDelegate() = default;
    // After the user clicked or dragged a divider (told once the button is up).
    virtual void handySplitViewDidMoveDivider(VKLHandySplitView& splitView) = 0;
};

// The split view of the workspace layouts. Its delegate hears of every click on a divider, once
// per click, after the release (never for the release that ends a double click), so it can keep
// related dividers aligned; a double click gives the pane at the divider an equal share.
// Panes all resize alike with the window, as QSplitter does when no pane has a stretch of its
// own.
class VKLHandySplitView : public QSplitter {
    Q_OBJECT
public:
    explicit VKLHandySplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    VKLHandySplitViewDelegate* handyDelegate() const { return m_delegate.get(); }
    void setHandyDelegate(VKLHandySplitViewDelegate* delegate) { m_delegate = delegate; }

    // Moves the divider nearest to the event so that the pane before it (at the last divider:
    // the last pane) gets an equal share; only that divider moves.
    virtual void distributeEvenly(const QMouseEvent& event);

protected:
    QSplitterHandle* createHandle() override;

private:
    WeakDelegate<VKLHandySplitViewDelegate> m_delegate;
};
