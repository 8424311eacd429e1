/*
 * Tests the submenu that offers applications for chosen files. The catalog fake supplies defaults,
 * openers and the full list of applications, and started programs are recorded. Building the
 * submenu also leaves the common default and the other applications in the menu object, where
 * openWithApp finds them by index. The last test goes past the submenu to the chooser, whose
 * answer comes through a callback.
 */
#include "SpaceView/VKLOpenWithMenu.h"

#include "SpaceView/VKLApplicationChooser.h"
#include "SpaceViewFakes.h"
#include "Support/InstallFake.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/TarnixTest.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QFile>

namespace {

using namespace tarnix::test;
using Entries = std::vector<VKLFileEntryPtr>;

// Two text files and one image let a test choose entries of one type or of two.
class VKLOpenWithMenuTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        writeFile(path("shown/a.txt"));
        writeFile(path("shown/b.png"));
        writeFile(path("shown/c.txt"));
        content.setRoot(VKLFileEntry::make(path("shown"), nullptr, true, false, true), false);
    }

    VKLFileEntryPtr child(const char* name) { return content.root()->childNamed(name); }

    // The "Open With" submenu for the entries.
    VKLMenuDescription submenu(const Entries& entries)
    {
        VKLMenuDescription menu;
        openWith.append(menu, entries);
        EXPECT_EQ(menu.items.size(), 1u);
        return *menu.items.at(0).submenu;
    }

    RecordingContent content;
    FakeCatalog catalog;
    // Takes content and catalog, so it has to be declared after them: members are made in the
    // order of their declaration.
    VKLOpenWithMenu openWith{content, catalog};
};

TEST_F(VKLOpenWithMenuTest, TheCommonDefaultComesFirstThenTheOthersByName)
{
    catalog.defaults = {{"text/plain", "gedit.desktop"}};
    catalog.openers = {catalogApp("Zed", "zed.desktop"), catalogApp("gedit", "gedit.desktop", "46"),
                       catalogApp("Atom", "atom.desktop"),
                       catalogApp("gedit", "gedit-old.desktop", "3")};
    // The default leads and is left out of the group below it. That group is sorted without regard
    // to case, so gedit stands between Atom and Zed, and the version in brackets tells the two
    // gedits apart.
    EXPECT_EQ(
        menuTitles(submenu({child("a.txt")})),
        (QStringList{"gedit  (46)  (default)", "-", "Atom", "gedit  (3)", "Zed", "-", "Other..."}));
    EXPECT_EQ(openWith.openWithDefaultApp()->identifier, QStringLiteral("gedit.desktop"));
    // Three of the four openers: the default is held apart from this list.
    ASSERT_EQ(openWith.openWithApps().size(), 3u);
    EXPECT_EQ(catalog.askedTypes, (std::vector<VKLCatalogFileType>{{"text/plain", "txt"}}));

    // The first entry with a handler sets it; one that differs ends the common default.
    catalog.defaults = {{"image/png", "viewer.desktop"}};
    catalog.openers = {catalogApp("Viewer", "viewer.desktop"), catalogApp("Atom", "atom.desktop")};
    // text/plain has no default here, so a.txt is passed over and b.png settles on viewer.desktop.
    EXPECT_EQ(menuTitles(submenu({child("a.txt"), child("b.png")}))[0],
              QStringLiteral("Viewer  (default)"));
    EXPECT_EQ(catalog.askedTypes.size(), 2u);
    catalog.defaults = {{"image/png", "viewer.desktop"}, {"text/plain", "atom.desktop"}};
    // Now a.txt sets atom.desktop and b.png differs, so no application is marked and both stand in
    // one group by name.
    EXPECT_EQ(menuTitles(submenu({child("a.txt"), child("b.png")})),
              (QStringList{"Atom", "Viewer", "-", "Other..."}));
    EXPECT_FALSE(openWith.openWithDefaultApp());

    // Only the default opens the entries; nothing opens them.
    catalog.openers = {catalogApp("Viewer", "viewer.desktop")};
    // With no other openers their group is left out along with its separator, so two separators
    // never meet.
    EXPECT_EQ(menuTitles(submenu({child("b.png")})),
              (QStringList{"Viewer  (default)", "-", "Other..."}));
    catalog.openers.clear();
    const VKLMenuDescription none = submenu({child("b.png")});
    EXPECT_EQ(menuTitles(none), (QStringList{"<None>", "-", "Other..."}));
    // "<None>" has no action behind it, so choosing it cannot start anything.
    EXPECT_FALSE(none.items[0].triggered);
    EXPECT_FALSE(openWith.openWithDefaultApp());
}

