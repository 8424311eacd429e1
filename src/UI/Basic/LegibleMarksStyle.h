#pragma once

#include <QProxyStyle>

// The desktop's style, with the marks that tell a control's state drawn to stand out in a dark
// look. Qt's own style (Fusion, where the desktop names none) draws a check box's and a radio
// button's edge as a shade of the window colour, and a toggled button's panel as a shade of the
// button colour: on a dark palette both all but vanish. There, the edge is drawn again in the
// palette's mid colour made to stand 3:1 from its background (the highlight, while the keyboard
// has brought the focus there), a chosen radio button's dot in the text colour, and a toggled
// button (or a checked menu item's image) in the highlight colour, edged to stand 3:1 from the
// window. Other desktop styles, and every light look, draw as they do.
class LegibleMarksStyle : public QProxyStyle {
public:
    // Answered non-zero, for an option's palette, when this style shows a toggled button's
    // checked state itself: a button painting its own checked tint leaves it out then.
    static constexpr StyleHint togglesInHighlight = StyleHint(SH_CustomBase + 0x4c4d);

    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    bool mendsMarks(const QPalette& palette) const;
};
