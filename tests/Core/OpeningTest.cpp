/*
 * Checks how paths are opened: in workspace windows, default or chosen applications, the editor,
 * terminals, the printer and the file browser, along with the rules for drops. The fixture
 * replaces the process runner, desktop, alerts and workspace opener with recording fakes, so a
 * test sets the configuration and desktop entries, makes a call and reads what was recorded. No
 * real program is started. Commands are compared as program, argument list and working folder,
 * often with a file name full of shell characters, which must pass through as one argument.
 */
#include "Core/Opening.h"

#include "Core/DropRules.h"
#include "Core/HelperProcess.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VolumeFixtures.h"
#include "Platform/Desktop/DesktopActions.h"
#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/Desktop/RecentFiles.h"
#include "Platform/Desktop/RecentFilesRecorder.h"
#include "Platform/Desktop/TerminalCommand.h"
#include "Platform/XdgFoldersTest.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/RecordingSystemDesktop.h"
#include "Support/RecordingWorkspaceOpener.h"

#include <QMimeData>
#include <QTest>

using platform::LaunchCommand;
using tarnix::test::installFake;
using tarnix::test::RecordingAlertPresenter;
using tarnix::test::RecordingProcessRunner;
using tarnix::test::RecordingSystemDesktop;
using tarnix::test::RecordingWorkspaceOpener;
using tarnix::test::XdgFoldersTest;
using Layout = VKLTarnixLayoutId;

namespace {

// A name a shell would take apart in every possible way.
const QString oddName = "it's a \"test\"; $x & `y`.png";
const QByteArray pngData("\x89PNG\r\n\x1a\n", 8);

QList<QUrl> fileUrls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

} // namespace

class OpeningTest : public XdgFoldersTest {
protected:
    // The base class comes first, and the fakes go in before a test makes its first call. The
    // pointers are borrowed, not owned; tests that loop over cases install a new opener and point
    // `opener` at it.
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        runner = &installFake<RecordingProcessRunner>();
        desktop = &installFake<RecordingSystemDesktop>();
        alerts = &installFake<RecordingAlertPresenter>();
        opener = &installFake<RecordingWorkspaceOpener>();
    }

    QString applications() const { return userShare() + "/applications/"; }
    // Folders d1, d2, ... in the test's folder, in order.
    QStringList folders(int count)
    {
        QStringList made;
        for (int i = 1; i <= count; ++i) {
            made.append(path(QString("d%1").arg(i)));
            makeDir(made.last());
        }
        return made;
    }

    RecordingProcessRunner* runner = nullptr;
    RecordingSystemDesktop* desktop = nullptr;
    RecordingAlertPresenter* alerts = nullptr;
    RecordingWorkspaceOpener* opener = nullptr;
};

// With a workspace set, everything goes into its window at once, however many requests.
TEST_F(OpeningTest, OpenPathsFillsTheConfiguredWorkspaceAtOnce)
{
    VKLConf::openToWorkspace().set("Work");
    QStringList paths = folders(5);
    writeFile(paths[0] + "/f.txt");
    // A file lying inside one of the other paths: opening does not reduce the list to its
    // outermost paths, so all six requests are expected in the window.
    paths.append(paths[0] + "/f.txt");

    openPaths(paths, true);
    ASSERT_EQ(opener->windows.size(), 1u);
    const auto& window = *opener->windows[0];
    EXPECT_EQ(window.name, "Work");
    EXPECT_FALSE(window.windowed);
    EXPECT_FALSE(window.cascade);
    ASSERT_EQ(window.openedPanes.size(), 1u);
    EXPECT_EQ(window.openedPanes[0], spaceParamsForPaths(paths, true));
    EXPECT_EQ(window.adjustLayoutFlags, std::vector<bool>{false});
    EXPECT_TRUE(window.appliedLayouts.empty());
    EXPECT_EQ(window.shown, 1);
    EXPECT_TRUE(opener->createdSpaces.isEmpty());

    // No paths: the window is only shown.
    openPaths({}, true);
    // The reference taken above still serves: the second call goes to the same window, adds an
    // empty batch of panes and raises its count of showings to 2.
    EXPECT_EQ(window.openedPanes.back(), QList<VKLSpaceParams>());
    EXPECT_EQ(window.shown, 2);
}

