/*
 * Tests how an action type becomes work on entries. The dispatcher offers the action to the pane
 * first and then looks in its own table, where some actions go to the commands, recorded here as
 * strings, and others act on the content, the settings, the clipboard or the desktop. Most tests
 * differ in where the entries come from: the argument, the selection or the shown folder. The
 * answer of performAction tells whether the action is known, not whether it changed something.
 */
#include "SpaceView/VKLSpaceActionDispatcher.h"

#include "Core/VKLConf.h"
#include "Platform/Files/FileName.h"
#include "SpaceViewFakes.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingSystemDesktop.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

using namespace tarnix::test;
using enum VKLActionType;
using Entries = std::vector<VKLFileEntryPtr>;

// Shows a folder with two files and a subfolder. The pane takes only the actions a test puts into
// its handles, so the others go on to the dispatcher's own table.
class VKLSpaceActionDispatcherTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        writeFile(path("shown/a.txt"), "a");
        writeFile(path("shown/b.txt"), "b");
        makeDir(path("shown/sub"));
        content.setRoot(VKLFileEntry::make(path("shown"), nullptr, true, false, true), false);
        content.setDelegate(&pane);
    }

    VKLFileEntryPtr child(const char* name) { return content.root()->childNamed(name); }
    QString shown(const char* name = nullptr)
    {
        return name ? path(QStringLiteral("shown/") + name) : path("shown");
    }

    RecordingContent content;
    RecordingPane pane;
    RecordingCommands commands;
    VKLSpaceActionDispatcher dispatcher{content, commands};
};

