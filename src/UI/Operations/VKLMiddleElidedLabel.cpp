/*
 * Elides the label's text afresh at each repaint, so a change of width needs no stored copy
 * brought up to date.
 */
#include "VKLMiddleElidedLabel.h"

#include <QPainter>
#include <QStyle>

VKLMiddleElidedLabel::VKLMiddleElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString VKLMiddleElidedLabel::shownText() const
{
    // A text that fits comes back unchanged; text() keeps the full one.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void VKLMiddleElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}
