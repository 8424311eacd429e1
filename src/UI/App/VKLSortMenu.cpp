/*
 * Builds its items afresh from the active pane's root folder each time the menu is about to show.
 * A column pick is sent to the pane as an action, while a direction pick calls changeSort on its
 * content view. Both ask m_activePane again when picked, so they act on the pane active then.
 */
#include "VKLSortMenu.h"

#include "App/VKLAppMenus.h"
#include "App/VKLHotkeyManager.h"
#include "SpaceView/VKLContextMenuBuilder.h"
#include "SpaceView/VKLSpaceActionDispatcher.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QActionGroup>

namespace {

using enum VKLActionType;

// The context menu's order; the date last opened is not kept here.
constexpr VKLActionType sortActions[] = {SortByName,         SortByKind,       SortBySize,
                                         SortByDateModified, SortByDateAdded,  SortByDateCreated,
                                         SortByTags,         SortByDimensions, SortByDuration};

} // namespace

VKLSortMenu::VKLSortMenu(std::function<VKLSpaceSquareView*()> activePane, QWidget* parent)
    : QMenu(tr("Sort &By"), parent)
    , m_activePane(std::move(activePane))
{
    setObjectName(QStringLiteral("sortMenu"));
    connect(this, &QMenu::aboutToShow, this, &VKLSortMenu::fill);
}

void VKLSortMenu::fill()
{
    // clear() deletes the menu's own actions but not the action groups, which are children of the
    // menu: left alone, two more would gather at each opening.
    clear();
    qDeleteAll(findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    VKLSpaceSquareView* pane = m_activePane();
    // Without a pane, a content view or a root, the items are still listed, but unmarked and
    // disabled.
    const VKLSpaceView* content = pane ? pane->contentView() : nullptr;
    const VKLFileEntryPtr root = content ? content->root() : nullptr;
    auto* columns = new QActionGroup(this);
    for (const VKLActionType action : sortActions) {
        // Read below without a test, so each action in sortActions must be one that sortOfAction
        // gives a column for.
        const auto sort = sortOfAction(action);
        // The key is only shown ("\t"): the hotkeys already act on it wherever the focus is.
        QString title = sortColumnTitle(sort->first);
        if (const QString key =
                VKLAppMenus::shortcutText(VKLHotkeyManager::shared().hotkey(action));
            !key.isEmpty())
            title += QLatin1Char('\t') + key;
        QAction* item = addAction(title);
        item->setCheckable(true);
        item->setChecked(root && root->sortColumn == sort->first);
        item->setEnabled(root != nullptr);
        columns->addAction(item);
        connect(item, &QAction::triggered, this, [this, action] {
            if (VKLSpaceSquareView* active = m_activePane())
                active->performOnContent(action);
        });
    }
    addSeparator();
    // A second group, as a group keeps at most one item checked: a column and a direction can then
    // be marked side by side.
    auto* directions = new QActionGroup(this);
    for (const bool ascending : {true, false}) {
        QAction* item = addAction(ascending ? tr("&Ascending") : tr("&Descending"));
        item->setCheckable(true);
        item->setChecked(root && root->sortAscend == ascending);
        item->setEnabled(root != nullptr);
        directions->addAction(item);
        connect(item, &QAction::triggered, this, [this, ascending] { sortAscending(ascending); });
    }
}

void VKLSortMenu::sortAscending(bool ascending)
{
    VKLSpaceSquareView* pane = m_activePane();
    VKLSpaceView* content = pane ? pane->contentView() : nullptr;
    const VKLFileEntryPtr root = content ? content->root() : nullptr;
    // The column and the folders-on-top setting are passed back as they are, so only the direction
    // changes: size descending becomes size ascending.
    if (root)
        content->changeSort(root->sortColumn, ascending, root->sortFoldersOnTop);
}
