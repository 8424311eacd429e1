/*
 * Draws one name with an optional icon before it and asks for the width both need. sizeHint()
 * keeps the measured width until the text or the font changes, and paintEvent() uses the same icon
 * size and gap, so at the hinted width the name is drawn whole.
 */
#include "VKLPathSegmentButton.h"

#include "Core/VKLConf.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int rootIconSize = 16;
constexpr int iconGap = 3;
} // namespace

VKLPathSegmentButton::VKLPathSegmentButton(const QString& title, QWidget* parent)
    : VKLButton(parent)
{
    setText(title);
    setToolTip(title);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(VKLConf::pathFont());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void VKLPathSegmentButton::setRootIcon(const QIcon& icon)
{
    m_rootIcon = icon;
    // The icon adds 16 + 3 = 19 to the size hint, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize VKLPathSegmentButton::sizeHint() const
{
    if (m_textWidth < 0 || m_measuredText != text()) {
        m_measuredText = text();
        m_textWidth = fontMetrics().horizontalAdvance(m_measuredText);
    }
    // A name 50 wide with an icon asks for 50 + 2 + 19 = 71, which leaves 52 for the text in
    // paintEvent().
    int width = m_textWidth + 2;
    if (!m_rootIcon.isNull())
        width += rootIconSize + iconGap;
    return {width, std::max(rootIconSize, fontMetrics().height())};
}

void VKLPathSegmentButton::changeEvent(QEvent* event)
{
    // The text comparison in sizeHint() can't notice a new font, so -1 forces a new measurement.
    if (event->type() == QEvent::FontChange)
        m_textWidth = -1;
    VKLButton::changeEvent(event);
}

void VKLPathSegmentButton::mouseEntered(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void VKLPathSegmentButton::mouseExited(QEvent*)
{
    m_hovered = false;
    update();
}

void VKLPathSegmentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    if (!m_rootIcon.isNull()) {
        const QRect iconRect(0, (height() - rootIconSize) / 2, rootIconSize, rootIconSize);
        m_rootIcon.paint(&painter, iconRect);
        area.setLeft(rootIconSize + iconGap);
    }
    painter.setPen(palette().color(m_hovered ? QPalette::WindowText : QPalette::PlaceholderText));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, shown);
}
