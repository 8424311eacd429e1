/*
 * Checks the rules behind the workspace toolbar: which items it starts with, their texts, and how
 * a pane's condition decides what is enabled. The tests feed plain values to the identifier
 * functions and to VKLToolbarSync, with FakePane standing in for a real pane, so no window is
 * built. The default set and the terminal and editor items depend on two settings in VKLConf, so
 * tests that look at these write both settings before asking. Results are compared through
 * identifiers, not through widgets.
 */
#include "Core/VKLConf.h"
#include "Model/VKLFileEntry.h"
#include "Support/TarnixTest.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLToolbarPane.h"
#include "Workspace/VKLToolbarSync.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace ids = VKLToolbarIdentifiers;
using tarnix::test::TarnixTest;

// Strips the common prefix so that expected sets can be written as short words. QString::remove
// edits in place, hence the copy made of each identifier.
QStringList names(const QStringList& identifiers)
{
    QStringList short_;
    for (const QString& identifier : identifiers)
        short_ << QString(identifier).remove(QStringLiteral("com.tessalwick.tarnix."));
    return short_;
}

class VKLToolbarTest : public TarnixTest {};

TEST_F(VKLToolbarTest, DefaultSetsFollowTheTerminalAndEditorSettings)
{
    const QString head = "toolbar.space sidebar viewtypes actions share edit_tag "
                         "toolbar.space";
    const QString tail = "quick_launcher toolbar.space task_status toolbar.space search "
                         "toolbar.flexible_space workspace_name layouts";
    const struct {
        QString terminal;
        QString editor;
        QString middle;
    } cases[] = {
        {"", "", ""},
        {"/usr/bin/xterm", "", "open_in_terminal"},
        {"", "/usr/bin/gedit", "open_in_editor"},
        {"/usr/bin/xterm", "/usr/bin/gedit", "open_in_terminal open_in_editor"},
    };
    for (const auto& c : cases) {
        // Both settings are written for every row, the empty ones too, because a value from the
        // row before would otherwise still be set and add an item to the expected set.
        VKLConf::terminalApp().set(c.terminal);
        VKLConf::editorApp().set(c.editor);
        // An empty middle leaves two spaces between head and tail; simplified() folds them into
        // one, so the first row still matches the joined list.
        const QString expected = (head + ' ' + c.middle + ' ' + tail).simplified();
        EXPECT_EQ(names(ids::defaults()).join(' '), expected);
    }
    EXPECT_EQ(ids::allowed().size(), 25); // every item but AirDrop
    EXPECT_EQ(ids::allowed().last(), ids::space());
}

TEST_F(VKLToolbarTest, LabelsAndToolTips)
{
    // The quick launcher and the task status have neither text, and an unknown identifier also
    // gives empty strings instead of failing. Share has a label but no tooltip.
    const struct {
        QString identifier;
        QString label;
        QString toolTip;
    } cases[] = {
        {ids::layouts(), "Layout", "Choose the layout of current workspace"},
        {ids::workspaceName(), "Workspace Name", "Edit or switch workspaces"},
        {ids::quickLauncher(), "", ""},
        {ids::taskStatus(), "", ""},
        {ids::share(), "Share", ""},
        {ids::editTag(), "Tags...", "Edit Tag"},
        {ids::fileHash(), "Hash Value", "Calculates the hash values of the selected files."},
        {"com.tessalwick.tarnix.nothing", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ids::label(c.identifier), c.label) << c.identifier.toStdString();
        EXPECT_EQ(ids::toolTip(c.identifier), c.toolTip) << c.identifier.toStdString();
    }
    // Catches an allowed item that has no label. The two spaces are exempt, as are the two items
    // whose empty label is expected above.
    for (const QString& identifier : ids::allowed()) {
        if (identifier != ids::quickLauncher() && identifier != ids::taskStatus() &&
            identifier != ids::space() && identifier != ids::flexibleSpace()) {
            EXPECT_FALSE(ids::label(identifier).isEmpty()) << identifier.toStdString();
        }
    }
}

// A pane whose answers are plain fields. The defaults describe an active pane in a normal folder,
// in list view, with one history entry and nothing selected, so a test sets just the fields it is
// about.
struct FakePane : VKLToolbarPane {
    bool active = true;
    VKLSpaceStatus status = VKLSpaceStatus::normal;
    VKLSpaceViewType type = VKLSpaceViewType::list;
    int index = 0;
    int count = 1;
    std::vector<std::shared_ptr<VKLFileEntry>> selection;
    std::optional<QString> root = QStringLiteral("/tmp");

    bool isActivePane() const override { return active; }
    VKLSpaceStatus folderStatus() const override { return status; }
    VKLSpaceViewType viewType() const override { return type; }
    int historyIndex() const override { return index; }
    int historyCount() const override { return count; }
    bool hiddenVisible() const override { return false; }
    std::vector<std::shared_ptr<VKLFileEntry>> selectedEntries() const override
    {
        return selection;
    }
    std::optional<QString> rootPath() const override { return root; }
};

