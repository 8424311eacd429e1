#pragma once

#include "WeakDelegate.h"

#include <QSplitter>

class VKLSplitView;

class VKLSplitViewDelegate {
public:
    virtual ~VKLSplitViewDelegate() = default;
    // A double click on a divider; `event` is the second click.
    virtual void splitViewDoubleClicked(VKLSplitView& splitView, const QMouseEvent& event) = 0;
};

// The split view of the column browser: a double click on a divider goes to its delegate (which
// sizes the column to its content) and does nothing else.
class VKLSplitView : public QSplitter {
    Q_OBJECT
public:
    explicit VKLSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    VKLSplitViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VKLSplitViewDelegate* delegate) { m_delegate = delegate; }

protected:
    QSplitterHandle* createHandle() override;

private:
    WeakDelegate<VKLSplitViewDelegate> m_delegate;
};
