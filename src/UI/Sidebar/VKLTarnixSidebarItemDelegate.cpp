/*
 * Paints sidebar rows from the model's roles and from marks that the outline and the sidebar view
 * set beforehand. A group row takes a separate path and gets only its title; an entry row is
 * painted in layers, marks first, then icon, eject button and text. The eject button's place is
 * computed in one function, shared by painting, click handling and the outline's hover test, so
 * the three agree. The setters only store state: whoever calls them must also repaint the
 * viewport.
 */
#include "VKLTarnixSidebarItemDelegate.h"

#include "Sidebar/VKLSidebarIcons.h"
#include "Sidebar/VKLSidebarModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;

} // namespace

VKLTarnixSidebarItemDelegate::VKLTarnixSidebarItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

void VKLTarnixSidebarItemDelegate::setHover(const QModelIndex& index, bool overEject)
{
    m_hover = index;
    m_hoverOverEject = overEject;
}

// QRect::right() is the last pixel inside the row, hence the + 1. For a row at 0, 0 of 200 by 26
// the button starts at x = 199 - 8 - 16 + 1 = 176 and y = 12 - 8 + 1 = 5, which leaves 8 pixels to
// its right and 5 above and below.
QRect VKLTarnixSidebarItemDelegate::ejectRect(const QRect& row)
{
    return {row.right() - kMargin - ejectSize + 1, row.center().y() - ejectSize / 2 + 1, ejectSize,
            ejectSize};
}

QSize VKLTarnixSidebarItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const bool group = index.data(VKLSidebarModel::IsGroupRole).toBool();
    // Falls back to a width of 150 when the option carries no width yet.
    return {option.rect.width() > 0 ? option.rect.width() : 150, group ? groupHeight : rowHeight};
}

void VKLTarnixSidebarItemDelegate::paintGroup(QPainter& painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    QFont font = option.font;
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(font);
    QColor color = option.palette.color(QPalette::WindowText);
    color.setAlphaF(0.55);
    painter.setPen(color);
    // The title is centred in the area below the top 6 pixels, so it sits nearer to its own
    // entries than to the group above.
    const QRect text = option.rect.adjusted(kMargin, 6, -kMargin, 0);
    // Elided with metrics of the changed font, as option.fontMetrics still describes the larger,
    // regular one.
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
}

void VKLTarnixSidebarItemDelegate::paintMarks(QPainter& painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    const QRect row = option.rect;
    const QColor accent = option.palette.color(QPalette::Highlight);
    // The drop target's fill replaces the current entry's fill, while the ring below is
    // independent and can appear with either.
    if (m_dropTarget.isValid() && m_dropTarget == index) {
        painter.fillRect(row, accent);
    } else if (index.data(VKLSidebarModel::IsCurrentRole).toBool()) {
        // The look comes from the text colour: the list's background is transparent, so no
        // background colour of the palette says what the row is drawn on.
        const bool dark = option.palette.color(QPalette::WindowText).lightness() > 128;
        painter.fillRect(row, dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26));
    }
    if (m_menuRow.isValid() && m_menuRow == index) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(row).adjusted(2, 2, -2, -2), 6, 6);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(ring, QPen(accent, 2));
    }
}

void VKLTarnixSidebarItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    // The helpers change font, pen and render hints without undoing them, so both ways out of this
    // method must restore the painter.
    painter->save();
    if (index.data(VKLSidebarModel::IsGroupRole).toBool()) {
        paintGroup(*painter, option, index);
        painter->restore();
        return;
    }
    paintMarks(*painter, option, index);
    const QRect row = option.rect;
    const bool onDropTarget = m_dropTarget.isValid() && m_dropTarget == index;
    int left = row.left() + kMargin + 4;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) {
        const QRect iconRect(left, row.center().y() - iconSize / 2 + 1, iconSize, iconSize);
        icon.paint(painter, iconRect, Qt::AlignCenter,
                   onDropTarget ? QIcon::Selected : QIcon::Normal);
    }
    // Advanced even when there is no icon, so titles line up: text starts 8 + 4 + 18 + 6 = 36
    // pixels from the row's left edge.
    left += iconSize + kGap;
    int right = row.right() - kMargin;
    if (index.data(VKLSidebarModel::IsEjectableRole).toBool()) {
        const QRect eject = ejectRect(row);
        const bool hovered = m_hover.isValid() && m_hover == index && m_hoverOverEject;
        painter->setOpacity(hovered ? 1.0 : 0.6);
        sidebarEjectIcon().paint(painter, eject);
        painter->setOpacity(1.0);
        // Ends the title before the button. In a row 200 pixels wide the button starts at 176, so
        // the text runs from 36 to 170.
        right = eject.left() - kGap;
    }
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(onDropTarget ? QPalette::HighlightedText : QPalette::WindowText));
    // In a very narrow row the right limit can fall left of the text's start; the width is then 0,
    // not negative.
    const QRect text(left, row.top(), std::max(0, right - left), row.height());
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

// Takes left-button events over the eject button of an ejectable row before the default handling.
// Press and double-click are consumed silently, and only the release emits the signal. Other
// events go to the base class.
bool VKLTarnixSidebarItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                               const QStyleOptionViewItem& option,
                                               const QModelIndex& index)
{
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick) &&
        index.data(VKLSidebarModel::IsEjectableRole).toBool()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            ejectRect(option.rect).contains(mouse->position().toPoint())) {
            if (type == QEvent::MouseButtonRelease)
                Q_EMIT ejectClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