TEST_F(VKLSpaceActionDispatcherTest, CommandsGetTheEntriesGivenElseTheSelectionElseTheShownFolder)
{
    content.setSelectedItems({child("a.txt")});
    struct Case {
        VKLActionType action;
        // No value means that the caller named no entries, and the selection is used. An empty
        // list is a choice of nothing: Copy passes it on as it is and does not turn to the
        // selection.
        std::optional<Entries> given;
        QString call;
    };
    const QString a = shown("a.txt"), b = shown("b.txt");
    // New items and paste go to the shown folder although a.txt is selected, and an empty list
    // does not change that. A sort call names the column, its first direction and whether folders
    // are mixed with files: names, kinds and tags start upwards, dates and durations downwards.
    const std::vector<Case> cases{
        {Copy, std::nullopt, "copy " + a},
        {Copy, Entries{}, "copy "},
        {Cut, Entries{child("b.txt")}, "cut " + b},
        {Duplicate, std::nullopt, "duplicate " + a},
        {Remove, std::nullopt, "delete " + a},
        {Compress, Entries{child("a.txt"), child("b.txt")}, "compress " + a + "," + b},
        {FileHash, std::nullopt, "hash " + a},
        {AirDrop, std::nullopt, "airdrop " + a},
        {NewFolderWithSelection, std::nullopt, "newFolderWithItems " + a},
        {EditTag, std::nullopt, "tags " + a},
        {QuickLook, Entries{child("b.txt")}, "quicklook"},
        {InstantSlideShow, std::nullopt, "slideshow"},
        {NewFile, std::nullopt, "newFile " + VKLConf::untitledFileName() + " " + shown()},
        {NewFolder, std::nullopt, "newFolder " + shown()},
        {Paste, std::nullopt, "paste " + shown() + " copy"},
        {MoveCopied, Entries{}, "paste " + shown() + " move"},
        {SortByName, std::nullopt, "sort Name up mixed"},
        {SortByKind, std::nullopt, "sort Kind up mixed"}, // kinds A to Z first
        {SortByDateLastOpened, std::nullopt, "sort Date Last Opened down mixed"},
        {SortByTags, std::nullopt, "sort Tags up mixed"},
        {SortByDuration, std::nullopt, "sort Duration down mixed"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison also shows that one action makes exactly one
        // call.
        commands.calls.clear();
        EXPECT_TRUE(dispatcher.performAction(c.action, c.given))
            << VKLAction::identifier(c.action).toStdString();
        EXPECT_EQ(commands.calls, QStringList{c.call})
            << VKLAction::identifier(c.action).toStdString();
    }

    // Nothing selected: the shown folder; the folders-first flag of the root is kept.
    content.setSelectedItems({});
    content.root()->sortFoldersOnTop = true;
    commands.calls.clear();
    dispatcher.performAction(Copy);
    dispatcher.performAction(SortBySize);
    EXPECT_EQ(commands.calls, (QStringList{"copy " + shown(), "sort Size down folders-first"}));

    // Actions without a command of the view answer false and do nothing.
    commands.calls.clear();
    for (VKLActionType action : {Open, OpenWith, Services, Separator, GoBack, None, asListView})
        EXPECT_FALSE(dispatcher.performAction(action))
            << VKLAction::identifier(action).toStdString();
    EXPECT_TRUE(commands.calls.isEmpty());
}

TEST_F(VKLSpaceActionDispatcherTest, ThePaneIsAskedFirstWithTheSameEntries)
{
    // The dispatcher's own table refuses Open but knows Copy, so Open shows what the pane adds and
    // Copy shows that the pane comes first.
    pane.handles = {Open, Copy};
    EXPECT_TRUE(dispatcher.performAction(Copy, Entries{child("a.txt")}));
    EXPECT_TRUE(dispatcher.performAction(Open));
    EXPECT_TRUE(commands.calls.isEmpty());
    ASSERT_EQ(pane.offeredEntries.size(), 2u);
    EXPECT_EQ(pathsOf(*pane.offeredEntries[0]), QStringList{shown("a.txt")});
    // The pane gets the argument as it was passed: without entries it is offered no value, not a
    // selection filled in for it.
    EXPECT_FALSE(pane.offeredEntries[1].has_value());

    // Without a pane the view's own table answers.
    content.setDelegate(nullptr);
    EXPECT_TRUE(dispatcher.performAction(Copy));
    EXPECT_FALSE(dispatcher.performAction(Open));
    EXPECT_EQ(commands.calls, QStringList{"copy " + shown()});
}

TEST_F(VKLSpaceActionDispatcherTest, NewItemsAndPasteGoToTheEntryTheMenuWasOpenedOn)
{
    // The menu was opened on sub, so sub takes the place of the shown folder as the target.
    content.menuSelectTarget = child("sub");
    dispatcher.performAction(NewFolder);
    dispatcher.performAction(Paste);
    // The first template, note.md, names the new file; without templates, as in the table of cases
    // above, the untitled name is used.
    VKLConf::newfileTemplates().set({QStringLiteral("note.md"), QStringLiteral("x.txt")});
    dispatcher.performAction(NewFile);
    EXPECT_EQ(commands.calls,
              (QStringList{"newFolder " + shown("sub"), "paste " + shown("sub") + " copy",
                           "newFile note.md " + shown("sub")}));

    // Without any target folder nothing is made, and the action still counts as handled.
    VKLSpaceContent empty;
    VKLSpaceActionDispatcher bare(empty, commands);
    commands.calls.clear();
    EXPECT_TRUE(bare.performAction(NewFolder));
    EXPECT_TRUE(bare.performAction(NewFile));
    EXPECT_TRUE(bare.performAction(Paste));
    // With neither a root nor a menu target, NewFolder and NewFile stop before the commands. Paste
    // is still passed on, its missing folder recorded as "-".
    EXPECT_EQ(commands.calls, QStringList{"paste - copy"});
}

TEST_F(VKLSpaceActionDispatcherTest, CopyPathAndNameWriteOneLinePerEntry)
{
    auto clipboard = std::make_unique<FakeClipboard>();
    // Taken before the pointer is moved away: setGeneral gets the ownership, and the fake is still
    // read through this reference.
    FakeClipboard& fake = *clipboard;
    platform::Clipboard::setGeneral(std::move(clipboard));
    content.setSelectedItems({child("a.txt"), child("b.txt")});
    dispatcher.performAction(CopyPath);
    EXPECT_EQ(fake.string("text/plain"), shown("a.txt") + "\n" + shown("b.txt"));
    // The paths are written as text alone, with no file URLs beside them.
    EXPECT_TRUE(fake.fileUrls().isEmpty());
    dispatcher.performAction(CopyFilename);
    EXPECT_EQ(fake.string("text/plain"), QStringLiteral("a.txt\nb.txt"));
    const qint64 changes = fake.changeCount();
    dispatcher.performAction(CopyPath, Entries{});
    // An empty list leaves the clipboard as it was and does not replace its content with an empty
    // text.
    EXPECT_EQ(fake.changeCount(), changes);
}

TEST_F(VKLSpaceActionDispatcherTest, BookmarkAndStartPathToggleFoldersOnly)
{
    // Nothing selected: the shown folder.
    const QString bookmark = content.root()->urlString();
    dispatcher.performAction(Bookmark);
    EXPECT_TRUE(VKLConf::isFavoriteURL(bookmark));
    // An empty list falls back to the shown folder here, unlike with Copy, so this second call
    // takes the bookmark away again.
    dispatcher.performAction(Bookmark, Entries{});
    EXPECT_FALSE(VKLConf::isFavoriteURL(bookmark));
    // a.txt is passed over as a file. The shown folder's bookmark has just been removed, so sub is
    // left as the only one.
    dispatcher.performAction(Bookmark, Entries{child("a.txt"), child("sub")});
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(), QStringList{child("sub")->urlString()});

    // Four calls make three updates: sub is set, sub again clears the start path, no entries means
    // the shown folder, and the file a.txt is passed over.
    dispatcher.performAction(StartPath, Entries{child("sub")});
    dispatcher.performAction(StartPath, Entries{child("sub")});
    dispatcher.performAction(StartPath);
    dispatcher.performAction(StartPath, Entries{child("a.txt")});
    EXPECT_EQ(pane.startPathUpdates,
              (std::vector<std::optional<QString>>{shown("sub"), std::nullopt, shown()}));
}