// Without one, new workspaces take the requests from the end of the list, as many each as the
// default layout has panes; the last, smaller batch narrows its layout.
TEST_F(OpeningTest, OpenPathsMakesNewWorkspacesLaterInBatchesFromTheEnd)
{
    VKLConf::openToWorkspace().set(QString());
    // Layout 1 has two panes, so five requests make batches of 2, 2 and 1. Counted from the end
    // these are 4 and 3, then 2 and 1, then 0.
    VKLConf::defaultLayout().set(1);
    opener->initialLayout = Layout::layout_1;
    const QStringList paths = folders(5);
    const auto requests = spaceParamsForPaths(paths, true);

    openPaths(paths, true);
    // Nothing is made during the call itself. The windows appear once the event loop runs, which
    // qWaitFor sees to.
    EXPECT_TRUE(opener->windows.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener->windows.size() == 3; }));

    EXPECT_EQ(opener->createdSpaces,
              QStringList({"My Workspace 1", "My Workspace 2", "My Workspace 3"}));
    const QList<VKLSpaceParams> expected[] = {
        {requests[4], requests[3]}, {requests[2], requests[1]}, {requests[0]}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& window = *opener->windows[i];
        EXPECT_EQ(window.name, opener->createdSpaces[i]);
        EXPECT_TRUE(window.cascade);
        EXPECT_FALSE(window.windowed);
        ASSERT_EQ(window.openedPanes.size(), 1u);
        EXPECT_EQ(window.openedPanes[0], expected[i]) << i;
        EXPECT_EQ(window.shown, 1);
    }
    EXPECT_TRUE(opener->windows[0]->appliedLayouts.empty());
    EXPECT_TRUE(opener->windows[1]->appliedLayouts.empty());
    // The last batch has one request for a two-pane layout, so it changes to the layout with a
    // single pane; the two full batches leave theirs alone.
    EXPECT_EQ(opener->windows[2]->appliedLayouts, std::vector<Layout>{Layout::layout_7});
}

TEST_F(OpeningTest, AnUnknownDefaultLayoutMeansFourPanesPerWorkspace)
{
    VKLConf::openToWorkspace().set(QString());
    const QStringList paths = folders(5);
    // One value above the known layouts and one below. Both fall back to four panes, so five paths
    // make a window of 4 and a window of 1.
    for (qlonglong layout : {12LL, -1LL}) {
        // A new opener for each value: with the two windows of the first round still counted, the
        // wait below would be over at once.
        opener = &installFake<RecordingWorkspaceOpener>();
        VKLConf::defaultLayout().set(layout);
        openPaths(paths, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return opener->windows.size() == 2; })) << layout;
        EXPECT_EQ(opener->windows[0]->openedPanes.at(0).size(), 4) << layout;
        EXPECT_EQ(opener->windows[1]->openedPanes.at(0).size(), 1) << layout;
    }
}

// A batch smaller than the window's layout switches to the layout of one, two or three panes.
TEST_F(OpeningTest, ShowSpaceWindowNarrowsTheLayoutToTheRequests)
{
    const struct {
        // Without a value the window is treated as having four panes: three requests narrow it and
        // four do not. Narrowing is the only change: three requests for the two panes of layout_1
        // leave it as it is, and so does an empty batch.
        std::optional<Layout> layout;
        int requests;
        std::vector<Layout> applied;
    } cases[] = {
        {std::nullopt, 1, {Layout::layout_7}},
        {std::nullopt, 2, {Layout::layout_1}},
        {std::nullopt, 3, {Layout::layout_2}},
        {std::nullopt, 4, {}},
        {Layout::layout_0, 3, {Layout::layout_2}},
        {Layout::layout_1, 2, {}},
        {Layout::layout_1, 3, {}},
        {Layout::layout_7, 1, {}},
        {Layout::layout_0, 0, {}},
    };
    const QStringList paths = folders(4);
    for (const auto& c : cases) {
        opener = &installFake<RecordingWorkspaceOpener>();
        opener->initialLayout = c.layout;
        const auto requests = spaceParamsForPaths(paths.mid(0, c.requests), true);
        showSpaceWindow("Space", requests);
        ASSERT_EQ(opener->windows.size(), 1u);
        const auto& window = *opener->windows[0];
        const std::string what = std::to_string(c.requests) + " requests";
        EXPECT_EQ(window.appliedLayouts, c.applied) << what;
        EXPECT_EQ(window.openedPanes.at(0), requests) << what;
        // The flag stays false in every case: fitting the layout is done by the separate applied
        // layout checked above, not by the call that opens the panes.
        EXPECT_EQ(window.adjustLayoutFlags, std::vector<bool>{false}) << what;
        EXPECT_TRUE(window.cascade);
        EXPECT_EQ(window.shown, 1);
    }
}

