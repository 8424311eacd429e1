/*
 * Keeps a child widget the size of its parent and on top of its siblings by watching the parent's
 * events, and paints four strips along its edges.
 */
#include "VKLBorderOverlay.h"

#include <QEvent>
#include <QPainter>

VKLBorderOverlay::VKLBorderOverlay(QWidget& parent)
    : QWidget(&parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent.rect());
    // A child gets no event of its own when its parent is resized, so the parent's events are
    // filtered.
    parent.installEventFilter(this);
    raise();
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    show();
}

void VKLBorderOverlay::setBorder(const QColor& color, int width)
{
    m_color = color;
    m_width = width;
    update();
}

bool VKLBorderOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise(); // stay above content added later
    }
    // The event is only observed; the parent still has to handle it.
    return QWidget::eventFilter(watched, event);
}

void VKLBorderOverlay::paintEvent(QPaintEvent*)
{
    if (m_width <= 0 || m_color.alpha() == 0)
        return;
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), m_width), m_color);
    // QRect::bottom() is the last row inside, hence the + 1: with a height of 10 and a width of 2,
    // the strip starts at 9 - 2 + 1 = 8 and covers rows 8 and 9.
    painter.fillRect(QRect(r.left(), r.bottom() - m_width + 1, r.width(), m_width), m_color);
    painter.fillRect(QRect(r.left(), r.top(), m_width, r.height()), m_color);
    painter.fillRect(QRect(r.right() - m_width + 1, r.top(), m_width, r.height()), m_color);
}
