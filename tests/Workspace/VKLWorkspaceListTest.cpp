/*
 * Checks the workspace list from its row facts up to the model that a view reads. Row building
 * turns a name and facts about the host into a dot, buttons and a shortcut; the model takes such
 * rows and must turn a refresh into small insert, remove and change signals. Beside that path
 * stand the context menu, the chooser's keys and sizes, and the check of a typed new name. The
 * rules get their knowledge of open or existing workspaces through callbacks, so the tests supply
 * made-up names.
 */
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Support/TarnixTest.h"
#include "Workspace/VKLWorkspaceChooserRules.h"
#include "Workspace/VKLWorkspaceListMenu.h"
#include "Workspace/VKLWorkspaceListModel.h"
#include "Workspace/VKLWorkspaceListRows.h"
#include "Workspace/VKLWorkspaceRenameCheck.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

namespace Key = platform::KeyCode;
namespace Flag = platform::ModifierFlag;
namespace Rules = VKLWorkspaceChooserRules;
using Dot = VKLWorkspaceRow::Dot;
using Kind = Rules::KeyCommand::Kind;

platform::KeyEvent key(quint16 code, quint64 flags = 0)
{
    platform::KeyEvent event;
    event.keyCode = code;
    event.modifierFlags = flags;
    return event;
}

// Builds facts in which every workspace but "Closed" is open and "Here" alone has a shortcut. The
// host's name is separate from the host window, so a window without a name can be described as
// well.
VKLWorkspaceRowFacts facts(bool hostWindow, std::optional<QString> hostName)
{
    VKLWorkspaceRowFacts facts;
    facts.hasHostWindow = hostWindow;
    facts.hostName = std::move(hostName);
    facts.isOpen = [](const QString& name) { return name != "Closed"; };
    facts.shortcutText = [](const QString& name) {
        return name == "Here" ? QStringLiteral("⌃1") : QString();
    };
    return facts;
}

TEST(VKLWorkspaceListRows, DotButtonsAndShortcutByHost)
{
    // The new-window button is missing just on the window's own row. The new-tab button also needs
    // a host window, since without one there is nothing to put a tab in.
    const struct {
        const char* name;
        bool hostWindow;
        std::optional<QString> hostName;
        Dot dot;
        bool newWindow;
        bool newTab;
        const char* shortcut;
    } cases[] = {
        // The window's own workspace: green, only the remove button.
        {"Here", true, "Here", Dot::current, false, false, "⌃1"},
        {"Other", true, "Here", Dot::open, true, true, ""},
        {"Closed", true, "Here", Dot::none, true, true, ""},
        // A host window without a name marks no row as its own.
        {"Here", true, std::nullopt, Dot::open, true, true, "⌃1"},
        // The status item's list: every open dot yellow, never a new-tab button.
        {"Here", false, std::nullopt, Dot::open, true, false, "⌃1"},
        {"Closed", false, std::nullopt, Dot::none, true, false, ""},
    };
    for (const auto& c : cases) {
        const VKLWorkspaceRow row =
            VKLWorkspaceListRows::make(c.name, facts(c.hostWindow, c.hostName));
        // Several rows share a name, so a failure message also says which kind of host was used.
        const std::string label = std::string(c.name) + (c.hostWindow ? " window" : " status");
        EXPECT_EQ(row.dot, c.dot) << label;
        EXPECT_EQ(row.showsNewWindowButton, c.newWindow) << label;
        EXPECT_EQ(row.showsNewTabButton, c.newTab) << label;
        EXPECT_EQ(row.shortcut, QString::fromUtf8(c.shortcut)) << label;
    }
}

// Separators become "-", so one list comparison checks both the titles and where the groups are
// divided.
QStringList titles(const VKLMenuDescription& menu)
{
    QStringList list;
    for (const auto& item : menu.items)
        list << (item.isSeparator() ? QStringLiteral("-") : item.title);
    return list;
}

