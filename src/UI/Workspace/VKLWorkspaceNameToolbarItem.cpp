#include "VKLWorkspaceNameToolbarItem.h"

#include "Workspace/VKLToolbarIdentifiers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace {

// The style's arrow drawn in place: its arrow icon is an image file, and the first image file
// read loads every image format plugin, a cost the program's start should not carry.
QPixmap downArrow(const QWidget* widget, int side)
{
    const qreal ratio = widget->devicePixelRatioF();
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(widget);
    option.rect = QRect(0, 0, side, side);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, widget);
    return pixmap;
}

} // namespace

VKLWorkspaceNameToolbarItem::VKLWorkspaceNameToolbarItem(QWidget* parent)
    : VKLToolbarItem(VKLToolbarIdentifiers::workspaceName(), new QToolButton, parent)
    , m_button(static_cast<QToolButton*>(control()))
    , m_title(new QLabel(m_button))
    , m_arrow(new QLabel(m_button))
{
    m_button->setAutoRaise(true);
    auto* layout = new QHBoxLayout(m_button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow->setPixmap(downArrow(this, 12));
    m_arrow->setFixedWidth(20);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title, 1);
    layout->addWidget(m_arrow);
    setLabel(VKLToolbarIdentifiers::label(identifier()));
    setToolTip(VKLToolbarIdentifiers::toolTip(identifier()));
}

void VKLWorkspaceNameToolbarItem::changeEvent(QEvent* event)
{
    VKLToolbarItem::changeEvent(event);
    // The item's own palette: the button inside hears of the new one only after it.
    if (event->type() == QEvent::PaletteChange)
        m_arrow->setPixmap(downArrow(this, 12));
}

QString VKLWorkspaceNameToolbarItem::shownName() const
{
    return m_title->text();
}

void VKLWorkspaceNameToolbarItem::update(const QString& name)
{
    m_name = name;
    const QFontMetrics metrics(m_title->font());
    const int textWidth = metrics.horizontalAdvance(name);
    const int width = std::min(maximumWidth, textWidth + 4 + 20);
    // Elide only a name that does not fit: eliding at its own rounded width may cut a name that
    // does, since the whole-pixel advance can fall short of the fractional one.
    const bool fits = textWidth + 4 + 20 <= maximumWidth;
    m_title->setText(fits ? name : metrics.elidedText(name, Qt::ElideMiddle, width - 20 - 4));
    m_button->setFixedSize(width, 25);
}
