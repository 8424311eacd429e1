/*
 * Drives a view's content through loading, reloading, selecting, renaming, trashing and sorting.
 * The recording content notes the calls that reach the view type as strings, while the recording
 * pane, set as its delegate, collects the statuses. A readable folder is loaded asynchronously, so
 * tests turn the event loop until a status arrives; missing, empty and unreadable roots are
 * answered within setRoot(). Tests clear the recorded statuses or calls before a step whose own
 * effect they want to see.
 */
#include "SpaceView/VKLSpaceContent.h"

#include "Core/VKLConf.h"
#include "Model/VKLTagEntry.h"
#include "Operations/VKLFileOperationManager.h"
#include "SlotRecordingContent.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingUsageReporter.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

using tarnix::test::RecordingAlertPresenter;
using tarnix::test::SlotRecordingContent;
using tarnix::test::SlotRecordingPane;

namespace {

class VKLSpaceContentTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        auto alerts = std::make_unique<RecordingAlertPresenter>();
        // The local hides the field of the same name. Its address is taken before the move below
        // leaves it empty.
        this->alerts = alerts.get();
        platform::AlertPresenter::setShared(std::move(alerts));
        view.setDelegate(&pane);
    }

    VKLFileEntryPtr entry(const QString& relative) const
    {
        return VKLFileEntry::make(path(relative), nullptr, false, false, true);
    }

    // Shows the folder and waits until its children are in.
    VKLFileEntryPtr show(const QString& relative)
    {
        const VKLFileEntryPtr folder = entry(relative);
        // The wait below ends at the first recorded status, so pane.statuses must be empty on
        // entry; otherwise this returns before the children are in. A timeout fails the test but
        // still returns the folder.
        view.setRoot(folder, false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pane.statuses.empty(); }, 5000));
        return folder;
    }

    // Needs a root to be set already. The answer is null for a name that is not listed.
    VKLFileEntryPtr child(const QString& name) const { return view.root()->childNamed(name); }

    // Declared before the view, so it is destroyed after it: the view holds it as its delegate.
    SlotRecordingPane pane;
    SlotRecordingContent view;
    // Not owned: the shared presenter installed in SetUp() holds the object.
    RecordingAlertPresenter* alerts = nullptr;
};

TEST_F(VKLSpaceContentTest, SetRootGivesEachFolderItsStatus)
{
    makeDir(path("shown"));
    writeFile(path("shown/a.txt"));
    writeFile(path("shown/b.txt"));
    const VKLFileEntryPtr shown = show("shown");
    EXPECT_EQ(view.spaceStatus(), VKLSpaceStatus::normal);
    EXPECT_EQ(shown->children().size(), 2u);
    // The children came after the view type's own reload: it is asked again.
    EXPECT_TRUE(view.calls.contains("reload"));
    EXPECT_TRUE(view.selectedItems().empty());

    struct Case {
        const char* name;
        VKLFileEntryPtr root;
        VKLSpaceStatus status;
    };
    const std::vector<Case> cases = {
        {"missing folder", entry("missing"), VKLSpaceStatus::notfound},
        {"empty path", VKLFileEntry::make(QString(), nullptr, false, false, false),
         VKLSpaceStatus::empty},
    };
    // No waiting here: these statuses have to be there when setRoot() returns. Comparing the whole
    // list also shows that the pane was told just once.
    for (const Case& c : cases) {
        pane.statuses.clear();
        view.setRoot(c.root, false);
        EXPECT_EQ(view.spaceStatus(), c.status) << c.name;
        EXPECT_EQ(pane.statuses, std::vector{c.status}) << c.name;
        EXPECT_EQ(view.root(), c.root) << c.name;
    }

    // No entry: empty, and the previous root stays.
    const VKLFileEntryPtr previous = view.root();
    view.setRoot(nullptr, false);
    EXPECT_EQ(view.spaceStatus(), VKLSpaceStatus::empty);
    EXPECT_EQ(view.root(), previous);
}

