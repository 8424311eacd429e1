#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What a pane lays over its content when its folder cannot be shown: a centred bold message
// with one button under it. The pane fills in the text, the button's title and what a click
// does. Clicks beside the button reach the pane below.
class VKLSpaceMessageView : public QWidget {
    Q_OBJECT
public:
    explicit VKLSpaceMessageView(QWidget* parent = nullptr);

    QLabel* messageLabel() const { return m_messageLabel; }
    QPushButton* chooseButton() const { return m_chooseButton; }

    static constexpr int buttonMinimumWidth = 80;
    static constexpr int labelMargin = 15;
    static constexpr int labelSpacing = 30; // from the message's last line to the button

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void layoutChildren();

    QLabel* m_messageLabel;
    QPushButton* m_chooseButton;
};
