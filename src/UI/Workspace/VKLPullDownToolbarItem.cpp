/*
 * Builds a button with a drop-down menu and an overflow entry with a submenu, two separate menus
 * that share one fill function. Neither holds entries until it is about to show, when it is
 * cleared and filled for the item's tag.
 */
#include "VKLPullDownToolbarItem.h"

#include "Vocabulary/VKLActionType.h"
#include "Workspace/VKLToolbarIdentifiers.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// The menu is emptied and filled just before it shows.
void refillOnShow(QMenu* menu, int tag, const VKLPullDownToolbarItem::Fill& fill)
{
    // The lambda keeps its own copy of the fill function, which therefore outlasts the
    // constructor's argument.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, tag, fill] {
        menu->clear();
        // Calling an empty std::function would throw, so without one the menu just stays empty.
        if (fill)
            fill(tag, *menu);
    });
}

} // namespace

VKLPullDownToolbarItem::VKLPullDownToolbarItem(const QString& identifier, int tag, Fill fill,
                                               QWidget* parent)
    : VKLToolbarItem(identifier, new QToolButton, parent)
    , m_button(static_cast<QToolButton*>(control()))
    , m_tag(tag)
{
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setAutoRaise(true);
    m_button->setProperty("tag", tag);
    const auto action = VKLAction::fromIdentifier(identifier);
    if (const auto image = action ? VKLAction::image(*action) : std::nullopt)
        m_button->setIcon(*image);
    auto* menu = new QMenu(m_button);
    m_button->setMenu(menu);
    refillOnShow(menu, tag, fill);

    const bool share = identifier == VKLToolbarIdentifiers::share();
    const QString label = share ? tr("Share") : VKLToolbarIdentifiers::label(identifier);
    setLabel(label);
    setToolTip(share ? tr("Share") : VKLToolbarIdentifiers::toolTip(identifier));
    // Text stands in only when the action gave no icon.
    if (m_button->icon().isNull())
        m_button->setText(label);

    auto* form = new QAction(label);
    form->setToolTip(toolTip());
    auto* submenu = new QMenu;
    refillOnShow(submenu, tag, fill);
    // QAction doesn't take ownership of its menu and this one has no parent, so its deletion is
    // tied to the end of the overflow entry.
    connect(form, &QObject::destroyed, submenu, &QObject::deleteLater);
    form->setMenu(submenu);
    setMenuForm(form);
}

QMenu* VKLPullDownToolbarItem::menu() const
{
    return m_button->menu();
}
