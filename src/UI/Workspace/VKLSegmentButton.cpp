#include "VKLSegmentButton.h"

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
    if (isChecked()) {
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
