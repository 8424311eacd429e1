/*
 * Table tests for two lookups the search results rely on: the list of context menu items built
 * from facts about the selection, and the command a key press stands for. Menu items are flattened
 * to plain strings first, so that a whole menu, separators and submenus included, is compared in
 * one step. One more check covers the address made for a folder bookmark.
 */
#include "Tools/VKLSearchMenu.h"

#include "Support/TarnixTest.h"
#include "Tools/VKLSearchKeys.h"

using tarnix::test::TarnixTest;

namespace {

class VKLSearchMenuTest : public TarnixTest {};

// Commands give their title; the other kinds carry no title worth comparing, so a fixed marker
// stands in, which keeps their position in the list under test. The switch has no default: a kind
// without a case would add nothing and the list would come out one short.
QStringList titles(const QList<VKLSearchMenuItem>& items)
{
    using Kind = VKLSearchMenuItem::Kind;
    QStringList result;
    for (const VKLSearchMenuItem& item : items) {
        switch (item.kind) {
        case Kind::command:
            result.append(item.title);
            break;
        case Kind::separator:
            result.append(QStringLiteral("-"));
            break;
        case Kind::openWith:
            result.append(QStringLiteral("[Open With]"));
            break;
        case Kind::share:
            result.append(QStringLiteral("[Share]"));
            break;
        case Kind::services:
            result.append(QStringLiteral("[Services]"));
            break;
        }
    }
    return result;
}

} // namespace

// Each row differs from its neighbours in few facts. Five selected items lose "Show in Enclosing
// Folder" while four keep it, so the limit lies between them. A set third flag brings the bookmark
// entry, which reads "Add Bookmark" in the last row and "Remove Bookmark" in the row before it.
TEST_F(VKLSearchMenuTest, ItemsFollowTheSelectionAndTheSettings)
{
    const QStringList four = {"/a", "/b", "/c", "/d"};
    const struct {
        VKLSearchMenuFacts facts;
        QStringList expected;
    } cases[] = {
        {{{"/a"}, true, false, false, false},
         {"Open", "Show in Enclosing Folder", "[Open With]", "-", "Open in Terminal", "-",
          "Move to Trash", "-", "Properties", "Preview", "[Share]", "Show in File Manager", "-", "Cut",
          "Copy", "Copy Path", "-", "[Services]"}},
        {{four + QStringList{"/e"}, false, false, false, false},
         {"Open", "[Open With]", "-", "Move to Trash", "-", "Properties", "Preview", "[Share]",
          "Show in File Manager", "-", "Cut", "Copy", "Copy Path", "-", "[Services]"}},
        {{four, false, false, false, false},
         {"Open", "Show in Enclosing Folder", "[Open With]", "-", "Move to Trash", "-", "Properties",
          "Preview", "[Share]", "Show in File Manager", "-", "Cut", "Copy", "Copy Path", "-",
          "[Services]"}},
        {{{"/f"}, false, true, true, true},
         {"Open",
          "Show in Enclosing Folder",
          "[Open With]",
          "-",
          "Open in Editor",
          "-",
          "Move to Trash",
          "-",
          "Properties",
          "Preview",
          "[Share]",
          "Show in File Manager",
          "-",
          "Cut",
          "Copy",
          "Copy Path",
          "-",
          "Remove Bookmark",
          "-",
          "[Services]"}},
        {{{"/f"}, false, false, true, false},
         {"Open", "Show in Enclosing Folder", "[Open With]", "-", "Move to Trash", "-", "Properties",
          "Preview", "[Share]", "Show in File Manager", "-", "Cut", "Copy", "Copy Path", "-",
          "Add Bookmark", "-", "[Services]"}},
    };
    for (const auto& c : cases) {
        QStringList got = titles(searchMenuItems(c.facts));
        // The titles come from the action table; compare their words only.
        for (QString& title : got)
            title.remove(QChar(0x2026));
        // The joined selection tells the rows apart in a failure message, except for the two that
        // both select "/f".
        EXPECT_EQ(got, c.expected) << qPrintable(c.facts.selected.join(','));
    }
    // The space becomes %20 and a closing slash is added, as the address is that of a folder.
    EXPECT_EQ(folderBookmark("/tmp/a b"), "file:///tmp/a%20b/");
}

// Modifiers count as much as the key: Down opens only with Control, W closes only with Control,
// and Control with Up does nothing. Enter is tried with the keypad modifier, which Qt sets for
// keys of the number pad, so a strict test for no modifier would miss it.
TEST_F(VKLSearchMenuTest, KeysOfTheResults)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        VKLSearchKeyCommand command;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, VKLSearchKeyCommand::quickLook},
        {Qt::Key_Return, Qt::NoModifier, VKLSearchKeyCommand::open},
        {Qt::Key_Enter, Qt::KeypadModifier, VKLSearchKeyCommand::open},
        {Qt::Key_O, Qt::ControlModifier, VKLSearchKeyCommand::open},
        {Qt::Key_Down, Qt::ControlModifier, VKLSearchKeyCommand::open},
        {Qt::Key_Up, Qt::ControlModifier, VKLSearchKeyCommand::none},
        {Qt::Key_Down, Qt::NoModifier, VKLSearchKeyCommand::none},
        {Qt::Key_Escape, Qt::NoModifier, VKLSearchKeyCommand::close},
        {Qt::Key_W, Qt::ControlModifier, VKLSearchKeyCommand::close},
        {Qt::Key_W, Qt::NoModifier, VKLSearchKeyCommand::none},
        {Qt::Key_F, Qt::ControlModifier, VKLSearchKeyCommand::focusField},
        {Qt::Key_R, Qt::ControlModifier, VKLSearchKeyCommand::search},
        {Qt::Key_C, Qt::ControlModifier, VKLSearchKeyCommand::copy},
        {Qt::Key_X, Qt::ControlModifier, VKLSearchKeyCommand::cut},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchKeyCommand(c.key, c.modifiers), c.command) << c.key;
}
