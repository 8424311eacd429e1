#pragma once

#include "UI/Basic/VKLView.h"

class QHBoxLayout;
class QToolButton;

// The strip above a pane's content: back and forward at the left, the path bar in the middle,
// the actions button at the right. The buttons never take the keyboard; what they do is the
// pane's. Main thread only.
class VKLSpaceSquareTitleBar : public VKLView {
    Q_OBJECT
public:
    explicit VKLSpaceSquareTitleBar(QWidget* parent);

    QToolButton* backButton() const { return m_backButton; }
    QToolButton* forwardButton() const { return m_forwardButton; }
    QToolButton* actionButton() const { return m_actionButton; }
    // Puts the path bar between the arrows and the actions button, taking the free width.
    void placePathView(QWidget* pathView);

private:
    QHBoxLayout* m_layout = nullptr;
    QToolButton* m_backButton = nullptr;
    QToolButton* m_forwardButton = nullptr;
    QToolButton* m_actionButton = nullptr;
};