// Files reach their default applications as argument lists, one process per file or per
// application as the command line asks; a file without an application goes to the desktop.
TEST_F(OpeningTest, OpenHandsEachFileToItsDefaultApplication)
{
    writeFile(applications() + "viewer.desktop", application("Viewer", "MimeType=image/png;\n"));
    // %f takes one file, so two text files need two processes. The viewer gets both of its images
    // in one command.
    writeFile(applications() + "texted.desktop",
              "[Desktop Entry]\nType=Application\nName=TextEd\nExec=texted --new %f\n"
              "MimeType=text/plain;\n");
    const QString png = path("a.png");
    const QString odd = path(oddName);
    const QString b = path("b.txt");
    const QString c = path("c d.txt");
    const QString unknown = path("blob.nothing-opens-this");
    writeFile(png, pngData);
    writeFile(odd, pngData);
    writeFile(b, "text");
    writeFile(c, "text");
    // The length has to be given: the data starts with a zero byte, and without a length the array
    // would end there and be empty.
    writeFile(unknown, QByteArray("\0\1\2\3", 4));

    // The kinds are mixed on purpose. Files are grouped by application, and the groups follow the
    // first file of each: `odd` joins `png` in the viewer's command although `b` stands between
    // them.
    openItems({png, b, "tag:Red", odd, unknown, c});
    EXPECT_EQ(runner->detached, (std::vector<LaunchCommand>{{"viewer", {png, odd}, ""},
                                                            {"texted", {"--new", b}, ""},
                                                            {"texted", {"--new", c}, ""}}));
    EXPECT_EQ(desktop->openedUrls, fileUrls({unknown}));
    EXPECT_TRUE(alerts->messages.empty());

    // Every file opened joins the desktop's recent files, the tag left out.
    platform::RecentFilesRecorder::shared().flush();
    QStringList recent;
    for (const auto& entry : platform::RecentFiles::existingEntries())
        recent.append(entry.path);
    // Both lists are sorted, since this test is about which files were recorded and not about
    // their order.
    recent.sort();
    QStringList opened{png, b, odd, unknown, c};
    opened.sort();
    EXPECT_EQ(recent, opened);
    // Makes sure that the list written to lies in the test's own data folder and not in that of
    // the user running the tests.
    EXPECT_TRUE(platform::RecentFiles::defaultFilePath().startsWith(userShare()));
}

TEST_F(OpeningTest, OpenWithAChosenApplicationAlertsWhenItCannotStart)
{
    const auto paint = platform::DesktopEntry::parse(
        "[Desktop Entry]\nType=Application\nName=Paint\nExec=paint --edit %F\n", {}, {}, "C");
    ASSERT_TRUE(paint);
    const QString odd = path(oddName);

    // "/x/y.png" is never created: paths go to a chosen application as they are, without a look at
    // the disk.
    EXPECT_TRUE(openWithApplication({odd, "/x/y.png"}, *paint));
    EXPECT_EQ(runner->detached,
              (std::vector<LaunchCommand>{{"paint", {"--edit", odd, "/x/y.png"}, ""}}));
    EXPECT_TRUE(alerts->messages.empty());

    runner->startSucceeds = false;
    // A failed start is reported twice over, to the caller as false and to the user as one alert
    // that names the application.
    EXPECT_FALSE(openWithApplication({odd}, *paint));
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_EQ(alerts->messages[0].style, platform::AlertStyle::Informational);
    EXPECT_TRUE(alerts->messages[0].text.contains("Paint"));
    EXPECT_EQ(alerts->messages[0].buttonTitle, "OK");
}