TEST(VKLWorkspaceListMenu, ItemsBySelectionAndHost)
{
    // Rename appears for exactly one selected workspace. With none selected just New remains,
    // still behind its separator. The flag decides whether showing is split into a tab and a
    // window item or is a single Show.
    const struct {
        int selected;
        bool multiTypeShow;
        QStringList titles;
    } cases[] = {
        {0, true, {"-", "New"}},
        {1, true, {"Show in Tab", "Show in Window", "-", "Rename", "New", "Delete"}},
        {3, true, {"Show in Tab", "Show in Window", "-", "New", "Delete"}},
        {1, false, {"Show", "-", "Rename", "New", "Delete"}},
        {2, false, {"Show", "-", "New", "Delete"}},
    };
    for (const auto& c : cases) {
        const VKLMenuDescription menu =
            VKLWorkspaceListMenu::describe(c.selected, c.multiTypeShow, {});
        EXPECT_EQ(titles(menu), c.titles) << c.selected << " " << c.multiTypeShow;
    }

    // Each item carries its command's tag and reports it.
    QList<int> chosen;
    // The callback gets the tag, not the position: Show, Rename, New and Delete stand in this
    // order but report 1, 4, 3 and 5. The list is captured by reference and so has to outlive the
    // menu's use.
    const VKLMenuDescription menu =
        VKLWorkspaceListMenu::describe(1, false, [&](int tag) { chosen << tag; });
    for (const auto& item : menu.items) {
        if (!item.isSeparator())
            item.triggered();
    }
    EXPECT_EQ(chosen, (QList<int>{1, 4, 3, 5}));
    // The single Show item is the window variant under a shorter title.
    EXPECT_EQ(menu.item("Show")->tag, int(VKLWorkspaceListMenu::showInWindow));
}

