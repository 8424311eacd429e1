#pragma once

#include "UI/Basic/VKLButton.h"

#include <QColor>
#include <optional>

class QLabel;
class QVariantAnimation;
class VKLCircleColorView;
class VKLEditTagColorButton;

// Told when the pointer enters or leaves a colour button.
class VKLEditTagColorButtonDelegate {
public:
    virtual ~VKLEditTagColorButtonDelegate() = default;
    virtual void updateTips(VKLEditTagColorButton& button, bool hovering) = 0;
};

// One colour of the tag row: a disc that grows under the pointer, with a small white mark on
// it: a tick while every file carries the tag, a plus or a cross under the pointer for what a
// click would do.
class VKLEditTagColorButton : public VKLButton {
    Q_OBJECT
public:
    static constexpr int buttonSize = 20;
    static constexpr int restingDisc = 14;
    static constexpr int statusSize = 10;
    static constexpr int hoverMilliseconds = 200;

    enum class Status { none, chosen, add, remove };

    VKLEditTagColorButton(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    // Every file carries the tag; fixed for the life of the menu.
    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }
    void setColor(const std::optional<QColor>& color);
    void setDelegate(VKLEditTagColorButtonDelegate* delegate) { m_delegate = delegate; }

    Status status() const { return m_status; }
    VKLCircleColorView* circleView() const { return m_circleView; }
    QVariantAnimation* hoverAnimation() const { return m_animation; }

    // The pointer came in or went out; `event` is null for the notices the button sends
    // itself (on show and hide).
    void mouseEntered(QEnterEvent* event) override;
    void mouseExited(QEvent* event) override;

    QSize sizeHint() const override { return QSize(buttonSize, buttonSize); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setStatus(Status status);
    void animateDisc(int size);
    void placeDisc(int size);

    int m_index;
    bool m_on = false;
    Status m_status = Status::none;
    VKLEditTagColorButtonDelegate* m_delegate = nullptr;
    VKLCircleColorView* m_circleView = nullptr;
    QLabel* m_statusView = nullptr;
    QVariantAnimation* m_animation = nullptr;
};
