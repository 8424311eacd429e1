/*
 * Provides a menu item that can switch between its title and a line of tips. The item holds the
 * state, and each widget it creates for a menu reads that state when painting, so a change needs
 * no more than a repaint. As a title the widget leaves its looks to the style's own menu item
 * drawing; a click closes the open menus and then triggers the action.
 */
#include "VKLEditTagMenuItem.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

// The tips line: 208 wide, 19 high, its text inset by 20 on each side.
constexpr int tipsWidth = 208;
constexpr int tipsHeight = 19;
constexpr int tipsInset = 20;

} // namespace

VKLEditTagMenuItem::VKLEditTagMenuItem(const QString& title, QObject* parent)
    : QWidgetAction(parent)
{
    setText(title);
}

void VKLEditTagMenuItem::setShowsTips(bool shows)
{
    m_showsTips = shows;
    refresh();
}

void VKLEditTagMenuItem::setTipsText(const QString& text)
{
    m_tipsText = text;
    refresh();
}

void VKLEditTagMenuItem::refresh()
{
    // An action makes one widget for each menu it is put in, so all of them are repainted.
    for (QWidget* view : createdWidgets())
        view->update();
}

void VKLEditTagMenuItem::closeMenus()
{
    // Submenus first; a popup that refuses to close ends the walk.
    QWidget* last = nullptr;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (popup == last)
            break;
        last = popup;
        popup->close();
    }
}

QWidget* VKLEditTagMenuItem::createWidget(QWidget* parent)
{
    return new VKLEditTagMenuItemView(*this, parent);
}

VKLEditTagMenuItemView::VKLEditTagMenuItemView(VKLEditTagMenuItem& item, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
{
    setMouseTracking(true);
}

// Describes the item to the style, for measuring as well as for drawing. No room is kept for a
// shortcut or an icon, as the item shows neither.
void VKLEditTagMenuItemView::initStyleOption(QStyleOptionMenuItem* option) const
{
    option->initFrom(this);
    option->menuItemType = QStyleOptionMenuItem::Normal;
    option->checkType = QStyleOptionMenuItem::NotCheckable;
    option->text = m_item.text();
    option->font = font();
    option->reservedShortcutWidth = 0;
    option->maxIconWidth = 0;
    option->rect = rect();
    option->menuRect = parentWidget() ? parentWidget()->rect() : rect();
    // The selected state is what makes the style draw the highlight; a disabled item gets none
    // under the pointer.
    if (m_hovered && m_item.isEnabled())
        option->state |= QStyle::State_Selected;
    // The state filled in above comes from the widget; the action's own setting is applied over
    // it, so a disabled action looks greyed.
    if (!m_item.isEnabled())
        option->state &= ~QStyle::State_Enabled;
}

QSize VKLEditTagMenuItemView::sizeHint() const
{
    QStyleOptionMenuItem option;
    initStyleOption(&option);
    // Measured from the title even while the tips show, so switching between the two does not
    // change the size asked for.
    const QSize text = fontMetrics().size(Qt::TextSingleLine, m_item.text());
    const QSize item = style()->sizeFromContents(QStyle::CT_MenuItem, &option, text, this);
    // The minimums keep room for the tips line: a title needing 120 still gives a width of 208.
    return QSize(std::max(item.width(), tipsWidth), std::max(item.height(), tipsHeight));
}

void VKLEditTagMenuItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_item.showsTips()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // The inset comes off both sides, so a width of 208 leaves 168 for the text.
        painter.drawText(rect().adjusted(tipsInset, 0, -tipsInset, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, m_item.tipsText());
        return;
    }
    QStyleOptionMenuItem option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
}

void VKLEditTagMenuItemView::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void VKLEditTagMenuItemView::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void VKLEditTagMenuItemView::mouseReleaseEvent(QMouseEvent* event)
{
    // While the tips show, the title is not on screen, so a click then must not trigger it.
    if (event->button() != Qt::LeftButton || m_item.showsTips() || !m_item.isEnabled())
        return;
    // As a menu item: the menus close, then the action runs.
    VKLEditTagMenuItem::closeMenus();
    m_item.trigger();
}
