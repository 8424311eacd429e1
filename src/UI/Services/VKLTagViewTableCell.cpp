/*
 * Draws a list row as a colour disc followed by the tag's name, and widens the size hint to fit
 * both. The name comes from the item's text and is also the key for the colour lookup in the tag
 * assignment. That assignment is held by reference, so it must outlive the delegate.
 */
#include "VKLTagViewTableCell.h"

#include "Services/VKLTagAssignment.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int padding = 8;

} // namespace

VKLTagViewTableCell::VKLTagViewTableCell(const VKLTagAssignment& assignment, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_assignment(assignment)
{}

void VKLTagViewTableCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString name = item.text;
    // With the text cleared, the style paints only the row's own look, such as its selection;
    // otherwise the name would be drawn twice.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel shift and the diameter of 9 make the 1-pixel grey outline span exactly 8 to
    // 18 pixels from the row's left edge.
    const QRectF disc(option.rect.left() + padding + 0.5,
                      option.rect.center().y() - discSize / 2.0 + 1, discSize - 1, discSize - 1);
    if (const auto color = m_assignment.tagColor(name)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(*color);
    } else {
        painter->setPen(QPen(Qt::gray, 1));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawEllipse(disc);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text = option.rect.adjusted(padding + discSize + 6, 0, -padding, 0);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(name, Qt::ElideRight, text.width()));
    painter->restore();
}

QSize VKLTagViewTableCell::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // Mirrors paint: 24 pixels before the name (8 + 10 + 6) and 8 after it, so 32 are added to the
    // base width.
    return QSize(base.width() + discSize + 6 + 2 * padding, std::max(base.height(), 22));
}