TEST_F(VKLToolbarTest, HistoryGivesBackAndForward)
{
    // The index counts from 0: back needs an index above 0, forward needs index + 1 below the
    // count. For 1 of 3 both hold; for 0 of 0 forward fails because 1 is not below 0, so an empty
    // history enables neither.
    const struct {
        int index;
        int count;
        bool back;
        bool forward;
    } cases[] = {{0, 1, false, false},
                 {0, 2, false, true},
                 {1, 2, true, false},
                 {1, 3, true, true},
                 {0, 0, false, false}};
    for (const auto& c : cases) {
        FakePane pane;
        pane.index = c.index;
        pane.count = c.count;
        const VKLToolbarState state = VKLToolbarSync::forPane(pane);
        EXPECT_EQ(state.backEnabled, c.back) << c.index << "/" << c.count;
        EXPECT_EQ(state.forwardEnabled, c.forward) << c.index << "/" << c.count;
    }
}

TEST_F(VKLToolbarTest, EnablingFollowsFolderStateSelectionAndActivity)
{
    makeDir(path("folder"));
    writeFile(path("file.txt"), "x");
    // Folder and file are made with the same flags, so what tells them apart in the hash cases
    // below comes from the path, which is why both are created on disk first.
    const auto entry = [this](const char* name) {
        return VKLFileEntry::make(path(name), nullptr, false, false, true);
    };
    VKLConf::terminalApp().set("/usr/bin/xterm");
    VKLConf::editorApp().set("");

    // A denied folder switches off what works on the folder itself, even opening a terminal with a
    // terminal app set. Items that work on the selected file stay enabled.
    FakePane denied;
    denied.status = VKLSpaceStatus::denied;
    denied.selection = {entry("file.txt")};
    auto state = VKLToolbarSync::forPane(denied);
    for (const QString& id : {ids::getInfo(), ids::newFolder(), ids::newFile(), ids::actions(),
                              ids::viewTypes(), ids::hiddenFiles(), ids::openInTerminal()})
        EXPECT_FALSE(state.enabled.at(id)) << id.toStdString();
    for (const QString& id : {ids::quickLook(), ids::trash(), ids::share(), ids::fileHash()})
        EXPECT_TRUE(state.enabled.at(id)) << id.toStdString();

    // Trash needs a selection of any kind, while the hash needs at least one file in it: a folder
    // alone is not enough, a folder with a file is.
    const struct {
        std::vector<const char*> selected;
        bool any;
        bool fileHash;
    } cases[] = {
        {{}, false, false},
        {{"folder"}, true, false},
        {{"folder", "file.txt"}, true, true},
    };
    for (const auto& c : cases) {
        FakePane pane;
        for (const char* name : c.selected)
            pane.selection.push_back(entry(name));
        state = VKLToolbarSync::forPane(pane);
        EXPECT_EQ(state.enabled.at(ids::trash()), c.any);
        EXPECT_EQ(state.enabled.at(ids::fileHash()), c.fileHash);
        EXPECT_TRUE(state.enabled.at(ids::openInTerminal()));
        EXPECT_FALSE(state.enabled.at(ids::openInEditor()));
        EXPECT_EQ(state.viewTypeSegment, 1);
        // The optional is nested: the outer level says whether the sidebar highlight is to be
        // touched at all, the inner one carries the path. An inactive pane leaves the outer level
        // empty, as checked below.
        EXPECT_EQ(state.sidebarHighlight, std::optional<std::optional<QString>>("/tmp"));
    }

    FakePane inactive;
    inactive.active = false;
    inactive.selection = {entry("file.txt")};
    EXPECT_TRUE(VKLToolbarSync::selectionItems(inactive).empty());
    state = VKLToolbarSync::forPane(inactive);
    EXPECT_TRUE(state.enabled.at(ids::trash())); // only the folder's state speaks
    EXPECT_FALSE(state.sidebarHighlight.has_value());
}

TEST_F(VKLToolbarTest, TerminalAndEditorItemsFindTheirPlace)
{
    // A missing item goes in front of the first landmark found. In the first row the terminal
    // takes the editor's place, 1, and the editor the quick launcher's, 2. Without a quick
    // launcher the flexible space at 1 serves, and an empty toolbar gives 0.
    const QString t = ids::openInTerminal(), e = ids::openInEditor(), q = ids::quickLauncher(),
                  f = ids::flexibleSpace(), s = ids::search(), l = ids::layouts();
    const struct {
        QStringList items;
        int terminal;
        int editor;
    } cases[] = {
        {{s, e, q, f, l}, 1, 2},
        {{s, t, q, f, l}, 2, 2},
        {{s, f, l}, 1, 1},
        {{s, l}, 1, 1},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VKLToolbarSync::terminalInsertionIndex(c.items), c.terminal)
            << names(c.items).join(' ').toStdString();
        EXPECT_EQ(VKLToolbarSync::editorInsertionIndex(c.items), c.editor)
            << names(c.items).join(' ').toStdString();
    }
    EXPECT_EQ(VKLToolbarSync::pullDownIdentifier(2), ids::newFile());
    EXPECT_FALSE(VKLToolbarSync::pullDownIdentifier(4));
}

} // namespace