TEST_F(VKLSpaceContentTest, ARootReloadKeepsTheEntriesOfNamesStillListed)
{
    makeDir(path("shown/d"));
    writeFile(path("shown/a.txt"));
    writeFile(path("shown/b.txt"));
    writeFile(path("shown/d/inner.txt"));
    const VKLFileEntryPtr shown = show("shown");
    const VKLFileEntryPtr a = child("a.txt");
    const VKLFileEntryPtr d = child("d");
    ASSERT_TRUE(a && d);
    // Loads the subfolder too, so that there is something below the root which a careless reload
    // would lose.
    ASSERT_TRUE(d->loadChildren(false));
    const VKLFileEntryPtr inner = d->childNamed("inner.txt");
    ASSERT_TRUE(inner);

    // One name comes and one goes: a.txt, b.txt and d become a.txt, c.txt and d, which is why
    // three children are expected again.
    writeFile(path("shown/c.txt"));
    ASSERT_TRUE(QFile::remove(path("shown/b.txt")));
    pane.statuses.clear();
    // The same root object is passed with the flag set, which makes this a reload that merges into
    // the existing entries.
    view.setRoot(shown, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.statuses.empty(); }, 5000));
    EXPECT_EQ(pane.statuses, std::vector{VKLSpaceStatus::normal});
    EXPECT_EQ(child("a.txt"), a) << "the same object";
    EXPECT_EQ(child("d"), d);
    EXPECT_EQ(d->childNamed("inner.txt"), inner) << "what was loaded below stays";
    EXPECT_TRUE(child("c.txt"));
    EXPECT_FALSE(child("b.txt"));
    EXPECT_EQ(shown->children().size(), 3u);

    // A folder gone meanwhile is no longer shown as it was.
    ASSERT_TRUE(QDir(path("shown")).removeRecursively());
    pane.statuses.clear();
    view.setRoot(shown, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.statuses.empty(); }, 5000));
    // Which status a vanished folder gets is left open; it just must not stay normal.
    EXPECT_NE(pane.statuses.back(), VKLSpaceStatus::normal);
}

TEST_F(VKLSpaceContentTest, AnUnreadableFolderIsDenied)
{
    // Root may read a folder whatever its mode bits say, so the check is meaningful only in a
    // process without privileges.
    if (tarnix::test::rerunUnprivileged())
        return;
    makeDir(path("closed"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("closed")).constData(), 0), 0);
    view.setRoot(entry("closed"), false);
    EXPECT_EQ(view.spaceStatus(), VKLSpaceStatus::denied);
    EXPECT_EQ(pane.statuses, std::vector{VKLSpaceStatus::denied});
    ::chmod(QFile::encodeName(path("closed")).constData(), 0700);
}

TEST_F(VKLSpaceContentTest, OnlyTheLatestRootAnswers)
{
    makeDir(path("first"));
    makeDir(path("second"));
    writeFile(path("second/x"));
    // The second root is set without turning the event loop in between, so the first load is
    // overtaken before its answer can be handled there.
    view.setRoot(entry("first"), false);
    const VKLFileEntryPtr second = entry("second");
    view.setRoot(second, false);
    // The loader answers in the order it was asked: the first root's answer, had it counted,
    // came before this one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.statuses.empty(); }, 5000));
    // A single status means that the overtaken root reported nothing.
    EXPECT_EQ(pane.statuses, std::vector{VKLSpaceStatus::normal});
    EXPECT_EQ(view.root(), second);
}

TEST_F(VKLSpaceContentTest, BusyFlagsHoldBackReloadsUntilBothEnd)
{
    view.setEditingFilename(true);
    view.setDragging(true);
    // Asked for while both flags are set, the reload is merely noted in dirtyData. Ending the edit
    // is not enough to run it; the end of the drag, the last flag, runs it once and clears the
    // note.
    view.reloadData();
    EXPECT_TRUE(view.dirtyData);
    view.setEditingFilename(false);
    EXPECT_FALSE(view.calls.contains("reload")) << "the drag still runs";
    view.setDragging(false);
    EXPECT_EQ(view.calls.count("reload"), 1);
    EXPECT_FALSE(view.dirtyData);
}

