#pragma once

#include <QPointer>
#include <QSplitter>

// The root of a workspace window's content: the sidebar beside the pane container. The
// sidebar keeps its width when the window changes size, can be dragged between 150 and 300
// pixels, never collapses, and gives way to its minimum when the container gets narrower than
// 300. The view's minimum size follows the container's (capped at 400 × 120) plus the sidebar.
class VKLTarnixMainView : public QSplitter {
    Q_OBJECT
public:
    explicit VKLTarnixMainView(QWidget* parent = nullptr);

    // The two parts; the sidebar comes first. Either may be set once.
    void setSideView(QWidget* sidebar);
    void setContainerView(QWidget* container);
    QWidget* sideView() const { return m_side; }
    QWidget* containerView() const { return m_container; }

    bool hasSideView() const { return m_hasSideView; }
    // Shows or hides the sidebar (it stays the first part).
    void setSideViewShown(bool shown);
    // Recomputes the minimum size now.
    void applyMinimumSize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_side;
    QPointer<QWidget> m_container;
    bool m_hasSideView = false;
};