TEST(VKLWorkspaceChooserRules, KeysTakeOnlyCommandIntoAccount)
{
    // Shift, Option and Control neither enable nor block a key. Escape closes with or without
    // Command, W and the digits need it, and Return and the arrow are left alone. Digit 1 opens
    // row 0, and digit 0 opens the tenth row, 9.
    const struct {
        quint16 code;
        quint64 flags;
        Rules::KeyCommand expected;
    } cases[] = {
        {Key::Escape, 0, {Kind::close}},
        {Key::Escape, Flag::Command | Flag::Shift, {Kind::close}},
        {Key::W, Flag::Command, {Kind::close}},
        {Key::W, 0, {}},
        {Key::Digit1, Flag::Command, {Kind::open, 0}},
        {Key::Digit0, Flag::Command, {Kind::open, 9}},
        {Key::Digit1, 0, {}}, // a digit without Command
        {Key::Digit1, Flag::Option | Flag::Control, {}},
        {Key::Digit1, Flag::Command | Flag::Shift | Flag::Option, {Kind::open, 0}},
        {Key::Return, Flag::Command, {}},
        {Key::Return, 0, {}},
        {Key::DownArrow, 0, {}},
        {Key::A, Flag::Command, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::keyCommand(key(c.code, c.flags)), c.expected) << c.code << " " << c.flags;

    // The digit keys as a US keyboard has them (5 and 4, 7 and 6 swap places; = and - lie
    // among them).
    const int rows[] = {0, 1, 2, 3, 5, 4, -1, 8, 6, -1, 7, 9};
    // The table is indexed by code - 18, with -1 for a key that is no digit. Code 22 reads rows[4]
    // = 5, the sixth row, so treating the codes as a plain ascending run would open the wrong
    // workspace.
    for (quint16 code = 18; code <= 29; ++code) {
        const auto command = Rules::keyCommand(key(code, Flag::Command));
        const int expected = rows[code - 18];
        EXPECT_EQ(command.kind, expected < 0 ? Kind::none : Kind::open) << code;
        // Without an open command there is no row to compare.
        if (expected >= 0) {
            EXPECT_EQ(command.row, expected) << code;
        }
    }
}

TEST(VKLWorkspaceChooserRules, HeightAndShortcutTexts)
{
    // The height is 20 plus 24 for each row, so 3 rows give 20 + 72 = 92. It stops growing at ten
    // rows: 12 rows give the same 260 as 10.
    EXPECT_EQ(Rules::listHeight(0), 20);
    EXPECT_EQ(Rules::listHeight(3), 92);
    EXPECT_EQ(Rules::listHeight(10), 260);
    EXPECT_EQ(Rules::listHeight(12), 260);
    EXPECT_EQ(Rules::shortcutText(0), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(Rules::shortcutText(8), QStringLiteral("Ctrl+9"));
    // The tenth row takes the key 0. Rows outside 0 to 9 have no key and get an empty text,
    // negative ones included.
    EXPECT_EQ(Rules::shortcutText(9), QStringLiteral("Ctrl+0"));
    EXPECT_EQ(Rules::shortcutText(10), QString());
    EXPECT_EQ(Rules::shortcutText(-1), QString());
}

TEST(VKLWorkspaceRenameCheck, OutcomesAndMessages)
{
    using Outcome = VKLWorkspaceRenameCheck::Outcome;
    // Stands in for the lookup of existing workspaces; "Taken" is the one name in use.
    const auto exists = [](const QString& name) { return name == "Taken"; };
    // White space at both ends is cut before the name is judged: "  Work \n" counts as unchanged,
    // blanks alone count as empty, and " Taken " still collides. A leading dot is accepted.
    const struct {
        const char* typed;
        Outcome outcome;
        const char* result; // the new name, or the message
    } cases[] = {
        {"Work", Outcome::unchanged, "Work"},
        {"  Work \n", Outcome::unchanged, "Work"},
        {"", Outcome::refused, "Workspace name can’t be empty!"},
        {" \t\n ", Outcome::refused, "Workspace name can’t be empty!"},
        {"Taken", Outcome::refused, "Workspace name already exists!"},
        {" Taken ", Outcome::refused, "Workspace name already exists!"},
        {" Job\n", Outcome::rename, "Job"},
        {".hidden", Outcome::rename, ".hidden"},
    };
    for (const auto& c : cases) {
        const auto check =
            VKLWorkspaceRenameCheck::check("Work", QString::fromUtf8(c.typed), exists);
        EXPECT_EQ(check.outcome, c.outcome) << c.typed;
        // The result column serves two fields: the message when the name is refused, otherwise the
        // new name, which is filled in for an unchanged name too.
        EXPECT_EQ(check.outcome == Outcome::refused ? check.message : check.newName,
                  QString::fromUtf8(c.result))
            << c.typed;
    }
}

// Leaves the facts at their defaults, so the rows of the model test differ by name.
std::vector<VKLWorkspaceRow> rowsOf(const QStringList& names)
{
    return VKLWorkspaceListRows::make(names, {});
}

TEST(VKLWorkspaceListModel, RefreshesAreRangedSoKeptRowsKeepTheirIndexes)
{
    VKLWorkspaceListModel model;
    // The tester is attached before the first rows arrive, so it follows each change the model
    // announces; in Fatal mode an inconsistent signal ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf({"A", "C", "E"}));
    // Persistent indexes are moved along by ranged inserts and removals, while a reset would
    // invalidate them. They show whether a view's selection could survive a refresh.
    const QPersistentModelIndex c = model.index(1);
    const QPersistentModelIndex e = model.index(2);
    // The spies start after the first fill, so they count just the refreshes below.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // A goes, B comes in before C, and D between C and E: one removal and two insertions. C ends
    // at row 1 again, and E moves from 2 to 3.
    model.setRows(rowsOf({"B", "C", "D", "E"}));
    EXPECT_EQ(model.names(), (QStringList{"B", "C", "D", "E"}));
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 2);
    EXPECT_EQ(c.row(), 1);
    EXPECT_EQ(e.row(), 3);
    // The chooser's shortcut follows the row's place.
    EXPECT_EQ(model.index(3).data(VKLWorkspaceListModel::ChooserShortcutRole).toString(),
              QStringLiteral("Ctrl+4"));

    // A changed row is reported as a change of that row.
    auto rows = rowsOf({"B", "C", "D", "E"});
    // The names stay the same and one dot differs, so the model has to compare the rows' contents,
    // not just their names.
    rows[2].dot = Dot::open;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setRows(rows);
    // Asserted, not just expected, because the next line reads the first recorded signal, which an
    // empty spy does not have. Its first argument is the top left index of the change.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.front().front().toModelIndex().row(), 2);
    EXPECT_EQ(model.index(2).data(VKLWorkspaceListModel::DotRole).toInt(), int(Dot::open));

    // Emptying the list also has to go through removals; the reset spy still stands at 0
    // afterwards.
    model.setRows({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(resets.size(), 0);
}

} // namespace
