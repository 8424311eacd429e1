/*
 * Checks that a menu description becomes a working Qt menu. One test describes a menu by hand,
 * compares the resulting actions by position, then triggers some to see their handlers run. The
 * other starts from a file in a folder, lets the builder describe the menu for a click on it, and
 * pops that menu up over a shown window.
 */
#include "UI/Vocabulary/VKLContextMenuMaker.h"

#include "SpaceView/SpaceViewFakes.h"
#include "SpaceView/VKLContextMenuBuilder.h"
#include "SpaceView/VKLSpaceActionDispatcher.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Services/VKLEditTagColorsMenuItem.h"
#include "UI/Services/VKLEditTagMenuItem.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QMenu>

namespace {

using namespace tarnix::test;
using Kind = VKLMenuItemDescription::Kind;

class VKLContextMenuMakerTest : public TarnixTest {};

TEST_F(VKLContextMenuMakerTest, MakesTheDescribedItemsAndRunsTheirHandlers)
{
    // The handlers capture this list by reference, so it has to outlive every trigger below.
    QStringList clicked;
    VKLMenuDescription description;
    description.addCommand("Open", [&] { clicked << "Open"; }).action = VKLActionType::Open;
    // With no handler the item is still made, but disabled.
    description.addCommand("<None>", nullptr);
    description.addSeparator();
    VKLMenuDescription& sortBy = description.addSubmenu("Sort By");
    sortBy.addCommand("Name", [&] { clicked << "Name"; }).checked = true;
    sortBy.addCommand("Size", [&] { clicked << "Size"; });
    VKLMenuItemDescription row;
    row.kind = Kind::tagColors;
    row.urls = {QUrl::fromLocalFile(path("a.txt"))};
    description.items.push_back(row);
    VKLMenuItemDescription tips;
    tips.kind = Kind::tagTips;
    tips.title = "Tags...";
    tips.triggered = [&] { clicked << "Tags..."; };
    description.items.push_back(tips);

    QWidget parent;
    QMenu* menu = VKLContextMenuMaker::makeMenu(description, &parent);
    const QList<QAction*> actions = menu->actions();
    // Four top-level entries plus the two pushed rows make six; the two "Sort By" items count in
    // their submenu. The indexing below depends on this size, hence the assert.
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Open"));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isSeparator());
    ASSERT_TRUE(actions[3]->menu());
    EXPECT_TRUE(qobject_cast<VKLEditTagColorsMenuItem*>(actions[4]));
    auto* tipsItem = qobject_cast<VKLEditTagMenuItem*>(actions[5]);
    ASSERT_TRUE(tipsItem);

    const QList<QAction*> sortItems = actions[3]->menu()->actions();
    ASSERT_EQ(sortItems.size(), 2);
    EXPECT_TRUE(sortItems[0]->isChecked());
    EXPECT_FALSE(sortItems[1]->isChecked());

    // "Name" is left untriggered, so its absence from the list shows that each action runs only
    // its own handler.
    actions[0]->trigger();
    sortItems[1]->trigger();
    tipsItem->trigger();
    EXPECT_EQ(clicked, (QStringList{"Open", "Size", "Tags..."}));
}

// A look at the real thing: the context menu of a text file, under Xvfb with
// TARNIX_TEST_SCREENSHOTS set.
TEST_F(VKLContextMenuMakerTest, TheContextMenuOfAFile)
{
    writeFile(path("shown/notes.txt"), "n");
    RecordingContent content;
    content.setRoot(VKLFileEntry::make(path("shown"), nullptr, true, false, true), false);
    RecordingCommands commands;
    FakeCatalog catalog;
    catalog.openers = {catalogApp("Text Editor", "editor.desktop")};
    VKLSpaceActionDispatcher dispatcher(content, commands);
    VKLContextMenuBuilder builder(content, dispatcher, commands, catalog);
    const auto description = builder.menuForClick(content.root()->childNamed("notes.txt"));
    // The description is dereferenced below, so an empty result has to stop the test here.
    ASSERT_TRUE(description);

    QWidget window;
    window.resize(200, 100);
    window.show();
    // The call has to return with the menu still open, because the visibility check and the
    // screenshot come after it.
    QMenu* menu = VKLContextMenuMaker::popup(builder, *description, QPoint(40, 40), &window);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(content.canTriggerEditname);
    // Widens the captured area by 4 pixels on each side, so a 200x100 menu gives 208x108.
    saveScreenshot(menu->geometry().adjusted(-4, -4, 4, 4), "context-menu");
    menu->close();
}

} // namespace