TEST_F(OpeningTest, OpenInEditorUsesTheEditorSettingAndSkipsTags)
{
    // The space in the path matters: the setting is one program path and must not be split into a
    // program and an argument.
    const QString editor = path("bin/my editor");
    writeFile(editor);
    const QString odd = path(oddName);
    const QString file = path("notes.txt");

    // Three calls that must start nothing: no editor is set, then the setting names a file that
    // does not exist, then the editor is there but a tag is all there is to open.
    openInEditor({file});
    VKLConf::editorApp().set(path("bin/missing"));
    openInEditor({file});
    VKLConf::editorApp().set(editor);
    openInEditor({"tag:Red"});
    EXPECT_TRUE(runner->detached.empty());

    openInEditor({file, "tag:Red", odd});
    EXPECT_EQ(runner->detached, (std::vector<LaunchCommand>{{editor, {file, odd}, ""}}));

    // An editor with a desktop entry is started as its entry says.
    writeFile(applications() + "editor.desktop", "[Desktop Entry]\nType=Application\nName=Ed\n"
                                                 "Exec=\"" +
                                                     editor.toUtf8() + "\" --wait %F\n");
    runner->detached.clear();
    // The setting is unchanged. The entry is found by its program, and its Exec line now adds
    // "--wait"; the quotes there keep the path with its space in one piece.
    openInEditor({file});
    EXPECT_EQ(runner->detached, (std::vector<LaunchCommand>{{editor, {"--wait", file}, ""}}));

    runner->startSucceeds = false;
    openInEditor({file});
    // The alerts were not cleared before, so a count of one also shows that the calls without a
    // usable editor further up stayed silent.
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_TRUE(alerts->messages[0].text.contains("Ed"));
}

// One terminal per distinct folder: a folder itself, the folder of a file, "/" for "/".
TEST_F(OpeningTest, OpenTerminalStartsInTheFoldersOfThePaths)
{
    const QString terminal = path("bin/xterm");
    writeFile(terminal);
    VKLConf::terminalApp().set(terminal);
    const QString folder = path(oddName + " folder");
    makeDir(folder);
    writeFile(folder + "/one");
    writeFile(folder + "/two");

    // Five paths make two terminals. Both files and the folder itself lead to the same folder, the
    // tag has none, and "/" stands for itself. The folder is passed as the working folder and not
    // as an argument.
    openTerminal({folder + "/one", folder + "/two", "tag:Red", "/", folder});
    EXPECT_EQ(runner->detached,
              (std::vector<LaunchCommand>{{terminal, {}, folder}, {terminal, {}, "/"}}));

    // A chosen terminal that is gone is named in an alert.
    runner->detached.clear();
    VKLConf::terminalApp().set(path("bin/gone"));
    openTerminal({folder});
    EXPECT_TRUE(runner->detached.empty());
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_TRUE(alerts->messages[0].text.contains("gone"));

    // Nothing chosen: the desktop's terminal, when there is one.
    alerts->messages.clear();
    VKLConf::terminalApp().set(QString());
    openTerminal({folder});
    // What is installed depends on the machine, so the expected result is worked out with the same
    // platform functions, and a machine without a terminal expects an alert instead.
    const QString fallback = platform::defaultTerminalProgram();
    if (fallback.isEmpty()) {
        EXPECT_TRUE(runner->detached.empty());
        EXPECT_EQ(alerts->messages.size(), 1u);
    } else {
        EXPECT_EQ(runner->detached,
                  std::vector<LaunchCommand>{platform::terminalCommandAt(fallback, folder)});
    }

    alerts->messages.clear();
    runner->detached.clear();
    runner->startSucceeds = false;
    VKLConf::terminalApp().set(terminal);
    // Two folders but a single attempt: after the first failed start the rest is given up, so the
    // user gets one alert and not one per folder. The fake records an attempt even when it answers
    // that the start failed.
    openTerminal({folder, "/"});
    EXPECT_EQ(runner->detached.size(), 1u);
    EXPECT_EQ(alerts->messages.size(), 1u);
}