TEST_F(VKLSpaceContentTest, SelectionTellsThePaneAndSurvivesReloadsByPath)
{
    makeDir(path("f"));
    writeFile(path("f/kept"));
    writeFile(path("f/gone"));
    show("f");
    // Showing the folder may already have updated the pane, so the count is compared with this
    // starting value.
    const int updates = pane.touchBarUpdates;
    view.setSelectedItems({child("kept"), child("gone")});
    EXPECT_EQ(pane.touchBarUpdates, updates + 1);
    const VKLFileEntryPtr kept = child("kept");
    // Takes the entry out of the tree while the file stays on disk, so the reload finds no entry
    // for that selected path and drops it from the selection.
    view.root()->removeDescendants({path("f/gone")});
    view.reloadEntries();
    EXPECT_EQ(view.selectedItems(), std::vector{kept});
}

TEST_F(VKLSpaceContentTest, ClearingTheSelectionClosesThePreviewPanel)
{
    makeDir(path("f"));
    writeFile(path("f/a"));
    show("f");
    int closed = 0;
    VKLSpaceContent::setPreviewPanelCloser([&closed] { ++closed; });
    view.setSelectedItems({child("a")});
    view.deselectAll();
    // The closer is set for the whole class and refers to a local of this test, so it must be
    // taken away before the test returns.
    VKLSpaceContent::setPreviewPanelCloser({});
    EXPECT_TRUE(view.selectedItems().empty());
    EXPECT_EQ(closed, 1);
}

TEST_F(VKLSpaceContentTest, TargetFolderFollowsTheSelection)
{
    makeDir(path("r/d"));
    writeFile(path("r/a.txt"));
    writeFile(path("r/b.txt"));
    writeFile(path("r/d/x"));
    writeFile(path("r/d/y"));
    const VKLFileEntryPtr root = show("r");
    const VKLFileEntryPtr d = child("d");
    ASSERT_TRUE(d->loadChildren(false));
    const VKLFileEntryPtr x = d->childNamed("x");
    const VKLFileEntryPtr y = d->childNamed("y");
    struct Case {
        const char* name;
        std::vector<VKLFileEntryPtr> selection;
        VKLFileEntryPtr target;
    };
    // Files sharing a parent lead to that parent: x and y give d. With x from d and a.txt from r
    // the parents differ, and the shown root is the answer.
    const std::vector<Case> cases = {
        {"nothing", {}, root},
        {"one file", {child("a.txt")}, root},
        {"one folder", {d}, d},
        {"two files of one folder", {x, y}, d},
        {"two files of two folders", {x, child("a.txt")}, root},
    };
    for (const Case& c : cases) {
        view.setSelectedItems(c.selection);
        EXPECT_EQ(view.targetFolder(), c.target) << c.name;
        EXPECT_EQ(view.pasteTargetFolder(), c.target) << c.name;
    }
    // With this setting at 0 a selected folder no longer draws the paste to itself: d is selected,
    // yet the root is the target.
    VKLConf::actionTarget().set(0);
    view.setSelectedItems({d});
    EXPECT_EQ(view.pasteTargetFolder(), root);
}

