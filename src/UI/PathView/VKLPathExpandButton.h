#pragma once

#include "UI/Basic/VKLButton.h"

// The arrow in front of a breadcrumb segment that opens a pop-up list. It points right, or
// left on the first button while leading segments are hidden, and is turned a quarter turn
// (to point down) while its list is open.
class VKLPathExpandButton : public VKLButton {
    Q_OBJECT
public:
    explicit VKLPathExpandButton(QWidget* parent = nullptr);

    bool activated() const { return m_activated; }
    // Also turns the arrow: -pi/2 while activated, 0 otherwise.
    void setActivated(bool activated);
    bool expandsLeft() const { return m_expandsLeft; }
    void setExpandsLeft(bool left);
    // The arrow's rotation in radians; below 0.0001 in size it is none.
    double dirDegrees() const { return m_dirDegrees; }
    void setDirDegrees(double radians);
    // The angle the arrow is painted at, in degrees clockwise on screen: both directions turn
    // towards pointing down.
    double paintedRotation() const;

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_activated = false;
    bool m_expandsLeft = false;
    double m_dirDegrees = 0;
};