// Without x-terminal-emulator the setting reads as another installed terminal; with none at
// all, an alert says so instead of nothing happening.
TEST_F(OpeningTest, WithoutAnyTerminalAnAlertSaysSo)
{
    if (QFile::exists("/usr/bin/x-terminal-emulator"))
        GTEST_SKIP() << "this machine has the usual terminal where it is looked for last";
    // PATH belongs to the whole process. It is put back right after the call and before the first
    // ASSERT, which would return from the test and leave the empty folder in place for the tests
    // that follow.
    const QByteArray savedPath = qgetenv("PATH");
    makeDir(path("empty-bin"));
    qputenv("PATH", QFile::encodeName(path("empty-bin")));
    openTerminal({root()});
    qputenv("PATH", savedPath);
    EXPECT_TRUE(runner->detached.empty());
    ASSERT_EQ(alerts->messages.size(), 1u);
    // It says which were looked for, so a user knows what to install or choose.
    const QString text = alerts->messages[0].text;
    EXPECT_TRUE(text.startsWith("No terminal application is installed. Looked for: $TERMINAL"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("xterm")) << text.toStdString();
}

TEST_F(OpeningTest, PrintSendsOnlyFilesToThePrinter)
{
    const QString odd = path(oddName);
    const QString text = path("-n 5.txt");
    writeFile(odd, pngData);
    writeFile(text, "text");
    makeDir(path("folder"));

    // A folder, a tag and a missing file leave nothing to print, and then no print command may be
    // started at all, not even one without files.
    printItems({path("folder"), "tag:Red", path("gone.txt")});
    EXPECT_TRUE(runner->detached.empty());
    printItems({odd, path("folder"), text});
    EXPECT_EQ(runner->detached, std::vector<LaunchCommand>{platform::printCommand({odd, text})});
    // The check above builds its expectation with printCommand itself, so this one spells the
    // arguments out. "--" ends the options, which keeps a path from being read as one.
    EXPECT_EQ(runner->detached[0].arguments, QStringList({"--", odd, text}));
}

TEST_F(OpeningTest, RevealShowsItemsInTheFileBrowserOrTheirFolders)
{
    const QString a = path("d/a.txt");
    const QString b = path("d/b.txt");
    writeFile(a);
    writeFile(b);

    revealItems({a, b});
    EXPECT_EQ(desktop->shownItems, std::vector<QList<QUrl>>{fileUrls({a, b})});
    EXPECT_TRUE(desktop->openedUrls.isEmpty());

    // With no answer from a file browser the fallback opens the containing folder, once for both
    // files, as they share it. The items are then not selected.
    desktop->fileBrowserAnswers = false;
    revealItems({a, b});
    EXPECT_EQ(desktop->openedUrls, fileUrls({path("d")}));
    EXPECT_TRUE(opener->windows.empty());
}

// When the desktop opens folders with this program, revealing selects the items in its own
// workspace window.
TEST_F(OpeningTest, RevealUsesOurWindowsWhenWeAreTheFolderViewer)
{
    writeFile(applications() + "com.tessalwick.tarnix.desktop",
              application("Tarnix", "MimeType=inode/directory;\n"));
    // Makes this program the default for folders, which is what turns revealing away from the
    // desktop's file browser and towards a window of its own.
    writeFile(userConfig() + "/mimeapps.list",
              "[Default Applications]\ninode/directory=com.tessalwick.tarnix.desktop\n");
    const QString a = path("d/a.txt");
    writeFile(a);
    makeDir(path("d/sub"));

    revealItems({a, path("d/sub")});
    EXPECT_TRUE(desktop->shownItems.empty());
    ASSERT_EQ(opener->windows.size(), 1u);
    EXPECT_EQ(opener->windows[0]->name, VKLConf::openToWorkspace().value());
    // Both items lie in "d", so they make one request: the folder to show and the list to select
    // in it. A folder among the items is selected in its parent, not entered.
    EXPECT_EQ(opener->windows[0]->openedPanes.at(0),
              QList<VKLSpaceParams>({{path("d"), QStringList{a, path("d/sub")}, false}}));
}

TEST_F(OpeningTest, PerformServiceRunsADesktopActionWithThePaths)
{
    // The text is added to the entry's main group, where "Actions" lists the action; the blank
    // line and the header after it then start the action's own group.
    writeFile(applications() + "viewer.desktop",
              application("Viewer", "Actions=new-window;\n\n[Desktop Action new-window]\n"
                                    "Name=New Window\nExec=viewer --new-window %F\n"));
    const QString odd = path(oddName);
    const LaunchCommand expected{"viewer", {"--new-window", odd}, ""};

    // Refused for different reasons: no paths to work on, an application without that action, and
    // an application that is not installed. None of them may start a process.
    EXPECT_FALSE(performService("viewer.desktop/new-window", {}));
    EXPECT_FALSE(performService("viewer/missing", {odd}));
    EXPECT_FALSE(performService("Finder/Show Info", {odd}));
    EXPECT_TRUE(runner->detached.empty());

    // The same action under three names: the entry's file name, that name without ".desktop", and
    // the names shown to the user for the application and its action.
    for (const char* name :
         {"viewer.desktop/new-window", "viewer/new-window", "Viewer/New Window"}) {
        runner->detached.clear();
        EXPECT_TRUE(performService(name, {odd})) << name;
        EXPECT_EQ(runner->detached, std::vector<LaunchCommand>{expected}) << name;
    }
}

TEST_F(OpeningTest, DragOperationMovesOnlyWithinAVolume)
{
    // "/mnt/usb" lies below "/" as well, so a path under it has to count for the deeper volume;
    // otherwise the third row would move between volumes.
    VKLDataCenter::shared().setFileVolumes(
        {tarnix::test::volumeAt("/"), tarnix::test::volumeAt("/mnt/usb")});
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    const struct {
        QList<QUrl> urls;
        Qt::DropActions mask;
        QString target;
        // The volume decides only when both actions are offered: move within a volume, copy
        // across. With one action offered that one is the answer, so a drag that allows just a
        // move stays a move even onto the other volume. A web address has no volume here and is
        // copied.
        Qt::DropAction expected;
    } cases[] = {
        {{QUrl::fromLocalFile("/home/u/a.txt")}, both, "/home/u/dest", Qt::MoveAction},
        {{QUrl::fromLocalFile("/home/u/a.txt")}, Qt::CopyAction, "/home/u/dest", Qt::CopyAction},
        {{QUrl::fromLocalFile("/home/u/a.txt")}, both, "/mnt/usb/x", Qt::CopyAction},
        {{QUrl::fromLocalFile("/home/u/a.txt")}, Qt::MoveAction, "/mnt/usb/x", Qt::MoveAction},
        {{QUrl("https://example.org/a.txt")}, both, "/home/u", Qt::CopyAction},
        {{}, Qt::MoveAction, "/home/u", Qt::MoveAction},
        // Offered only as a link (a peer's Ctrl+Shift drag): never moved.
        {{QUrl::fromLocalFile("/home/u/a.txt")}, Qt::LinkAction, "/home/u/dest", Qt::LinkAction},
        {{QUrl::fromLocalFile("/home/u/a.txt")}, Qt::LinkAction, "/mnt/usb/x", Qt::LinkAction},
    };
    for (const auto& c : cases) {
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_EQ(dropActionFor({&data, c.mask}, c.target), c.expected)
            << c.target.toStdString() << " " << int(c.mask);
    }
}

TEST_F(OpeningTest, CanDropRefusesAFolderOntoItselfOrInsideIt)
{
    const struct {
        QList<QUrl> urls;
        QString target;
        // Comparison goes by path components and ignores a trailing slash: "/d/ab" is not inside
        // "/d/a". One offending item refuses the whole drop. Dropping onto the parent "/d" is
        // allowed here, and a web address with the same path as the target is no conflict.
        bool expected;
    } cases[] = {
        {{QUrl::fromLocalFile("/d/a")}, "/d/a", false},
        {{QUrl::fromLocalFile("/d/a/")}, "/d/a", false},
        {{QUrl::fromLocalFile("/d/a")}, "/d/a/b/c", false},
        {{QUrl::fromLocalFile("/d/x"), QUrl::fromLocalFile("/d/a")}, "/d/a/b", false},
        {{QUrl::fromLocalFile("/d/a")}, "/d", true},
        {{QUrl::fromLocalFile("/d/a")}, "/d/ab", true},
        {{QUrl("https://example.org/d/a")}, "/d/a", true},
        {{}, "/d", true},
    };
    for (const auto& c : cases) {
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_EQ(canDropOnFolder({&data, Qt::CopyAction}, c.target), c.expected)
            << c.target.toStdString();
    }
}

TEST_F(OpeningTest, RunTaskReturnsTheOutputOfAFinishedHelper)
{
    // The 3 and the "noise" travel beside the output, and neither may change the answer or get
    // mixed into it.
    runner->runResult = {true, false, 3, QByteArray("h\xc3\xa9llo\n"), QByteArray("noise")};
    EXPECT_EQ(runTask("/usr/bin/helper", {"a b", "$x;"}, 1000), "héllo\n");
    EXPECT_EQ(runner->ran, (std::vector<LaunchCommand>{{"/usr/bin/helper", {"a b", "$x;"}, ""}}));

    // Output is at hand here, but with the second flag set it may be incomplete, so there is no
    // answer instead of a partial one.
    runner->runResult = {true, true, -1, "partial", {}};
    EXPECT_EQ(runTask("/usr/bin/helper"), std::nullopt);
    // The bytes 0xFF and 0xFE do not occur in UTF-8. Such output gives no answer, rather than a
    // string with replacement characters.
    runner->runResult = {true, false, 0, QByteArray("\xff\xfe"), {}};
    EXPECT_EQ(runTask("/usr/bin/helper"), std::nullopt);
    runner->runResult = {false, false, -1, {}, {}};
    EXPECT_EQ(runTask("/usr/bin/none"), std::nullopt);
}
