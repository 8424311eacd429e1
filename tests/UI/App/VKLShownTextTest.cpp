// What the user reads names the Linux desktop's things, never the other system's: no Finder,
// Quick Look, AirDrop, Dock or iTerm, and shortcuts as the menus write them ("Ctrl+Shift+N"),
// never with ⌘ ⌥ ⌃ ⇧. Stored hotkeys keep their glyphs; only the shown text is checked here.
#include "App/VKLAppMenus.h"
#include "App/VKLHotkeyManager.h"
#include "App/VKLHotkeySettingsModel.h"
#include "App/VKLShellSettings.h"
#include "Support/TarnixTest.h"
#include "UI/App/VKLAppMenuBar.h"
#include "UI/Preferences/VKLOpenModeSettingsView.h"
#include "Vocabulary/VKLActionType.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLWorkspaceChooserRules.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

using enum VKLActionType;
namespace ids = VKLToolbarIdentifiers;

// Holds the word check and the menu walk. Texts are judged in foreignWords alone, so a name added
// to its list is looked for in menus, toolbar labels and the hotkeys page at once.
class VKLShownTextTest : public tarnix::test::TarnixTest {
protected:
    // The other system's names and key glyphs found in a shown text.
    static QStringList foreignWords(const QString& text)
    {
        // Matching is by substring and minds case: "Docked" would be reported as Dock, while
        // "dock" would pass.
        static const QStringList words = {"Finder", "Quick Look", "AirDrop", "Dock", "iTerm",
                                          "MacVim", "⌘",          "⌥",       "⌃",    "⇧"};
        QStringList found;
        for (const QString& word : words) {
            if (text.contains(word))
                found << word;
        }
        return found;
    }

    // The where text only labels the failure. The check is an EXPECT, so one bad text does not
    // stop the loops that call this, and a single run lists every offender they meet.
    void expectLinuxWords(const QString& where, const QString& text)
    {
        EXPECT_TRUE(foreignWords(text).isEmpty())
            << where.toStdString() << ": \"" << text.toStdString() << "\"";
    }

    // Calls itself for each submenu and adds the menu's own title to where, so a failure names the
    // path to the entry, as "menu bar › " followed by the title. An action without a menu ends its
    // branch.
    void walk(const QString& where, const QList<QAction*>& actions)
    {
        for (QAction* action : actions) {
            expectLinuxWords(where, action->text());
            expectLinuxWords(where, action->toolTip());
            // NativeText is the spelling Qt shows to users on the running platform, whereas
            // PortableText would read the same everywhere and could hide a glyph.
            expectLinuxWords(where, action->shortcut().toString(QKeySequence::NativeText));
            if (QMenu* menu = action->menu())
                walk(where + " › " + action->text(), menu->actions());
        }
    }
};

TEST_F(VKLShownTextTest, EveryActionTitleAndShortcutReadsAsOnLinux)
{
    const VKLHotkeyManager& hotkeys = VKLHotkeyManager::shared();
    for (VKLActionType action : VKLAction::allActions()) {
        if (action == AirDrop)
            continue; // offered nowhere, see below
        const QString where = VKLAction::identifier(action);
        // An action without a title is checked as an empty string, which contains none of the
        // words and so passes.
        expectLinuxWords(where, VKLAction::title(action).value_or(QString()));
        expectLinuxWords(where, VKLAppMenus::shortcutText(hotkeys.hotkey(action)));
    }
    // Exact texts for a few actions, because the word check above accepts any wording that avoids
    // the listed names. The empty shortcut is an expectation too: shortcutText has to give an
    // empty string for that action.
    const struct {
        VKLActionType action;
        const char* title;
        const char* shortcut;
    } renamed[] = {
        {ShowInFinder, "Show in File Manager", ""}, {GetInfo, "Properties", "Ctrl+I"},
        {QuickLook, "Preview", "Ctrl+Y"},           {NewFolder, "New Folder", "Ctrl+Shift+N"},
        {Remove, "Delete Directly", "Shift+Del"},
    };
    for (const auto& r : renamed) {
        // The optional equals a plain string only when it holds a value, so a missing title fails
        // here instead of passing as it does in the loop above.
        EXPECT_EQ(VKLAction::title(r.action), QString::fromUtf8(r.title));
        EXPECT_EQ(VKLAppMenus::shortcutText(hotkeys.hotkey(r.action)),
                  QString::fromUtf8(r.shortcut));
    }
}

