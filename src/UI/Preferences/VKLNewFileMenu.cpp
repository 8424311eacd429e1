/*
 * Fills a menu with one action per new-file template and puts that menu on a toolbar button; a
 * picked entry travels as its integer tag from the action through `chosen` to templateChosen().
 */
#include "VKLNewFileMenu.h"

#include "Core/VKLNewFileTemplates.h"

#include <QIcon>
#include <QMenu>
#include <QMimeDatabase>

const QString VKLNewFileToolbarItem::identifier = QStringLiteral("com.tessalwick.tarnix.newfile");

void VKLNewFileMenu::fill(QMenu& menu, const std::function<void(int tag)>& chosen)
{
    // clear() deletes the actions the menu owns, and their connections with them, so a refill
    // neither doubles entries nor leaves old callbacks behind.
    menu.clear();
    const QMimeDatabase types;
    for (const auto& item : VKLNewFileTemplates::menuItems()) {
        const QMimeType type = types.mimeTypeForName(item.mimeType);
        QAction* action = menu.addAction(
            QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName())),
            item.title);
        // Names are shown as typed: "&" is no mnemonic here.
        action->setText(QString(item.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setData(item.tag);
        // The lambda takes the tag and `chosen` by value, because it runs on a later click, after
        // this call has returned.
        const int tag = item.tag;
        QObject::connect(action, &QAction::triggered, &menu, [chosen, tag] { chosen(tag); });
    }
}

VKLNewFileToolbarItem::VKLNewFileToolbarItem(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(identifier);
    setIcon(QIcon::fromTheme(QStringLiteral("document-new")));
    setText(tr("New File"));
    setToolTip(tr("Create new file"));
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        VKLNewFileMenu::fill(*menu, [this](int tag) { Q_EMIT templateChosen(tag); });
    });
}
