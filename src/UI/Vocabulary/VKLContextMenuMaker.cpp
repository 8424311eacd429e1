/*
 * Walks a menu description in order and adds a matching action, separator or submenu for each
 * entry, calling itself for nested descriptions. A colour row and the tips entry right after it
 * are consumed as one pair, because the row needs a pointer to its tips item. Popping up builds
 * such a menu, ties its opening and closing to the builder, and shows it without blocking.
 */
#include "VKLContextMenuMaker.h"

#include "SpaceView/VKLContextMenuBuilder.h"
#include "UI/Services/VKLEditTagColorsMenuItem.h"
#include "UI/Services/VKLEditTagMenuItem.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QIcon>
#include <QMenu>

namespace {

using Kind = VKLMenuItemDescription::Kind;

// A name that starts with a slash is read as a file path, anything else as a theme icon name; an
// empty name gives a null icon.
QIcon iconNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    return name.startsWith(QLatin1Char('/')) ? QIcon(name) : QIcon::fromTheme(name);
}

void addCommand(QMenu& menu, const VKLMenuItemDescription& item)
{
    QAction* action = menu.addAction(iconNamed(item.iconName), item.title);
    action->setData(item.tag);
    // A checked entry is made checkable even if the description doesn't ask for it, since Qt
    // ignores setChecked on an action that isn't checkable.
    if (item.checked || item.checkable) {
        action->setCheckable(true);
        action->setChecked(item.checked);
    }
    // This comes after the check mark is set, so an entry without a handler is greyed out but
    // still shows its mark.
    if (!item.triggered) {
        action->setEnabled(false);
        return;
    }
    // The lambda holds a copy of the handler, so the description may go away while the menu is
    // open.
    QObject::connect(action, &QAction::triggered, &menu, [handler = item.triggered] { handler(); });
}

// The colour row and the tips item below it, which shows the row's hints.
void addTagItems(QMenu& menu, const VKLMenuItemDescription& row, const VKLMenuItemDescription* tips)
{
    // Made before the colour row, whose constructor takes it; without a tips entry its title
    // starts out empty.
    auto* tipsItem = new VKLEditTagMenuItem(tips ? tips->title : QString(), &menu);
    menu.addAction(new VKLEditTagColorsMenuItem(row.urls, tipsItem, &menu));
    menu.addAction(tipsItem);
    if (tips && tips->triggered) {
        QObject::connect(tipsItem, &QAction::triggered, &menu,
                         [handler = tips->triggered] { handler(); });
    }
}

} // namespace

QMenu* VKLContextMenuMaker::makeMenu(const VKLMenuDescription& description, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    fill(*menu, description);
    return menu;
}

void VKLContextMenuMaker::fill(QMenu& menu, const VKLMenuDescription& description)
{
    const auto& items = description.items;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const VKLMenuItemDescription& item = items[index];
        switch (item.kind) {
        case Kind::command:
            addCommand(menu, item);
            break;
        case Kind::separator:
            menu.addSeparator();
            break;
        case Kind::submenu: {
            QMenu* submenu = menu.addMenu(iconNamed(item.iconName), item.title);
            // A submenu entry without a description still appears, with nothing in it.
            if (item.submenu)
                fill(*submenu, *item.submenu);
            break;
        }
        case Kind::tagColors: {
            const bool tipsFollow =
                index + 1 < items.size() && items[index + 1].kind == Kind::tagTips;
            addTagItems(menu, item, tipsFollow ? &items[index + 1] : nullptr);
            // Skips the tips entry just used: with the row at 2 and tips at 3, index becomes 3
            // here and the loop goes on at 4.
            index += tipsFollow ? 1 : 0;
            break;
        }
        // Reached only when no colour row comes directly before it, and then shown as an ordinary
        // command.
        case Kind::tagTips:
            addCommand(menu, item);
            break;
        }
    }
}

QMenu* VKLContextMenuMaker::popup(VKLContextMenuBuilder& builder,
                                  const VKLMenuDescription& description,
                                  const QPoint& globalPosition, QWidget* parent,
                                  Qt::Alignment corner)
{
    QMenu* menu = makeMenu(description, parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Connected before popup(), which emits aboutToShow during the call. The builder is captured
    // by reference and so must outlive the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&builder] { builder.menuWillOpen(); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [&builder] { builder.menuDidClose(); });
    // The menu has not been shown yet, so its width comes from the size hint: for a right corner
    // at x 500 and a hint of 180, the left edge goes to 320.
    const int shift = corner.testFlag(Qt::AlignRight) ? menu->sizeHint().width() : 0;
    menu->popup(globalPosition - QPoint(shift, 0));
    return menu;
}
