#pragma once

#include <QSplitterHandle>
#include <functional>

// A divider that tells its split view of double clicks and of ended single clicks. A double
// click starts no drag; the release that ends it counts as no click of its own.
class VKLSplitterHandle : public QSplitterHandle {
    Q_OBJECT
public:
    VKLSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

    std::function<void(QMouseEvent& event)> doubleClicked;
    // After the release of a click (and of the first click of a double click).
    std::function<void()> clickEnded;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_inDoubleClick = false;
};