TEST_F(VKLOpenWithMenuTest, AChosenApplicationOpensAllTheMenusEntries)
{
    auto& runner = installFake<RecordingProcessRunner>();
    catalog.defaults = {{"text/plain", "b.desktop"}};
    catalog.openers = {catalogApp("A", "a.desktop"), catalogApp("B", "b.desktop")};
    content.menuSelectedItems = Entries{child("a.txt"), child("c.txt")};
    const VKLMenuDescription menu = submenu(*content.menuSelectedItems);
    // The submenu reads "B  (default)", a separator, "A" and so on, which puts A at index 2.
    menu.items[2].triggered(); // "A"
    openWith.openWithApp(5);   // past the list: the default
    // Two choices make two starts: both files go to one process as its arguments, not to a process
    // each.
    ASSERT_EQ(runner.detached.size(), 2u);
    EXPECT_EQ(runner.detached[0].program, QStringLiteral("/apps/a.desktop"));
    EXPECT_EQ(runner.detached[0].arguments,
              (QStringList{path("shown/a.txt"), path("shown/c.txt")}));
    EXPECT_EQ(runner.detached[1].program, QStringLiteral("/apps/b.desktop"));
}

// Stands for the chooser window: keeps what it was asked and answers when the test says.
class RecordingChooser : public VKLApplicationChooser {
public:
    // Returns without answering, so a test can change the selection before it calls the answer.
    // Both lists grow by one here, so an answer has the same index as its request.
    void choose(const VKLApplicationChoiceRequest& request, Answer chosen) override
    {
        requests.push_back(request);
        answers.push_back(std::move(chosen));
    }
    std::vector<VKLApplicationChoiceRequest> requests;
    std::vector<Answer> answers;
};

// "Other..." shows the chooser with every application and the type's own, without waiting;
// the answer opens the files the menu was for, and "always" makes it the type's default.
TEST_F(VKLOpenWithMenuTest, OtherShowsTheChooserAndItsAnswerOpensTheFiles)
{
    auto& chooser = installFake<RecordingChooser>();
    auto& runner = installFake<RecordingProcessRunner>();
    openWith.chooseOtherApplication();
    // No menu entries have been set yet, so there is nothing to open and no chooser is shown.
    EXPECT_TRUE(chooser.requests.empty());

    catalog.all = {catalogApp("Zed", "zed.desktop"), catalogApp("Viewer", "viewer.desktop")};
    catalog.openers = {catalogApp("Zed", "zed.desktop")};
    content.menuSelectedItems = Entries{child("a.txt"), child("b.png")};
    openWith.chooseOtherApplication();
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].message,
              QStringLiteral("Choose an application to open the 2 items."));
    EXPECT_EQ(chooser.requests[0].apps, catalog.all);
    EXPECT_EQ(chooser.requests[0].registered, catalog.openers);
    EXPECT_TRUE(chooser.requests[0].mimeType.isEmpty()); // two types: no "always"

    // The program comes from the Exec line of this file: "viewer %F" starts viewer, with the list
    // of files in the place of %F.
    writeFile(path("viewer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %F\n");
    VKLCatalogApp viewer = catalogApp("Viewer", "viewer.desktop");
    viewer.path = path("viewer.desktop");
    content.menuSelectedItems = Entries{child("a.txt"), child("c.txt")};
    openWith.chooseOtherApplication();
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[1].mimeType, QStringLiteral("text/plain"));
    // The selection may change while the chooser is up: the answer is for the menu's files.
    content.menuSelectedItems = Entries{child("b.png")};
    // The true stands for "always": it makes viewer.desktop the default for text/plain, the type
    // named in this request, in mimeapps.list.
    chooser.answers[1]({viewer, true});
    ASSERT_EQ(runner.detached.size(), 1u);
    EXPECT_EQ(runner.detached[0].program, QStringLiteral("viewer"));
    EXPECT_EQ(runner.detached[0].arguments,
              (QStringList{path("shown/a.txt"), path("shown/c.txt")}));
    QFile list(home() + "/.config/mimeapps.list");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), "[Default Applications]\ntext/plain=viewer.desktop;\n");
    // The chooser was asked for three times and shown twice, with a single scan of the catalog.
    EXPECT_EQ(catalog.scans, 1);
}

} // namespace
