#include "VKLSpaceMessageView.h"

#include "Core/VKLColors.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

VKLSpaceMessageView::VKLSpaceMessageView(QWidget* parent)
    : QWidget(parent)
    , m_messageLabel(new QLabel(this))
    , m_chooseButton(new QPushButton(this))
{
    QFont buttonFont = m_chooseButton->font();
    buttonFont.setPointSizeF(13);
    m_chooseButton->setFont(buttonFont);
    // Placed by layoutChildren whenever the overlay shows. Qt sizes a child without a layout to
    // its size hint when it is shown and was never given a size: every pane shows its button
    // for a moment at the start, before its first folder is chosen, and measuring it there
    // made the first window look up the button's font before it painted.
    m_chooseButton->resize(buttonMinimumWidth, 0);

    QFont labelFont = m_messageLabel->font();
    labelFont.setPointSizeF(15);
    labelFont.setBold(true);
    m_messageLabel->setFont(labelFont);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setTextFormat(Qt::PlainText);
    QPalette palette = m_messageLabel->palette();
    palette.setColor(QPalette::WindowText, lightSlateGrayColor());
    m_messageLabel->setPalette(palette);
    // A click on the text is a click beside the button.
    m_messageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The overlay is laid out only while it shows: every pane has one, and measuring its texts
// loads their two fonts, which a pane whose folder opens never needs.
bool VKLSpaceMessageView::event(QEvent* event)
{
    // New texts change the sizes the layout works from.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        layoutChildren();
    return QWidget::event(event);
}

void VKLSpaceMessageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layoutChildren();
}

void VKLSpaceMessageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        layoutChildren();
}

void VKLSpaceMessageView::layoutChildren()
{
    const QSize hint = m_chooseButton->sizeHint();
    QRect button(QPoint(), QSize(std::max(buttonMinimumWidth, hint.width()), hint.height()));
    button.moveCenter(rect().center());
    m_chooseButton->setGeometry(button);

    // The message wraps inside the margins rather than widening the overlay, and only then:
    // a wrapping label's size hint is a guess narrower than its one line.
    const int available = std::max(0, width() - 2 * labelMargin);
    const QMargins margins = m_messageLabel->contentsMargins();
    const int oneLine = m_messageLabel->fontMetrics()
                            .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                          Qt::AlignCenter, m_messageLabel->text())
                            .width() +
                        margins.left() + margins.right() + 2 * m_messageLabel->margin() + 1;
    const int labelWidth = std::min(available, oneLine);
    const int labelHeight = m_messageLabel->heightForWidth(labelWidth);
    QRect label(0, 0, labelWidth, std::max(labelHeight, 0));
    label.moveCenter(QPoint(rect().center().x(), 0));
    label.moveBottom(button.top() - labelSpacing - 1);
    m_messageLabel->setGeometry(label);
}

// The overlay never takes a click itself: ignored, it goes on to the widget below (the pane).
void VKLSpaceMessageView::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void VKLSpaceMessageView::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void VKLSpaceMessageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}
