/*
 * Checks how a desktop entry and a list of files turn into started processes. A recording runner
 * stands in for the real one, so launch() hands it commands that the tests read back from its
 * detached list instead of starting programs. The tests cover the split into one or several
 * processes, the wrapping in a terminal, the commands of actions, and the result when a start
 * fails.
 */
#include "Platform/Desktop/ApplicationLauncher.h"

#include "Support/InstallFake.h"
#include "Support/QStringPrinter.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/TarnixTest.h"

using platform::ApplicationLauncher;
using platform::DesktopEntry;
using platform::LaunchCommand;
using tarnix::test::installFake;
using tarnix::test::RecordingProcessRunner;

namespace {

// Builds an entry around the lines under test, which usually supply Exec. They come last, so they
// may also open further groups such as a Desktop Action. The result is dereferenced unchecked, so
// the lines must leave the entry parseable.
DesktopEntry entry(const QByteArray& lines)
{
    return *DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=Viewer\nIcon=viewer\n" +
                                    lines,
                                "/apps/viewer.desktop", "viewer.desktop", "C");
}

} // namespace

class ApplicationLauncherTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // The fake goes in after the base SetUp has run, and the pointer lets a test read the
        // recorded commands or make starts fail.
        runner = &installFake<RecordingProcessRunner>();
    }

    RecordingProcessRunner* runner = nullptr;
};

TEST_F(ApplicationLauncherTest, StartsOneProcessForAListCodeAndOnePerFileForASingleCode)
{
    const QString odd = "/home/u/it's a \"test\"; $x.png";
    const ApplicationLauncher launcher("xterm");

    EXPECT_TRUE(launcher.launch(entry("Exec=viewer --view %F\nPath=/srv\n"), {"/a.png", odd}));
    ASSERT_EQ(runner->detached.size(), 1u);
    // Quotes, spaces, the semicolon and the dollar sign arrive unchanged, because the files are
    // passed as a list of arguments and no shell splits them.
    EXPECT_EQ(runner->detached[0], (LaunchCommand{"viewer", {"--view", "/a.png", odd}, "/srv"}));

    runner->detached.clear();
    EXPECT_TRUE(launcher.launch(entry("Exec=viewer %f\n"), {"/a.png", odd}));
    EXPECT_EQ(runner->detached,
              (std::vector<LaunchCommand>{{"viewer", {"/a.png"}, ""}, {"viewer", {odd}, ""}}));
}

TEST_F(ApplicationLauncherTest, RunsTerminalApplicationsInsideTheTerminal)
{
    const auto editor = entry("Exec=vim %F\nTerminal=true\n");
    EXPECT_TRUE(ApplicationLauncher("/usr/bin/gnome-terminal").launch(editor, {"/a b.txt"}));
    ASSERT_EQ(runner->detached.size(), 1u);
    // The entry's command follows "--" for gnome-terminal, while the xterm launch in the next test
    // puts it after "-e".
    EXPECT_EQ(runner->detached[0],
              (LaunchCommand{"/usr/bin/gnome-terminal", {"--", "vim", "/a b.txt"}, ""}));

    // Without a terminal to run in, nothing starts.
    runner->detached.clear();
    EXPECT_FALSE(ApplicationLauncher("").launch(editor, {"/a"}));
    EXPECT_TRUE(runner->detached.empty());
}

// Finding the desktop's terminal may start its settings program: it is asked for only when an
// entry runs in one, and then once for the launch.
TEST_F(ApplicationLauncherTest, AsksForTheTerminalOnlyWhenAnEntryRunsInOne)
{
    int asked = 0;
    const ApplicationLauncher launcher(std::function<QString()>([&asked] {
        ++asked;
        return QStringLiteral("/usr/bin/xterm");
    }));
    EXPECT_TRUE(launcher.launch(entry("Exec=viewer %f\n"), {"/a", "/b"}));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(launcher.launch(entry("Exec=vim %f\nTerminal=true\n"), {"/a", "/b"}));
    EXPECT_EQ(asked, 1);
    // Each launch started two processes, so index 3 is the second file of the terminal launch. The
    // count of one above shows both of its processes shared a single lookup.
    ASSERT_EQ(runner->detached.size(), 4u);
    EXPECT_EQ(runner->detached[3], (LaunchCommand{"/usr/bin/xterm", {"-e", "vim", "/b"}, ""}));
}

TEST_F(ApplicationLauncherTest, StartsAnActionWithItsOwnCommand)
{
    const auto browser =
        entry("Exec=browser %u\nActions=private;\n"
              "[Desktop Action private]\nName=Private\nExec=browser --private %U\n");
    const ApplicationLauncher launcher("xterm");
    EXPECT_TRUE(launcher.launch(browser, {"/a b.html"}, "private"));
    ASSERT_EQ(runner->detached.size(), 1u);
    EXPECT_EQ(runner->detached[0].arguments, QStringList({"--private", "file:///a%20b.html"}));

    // An unknown action id fails instead of falling back to the entry's main command, and an
    // unterminated quote fails before anything starts. The count below therefore stays at the one
    // process of the first launch.
    EXPECT_FALSE(launcher.launch(browser, {"/a"}, "missing"));
    EXPECT_FALSE(launcher.launch(entry("Exec=\"unterminated %f\n"), {"/a"}));
    EXPECT_EQ(runner->detached.size(), 1u);
}

TEST_F(ApplicationLauncherTest, ReportsAProcessThatDidNotStart)
{
    runner->startSucceeds = false;
    EXPECT_FALSE(ApplicationLauncher("xterm").launch(entry("Exec=viewer %f\n"), {"/a", "/b"}));
    // Every file was still tried.
    EXPECT_EQ(runner->detached.size(), 2u);
}