TEST_F(VKLSpaceActionDispatcherTest, RenameStartsOnlyOnAFreeEntry)
{
    // Turned off beforehand to show that Rename turns it on again.
    content.canTriggerEditname = false;
    dispatcher.performAction(Rename, Entries{child("b.txt"), child("a.txt")});
    // Two entries are given, but only the first goes into renaming.
    ASSERT_EQ(content.renamed.size(), 1u);
    EXPECT_EQ(content.renamed[0], child("b.txt"));
    EXPECT_TRUE(content.canTriggerEditname);

    // An empty list counts as handled and starts no renaming.
    EXPECT_TRUE(dispatcher.performAction(Rename, Entries{}));
    EXPECT_EQ(content.renamed.size(), 1u);
}

TEST_F(VKLSpaceActionDispatcherTest, MakeAliasSelectsTheNewLinksAndRenamesASingleOne)
{
    dispatcher.performAction(MakeAlias, Entries{child("a.txt")});
    ASSERT_EQ(content.inserted.size(), 1u);
    ASSERT_EQ(content.inserted[0].size(), 1u);
    const VKLFileEntryPtr alias = content.inserted[0][0];
    EXPECT_TRUE(QFileInfo(alias->path()).isSymLink());
    // The new link replaces the selection, and being the only one it goes straight into renaming.
    EXPECT_EQ(content.selectedItems(), Entries{alias});
    EXPECT_EQ(content.renamed, Entries{alias});

    dispatcher.performAction(MakeAlias, Entries{child("a.txt"), child("b.txt")});
    EXPECT_EQ(content.selectedItems().size(), 2u);
    // Still the one renaming from before: two new links are both selected, but neither is renamed.
    EXPECT_EQ(content.renamed.size(), 1u);
}

TEST_F(VKLSpaceActionDispatcherTest, MakeAliasThatMakesNothingEmptiesTheSelection)
{
    // Permission bits do not hold root back, so the folder below would stay writable; the check
    // needs a process without those rights.
    if (rerunUnprivileged())
        return;
    auto& alerts = installFake<RecordingAlertPresenter>();
    content.setSelectedItems({child("a.txt")});
    // Without the write bit no link can be made in the folder. The mode is set back right after
    // the action, before the checks.
    ASSERT_EQ(::chmod(platform::encodeFileName(shown()).constData(), 0555), 0);
    dispatcher.performAction(MakeAlias, Entries{child("b.txt")});
    ::chmod(platform::encodeFileName(shown()).constData(), 0755);
    // The selection becomes the links that were made, here none, so a.txt does not stay selected.
    EXPECT_TRUE(content.selectedItems().empty());
    EXPECT_TRUE(content.renamed.empty());
    EXPECT_EQ(alerts.messages.size(), 1u);
}

TEST_F(VKLSpaceActionDispatcherTest, InfoRevealTrashAndZoom)
{
    auto& desktop = installFake<RecordingSystemDesktop>();
    content.setSelectedItems({child("a.txt")});
    // Get Info ignores the entries it is given and asks for the selection's properties.
    dispatcher.performAction(GetInfo, Entries{child("b.txt")});
    ASSERT_EQ(desktop.propertiesShown.size(), 1u);
    EXPECT_EQ(desktop.propertiesShown[0], QList<QUrl>{platform::fileUrlFromPath(shown("a.txt"))});

    // Unlike GetInfo, this uses the entry it is given and not the selected a.txt.
    dispatcher.performAction(ShowInFinder, Entries{child("b.txt")});
    ASSERT_EQ(desktop.shownItems.size(), 1u);
    EXPECT_EQ(desktop.shownItems[0], QList<QUrl>{platform::fileUrlFromPath(shown("b.txt"))});

    // No entries are given, so the selection goes to the trash.
    dispatcher.performAction(Trash);
    ASSERT_EQ(content.trashed.size(), 1u);
    EXPECT_EQ(content.trashed[0], Entries{child("a.txt")});

    dispatcher.performAction(ZoomIn);
    dispatcher.performAction(ZoomIn);
    dispatcher.performAction(ZoomOut);
    // Two steps in and one out: 0 + 1 + 1 - 1 = 1.
    EXPECT_EQ(content.lod(), 1);
}

} // namespace