TEST_F(VKLShownTextTest, MenusToolbarAndHotkeysPageReadAsOnLinux)
{
    VKLAppMenuBar menus;
    QMenuBar bar;
    menus.fill(bar);
    walk("menu bar", bar.actions());

    for (const QString& identifier : ids::allowed()) {
        expectLinuxWords(identifier, ids::label(identifier));
        expectLinuxWords(identifier, ids::toolTip(identifier));
    }

    VKLHotkeySettingsModel page;
    page.reload({"Work"});
    // The model is a tree of two levels: rowCount() without a parent counts the groups, and
    // rowCount(parent) the rows inside one. Every column is checked, and column 0 of the row
    // labels a failure in the others.
    for (int group = 0; group < page.rowCount(); ++group) {
        const QModelIndex parent = page.index(group, 0);
        expectLinuxWords("hotkeys group", parent.data().toString());
        for (int row = 0; row < page.rowCount(parent); ++row) {
            for (int column = 0; column < page.columnCount(parent); ++column)
                expectLinuxWords("hotkeys row " + page.index(row, 0, parent).data().toString(),
                                 page.index(row, column, parent).data().toString());
        }
    }

    // Positions count from 0 and keys from 1, so position 0 gives Ctrl+1; the tenth, position 9,
    // goes round to the 0 key.
    EXPECT_EQ(VKLWorkspaceChooserRules::shortcutText(0), "Ctrl+1");
    EXPECT_EQ(VKLWorkspaceChooserRules::shortcutText(9), "Ctrl+0");
}

// Without a feedback channel nothing leads to the empty feedback window: no Help menu, no
// "Help…" on the Open Mode page. A channel set brings both.
TEST_F(VKLShownTextTest, FeedbackIsOfferedOnlyWithAChannel)
{
    // Fills a new menu bar on each call, so the answer follows the setting as it stands at that
    // moment. A Help menu that is absent and one that is present but invisible both count as not
    // shown.
    const auto helpShown = [] {
        VKLAppMenuBar menus;
        QMenuBar bar;
        menus.fill(bar);
        for (QAction* menu : bar.actions()) {
            if (menu->text() == "&Help")
                return menu->isVisible();
        }
        return false;
    };
    VKLOpenModeSettingsView page;
    page.reload();
    EXPECT_FALSE(helpShown());
    // The test does not show the page, so isVisible would be false whatever the setting. isHidden
    // tells whether the button itself was hidden.
    EXPECT_TRUE(page.helpButton->isHidden());
    VKLShellSettings::feedbackChannelLink().set("https://chat.example/tarnix");
    // The page outlives the change of setting, so it is reloaded before its button is looked at
    // again; helpShown needs no such step.
    page.reload();
    EXPECT_TRUE(helpShown());
    EXPECT_FALSE(page.helpButton->isHidden());
}

// There is no AirDrop here: nothing offers it, though a stored identifier still reads.
TEST_F(VKLShownTextTest, AirDropIsOfferedNowhere)
{
    EXPECT_FALSE(ids::allowed().contains(ids::shareAirDrop()));
    EXPECT_FALSE(ids::defaults().contains(ids::shareAirDrop()));
    const auto& menu = VKLAction::contextMenuAllActions();
    EXPECT_EQ(std::find(menu.begin(), menu.end(), AirDrop), menu.end());
    VKLHotkeySettingsModel page;
    page.reload({});
    for (int group = 0; group < page.rowCount(); ++group) {
        const QModelIndex parent = page.index(group, 0);
        for (int row = 0; row < page.rowCount(parent); ++row)
            EXPECT_NE(page.index(row, 0, parent).data().toString(), "AirDrop");
    }
    EXPECT_EQ(VKLAction::fromIdentifier("com.tessalwick.tarnix.share_airdrop"), AirDrop);
}

} // namespace
