#include "VKLSegmentButton.h"

#include "UI/Basic/LegibleMarksStyle.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

VKLSegmentButton::VKLSegmentButton(QWidget* parent)
    : QToolButton(parent)
{
    setCheckable(true);
}

void VKLSegmentButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    // Where the style shows a toggled button in the highlight itself, a tint of our own would
    // darken it beyond the other toggled buttons beside it.
    if (isChecked() && !style()->styleHint(LegibleMarksStyle::togglesInHighlight, &option, this)) {
        // Translucent, so the panel's edges and the hover stay as the style draws them.
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlphaF(0.6);
        painter.fillRect(rect().adjusted(1, 1, -1, -1), tint);
    }
    QStyleOptionToolButton label = option;
    const int inset = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    label.rect = option.rect.adjusted(inset, inset, -inset, -inset);
    painter.drawControl(QStyle::CE_ToolButtonLabel, label);
}
