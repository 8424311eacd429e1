/*
 * Offers the layouts as an exclusive group of checkable menu entries under one button. Choosing an
 * entry only emits its tag; the button's picture and the stored selection change when selectLayout
 * is called. Pictures carry a fixed colour, so a palette change redraws the button's and marks the
 * menu's as stale.
 */
#include "VKLLayoutsToolbarItem.h"

#include "VKLLayoutIcon.h"
#include "Workspace/VKLToolbarIdentifiers.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

VKLLayoutsToolbarItem::VKLLayoutsToolbarItem(QWidget* parent)
    : VKLToolbarItem(VKLToolbarIdentifiers::layouts(), new QToolButton, parent)
    , m_button(static_cast<QToolButton*>(control()))
{
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setAutoRaise(true);
    auto* menu = new QMenu(m_button);
    // The group is exclusive by default, so checking one entry unchecks the one before it.
    auto* group = new QActionGroup(menu);
    for (int tag = 0; tag < 12; ++tag) {
        QAction* entry = menu->addAction(QString());
        entry->setData(tag);
        entry->setCheckable(true);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, tag] { Q_EMIT layoutChosen(tag); });
    }
    m_button->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &VKLLayoutsToolbarItem::drawMenuPictures);
    drawPictures();
    setLabel(VKLToolbarIdentifiers::label(identifier()));
    setToolTip(VKLToolbarIdentifiers::toolTip(identifier()));
}

QMenu* VKLLayoutsToolbarItem::menu() const
{
    return m_button->menu();
}

// The layout's number doubles as the entry's position, as the entries were added in tag order.
// Checking an entry from code doesn't emit triggered, so layoutChosen stays silent here.
void VKLLayoutsToolbarItem::selectLayout(VKLTarnixLayoutId id)
{
    m_selected = int(id);
    const QList<QAction*> entries = menu()->actions();
    if (m_selected < entries.size())
        entries[m_selected]->setChecked(true);
    m_button->setIcon(layoutIcon(id));
}

void VKLLayoutsToolbarItem::changeEvent(QEvent* event)
{
    VKLToolbarItem::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        drawPictures();
}

void VKLLayoutsToolbarItem::drawPictures()
{
    // Before the first selection m_selected is -1, and the button shows layout 0 in its place.
    m_button->setIcon(layoutIcon(VKLTarnixLayoutId(std::max(m_selected, 0))));
    m_menuPicturesDrawn = false;
}

// The menu's twelve pictures are drawn as it opens, not with every window's toolbar, whose
// first paint shows only the button's.
void VKLLayoutsToolbarItem::drawMenuPictures()
{
    // Reopening the menu reuses its pictures until drawPictures clears the flag.
    if (m_menuPicturesDrawn)
        return;
    m_menuPicturesDrawn = true;
    const QList<QAction*> entries = menu()->actions();
    for (int tag = 0; tag < entries.size(); ++tag)
        entries[tag]->setIcon(layoutIcon(VKLTarnixLayoutId(tag)));
}