TEST_F(VKLSpaceContentTest, RenameAfterOperationShowsTheFolderFirst)
{
    makeDir(path("r/d"));
    writeFile(path("r/new"));
    const VKLFileEntryPtr root = show("r");
    std::vector<VKLFileEntryPtr> answers;
    const auto record = [&](VKLFileEntryPtr entry) { answers.push_back(entry); };
    const VKLFileEntryPtr created = child("new");

    view.calls.clear();
    view.beginRenameAfterOperation(created, root, record);
    EXPECT_EQ(answers.back(), created);
    EXPECT_EQ(view.selectedItems(), std::vector{created});
    // The order matters: the entry is selected before its name is opened for editing.
    EXPECT_EQ(view.calls, (QStringList{"select", "rename new"}));

    // Makes the recording content answer that the folder could not be shown. The callback must
    // still be called, with null, so that its caller is not left waiting.
    view.revealAnswer = false;
    view.beginRenameAfterOperation(created, child("d"), record);
    EXPECT_EQ(answers.back(), nullptr);
    view.beginRenameAfterOperation(nullptr, root, record);
    EXPECT_EQ(answers.back(), nullptr);
    // Two null answers in a row look alike through back(); the count proves that each of the three
    // calls answered once.
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(VKLSpaceContentTest, TrashRefusesLockedEntriesAndTheShownFolder)
{
    makeDir(path("r"));
    writeFile(path("r/old.txt"));
    const VKLFileEntryPtr root = show("r");
    // A tag entry is locked, so the call ends in an alert.
    view.moveToTrash({VKLTagEntry::make("tag:Red", false, false)});
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_TRUE(alerts->messages[0].text.contains("locked"));

    // A task starts, if at all, within the call.
    view.moveToTrash({root, child("old.txt")});
    EXPECT_TRUE(VKLFileOperationManager::shared().tasks()->empty());
    EXPECT_TRUE(QFile::exists(path("r/old.txt")));

    view.moveToTrash({child("old.txt")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(path("r/old.txt")); }, 5000));
}

TEST_F(VKLSpaceContentTest, ABrokenAliasCanBeTrashedFromItsAlert)
{
    makeDir(path("r"));
    // The link's target was never created, which makes the alias broken from the start.
    ASSERT_TRUE(QFile::link(path("gone"), path("r/link")));
    show("r");
    const VKLFileEntryPtr link = child("link");
    ASSERT_TRUE(link);
    view.openBrokenAlias(link);
    ASSERT_EQ(alerts->questions.size(), 1u);
    EXPECT_EQ(alerts->questions[0].text,
              "The alias “link” can’t be opened because the original item can’t be found.");
    EXPECT_EQ(alerts->questions[0].rejectTitle, "OK") << "Escape must not delete";
    ASSERT_TRUE(alerts->answer(false));
    EXPECT_TRUE(VKLFileOperationManager::shared().tasks()->empty());
    // Asks about the link itself: QFile::exists() follows links and would answer false for a
    // broken one whether or not it was still there.
    EXPECT_TRUE(QFileInfo(path("r/link")).isSymLink());

    // The first question has been answered, so the alert is opened anew to try the other button.
    view.openBrokenAlias(link);
    ASSERT_TRUE(alerts->answer(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo(path("r/link")).isSymLink(); }, 5000));
}

TEST_F(VKLSpaceContentTest, SortChangesAreReportedAndWaitWhileARenameRuns)
{
    makeDir(path("r"));
    writeFile(path("r/b"));
    writeFile(path("r/a"));
    writeFile(path("r/c"));
    const VKLFileEntryPtr root = show("r");
    // Installed after the folder is shown, so that the hits counted below come from the sort
    // alone.
    auto& reporter = tarnix::test::installRecordingReporter();
    view.setEditingFilename(true);
    view.calls.clear();
    // The entries are put in order at once, from b, a, c to a, b, c. What waits for the end of the
    // rename is the view's reload.
    view.applySort(VKLSpaceViewColumnId::name, true, false);
    EXPECT_EQ(SlotRecordingContent::names(root->children()), "a,b,c");
    EXPECT_FALSE(view.calls.contains("reload"));
    EXPECT_TRUE(view.dirtyData);
    view.setEditingFilename(false);
    EXPECT_TRUE(view.calls.contains("reload"));
    // One hit for one applied sort: the reload that followed later adds none.
    ASSERT_EQ(reporter.hits.size(), 1u);
    EXPECT_EQ(reporter.hits[0].type, "event");
    EXPECT_EQ(reporter.hits[0].params.value("column"), "Name");

    // The view is already sorted by this column, and choosing it again must not flip ascending to
    // descending.
    view.changeSort(VKLSpaceViewColumnId::name);
    EXPECT_TRUE(root->sortAscend) << "the direction stays";
}

} // namespace
