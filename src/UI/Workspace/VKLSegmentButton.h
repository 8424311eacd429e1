#pragma once

#include <QToolButton>

// One segment of a segmented control (the View As item): a checkable tool button whose checked
// state shows in the highlight colour over the style's panel. The style's own checked panel is
// a shade of the button colour, all but invisible in the dark look.
class VKLSegmentButton : public QToolButton {
    Q_OBJECT
public:
    explicit VKLSegmentButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
