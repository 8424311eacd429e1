/*
 * Checks how a terminal's command line is built and how the terminal to start is chosen. The first
 * test compares argument lists and needs no installed program. The others put stub programs in a
 * temporary bin folder, make it the whole of PATH and write the settings files a desktop would,
 * then ask which program wins. The order they pin down is $TERMINAL, Debian's alternative, the
 * desktop's own setting, then the common terminals.
 */
#include "Platform/Desktop/TerminalCommand.h"

#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QScopeGuard>

using platform::LaunchCommand;

// A terminal is recognised by the last part of its path, so /usr/bin/xfce4-terminal gets its own
// options, while an unknown one falls back to -e. Where a terminal has no folder option here, the
// folder is still carried as the last field of LaunchCommand.
TEST(TerminalCommandTest, EachTerminalGetsTheFolderAndTheCommandItsOwnWay)
{
    const QString folder = "/home/u/My Files";
    // The space in the file name shows that the command stays a list: "/a b.txt" must arrive as
    // one argument, neither split nor quoted.
    const QStringList run{"vim", "/a b.txt"};
    const struct {
        const char* terminal;
        QStringList atFolder;
        QStringList running;
    } cases[] = {
        {"x-terminal-emulator", {}, {"-e", "vim", "/a b.txt"}},
        {"/usr/bin/xterm", {}, {"-e", "vim", "/a b.txt"}},
        {"gnome-terminal",
         {"--working-directory=/home/u/My Files"},
         {"--working-directory=/home/u/My Files", "--", "vim", "/a b.txt"}},
        {"konsole", {"--workdir", folder}, {"--workdir", folder, "-e", "vim", "/a b.txt"}},
        {"/usr/bin/xfce4-terminal",
         {"--working-directory=/home/u/My Files"},
         {"--working-directory=/home/u/My Files", "-x", "vim", "/a b.txt"}},
        {"kitty", {"--directory", folder}, {"--directory", folder, "vim", "/a b.txt"}},
        {"wezterm",
         {"start", "--cwd", folder},
         {"start", "--cwd", folder, "--", "vim", "/a b.txt"}},
        {"/opt/unknown-term", {}, {"-e", "vim", "/a b.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        EXPECT_EQ(platform::terminalCommandAt(c.terminal, folder),
                  (LaunchCommand{c.terminal, c.atFolder, folder}));
        EXPECT_EQ(platform::terminalCommandRunning(c.terminal, run, folder),
                  (LaunchCommand{c.terminal, c.running, folder}));
    }
    // No folder: no folder option, and the terminal starts where we are.
    EXPECT_EQ(platform::terminalCommandRunning("gnome-terminal", run),
              (LaunchCommand{"gnome-terminal", {"--", "vim", "/a b.txt"}, ""}));
}

// Keeps the tests apart from the machine's own terminals by changing PATH and TERMINAL, and puts
// both back afterwards.
class TerminalDefaultTest : public tarnix::test::TarnixTest {
protected:
    // The user's $TERMINAL would come before everything looked for here.
    void SetUp() override
    {
        TarnixTest::SetUp();
        qunsetenv("TERMINAL");
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        // A null value means the variable was not set at all, which differs from set but empty, so
        // it is unset again.
        if (m_terminal.isNull())
            qunsetenv("TERMINAL");
        else
            qputenv("TERMINAL", m_terminal);
        TarnixTest::TearDown();
    }
    // The search needs an executable file, not a working one, so a bare shell script stands for
    // the program.
    void installProgram(const QString& name)
    {
        writeFile(path("bin/" + name), "#!/bin/sh\n");
        QFile::setPermissions(path("bin/" + name), QFile::ReadOwner | QFile::ExeOwner);
    }

    // Both values are read while the fixture is constructed, before SetUp unsets TERMINAL.
    QByteArray m_path = qgetenv("PATH");
    QByteArray m_terminal = qgetenv("TERMINAL");
};

TEST_F(TerminalDefaultTest, PrefersDebiansTerminalThenAKnownOne)
{
    makeDir(path("bin"));
    qputenv("PATH", path("bin").toUtf8());
    EXPECT_EQ(platform::defaultTerminalProgram(), QString());
    installProgram("xterm");
    installProgram("konsole");
    // Konsole wins although xterm was installed first: the known terminals have an order of their
    // own.
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/konsole"));
    installProgram("x-terminal-emulator");
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/x-terminal-emulator"));
}

// The desktop's preferred terminal (xdg-terminals.list, desktop-specific first) comes before
// the common ones when Debian's alternative is missing.
TEST_F(TerminalDefaultTest, TheDesktopsPreferredTerminalComesBeforeTheCommonOnes)
{
    makeDir(path("bin"));
    qputenv("PATH", path("bin").toUtf8());
    installProgram("xterm");
    installProgram("foot");
    installProgram("kitty");
    const QString applications = home() + "/.local/share/applications/";
    writeFile(applications + "foot.desktop",
              "[Desktop Entry]\nType=Application\nName=Foot\nExec=foot\n");
    // The argument in Exec is there to be dropped, as the result is expected to be the bare
    // program path.
    writeFile(applications + "kitty.desktop",
              "[Desktop Entry]\nType=Application\nName=Kitty\nExec=kitty --single\n");
    writeFile(home() + "/.config/xdg-terminals.list", "# mine\nkitty.desktop\n");
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/kitty"));
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "Sway");
    // The file's prefix is the desktop's name in lower case. The missing entry is skipped, the
    // ":new" suffix does not stop foot.desktop from being found, and kitty from the general list
    // follows, giving foot, then kitty.
    writeFile(home() + "/.config/sway-xdg-terminals.list", "missing.desktop\nfoot.desktop:new\n");
    EXPECT_EQ(platform::preferredTerminalPrograms(),
              (QStringList{path("bin/foot"), path("bin/kitty")}));
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/foot"));
    qputenv("XDG_CURRENT_DESKTOP", desktop);
}

// The desktop's own choice comes first: $TERMINAL (a command line, split without a shell), then
// Debian's alternative, then KDE's setting; a named program that is not installed is passed by.
TEST_F(TerminalDefaultTest, TheDesktopsOwnChoiceComesFirst)
{
    makeDir(path("bin"));
    qputenv("PATH", path("bin").toUtf8());
    installProgram("xterm");
    installProgram("konsole");
    installProgram("kitty");
    // The same key under [KDE] is a decoy: xterm is installed, so it would show up in the result
    // if the group were ignored.
    writeFile(
        home() + "/.config/kdeglobals",
        "[KDE]\nTerminalApplication=xterm\n[General]\nTerminalApplication=konsole --nofork\n");
    EXPECT_EQ(platform::desktopTerminalPrograms(), QStringList{path("bin/konsole")});
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/konsole"));
    installProgram("x-terminal-emulator");
    // The quoted title must survive the splitting, and only the first word, kitty, names the
    // program.
    qputenv("TERMINAL", "kitty -1 --title 'a b'");
    EXPECT_EQ(
        platform::desktopTerminalPrograms(),
        (QStringList{path("bin/kitty"), path("bin/x-terminal-emulator"), path("bin/konsole")}));
    qputenv("TERMINAL", "not-installed");
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/x-terminal-emulator"));
    const QStringList looked = platform::terminalsLookedFor();
    EXPECT_EQ(looked.mid(0, 2), (QStringList{"$TERMINAL", "x-terminal-emulator"}));
    EXPECT_TRUE(looked.contains("gnome-terminal") && looked.contains("konsole"));
}

// GNOME's choice takes starting its settings program: it is asked only in a GNOME session and
// only when $TERMINAL and Debian's alternative name no installed terminal; its answer still
// comes before KDE's.
TEST_F(TerminalDefaultTest, GnomesSettingsProgramRunsOnlyWhenNothingBeforeItAnswers)
{
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    const auto restoreDesktop = qScopeGuard([&] { qputenv("XDG_CURRENT_DESKTOP", desktop); });
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    makeDir(path("bin"));
    qputenv("PATH", path("bin").toUtf8());
    const QString asked = path("asked");
    writeFile(path("bin/gsettings"),
              ("#!/bin/sh\necho >> '" + asked + "'\necho \"'kitty'\"\n").toUtf8());
    QFile::setPermissions(path("bin/gsettings"), QFile::ReadOwner | QFile::ExeOwner);
    installProgram("kitty");
    installProgram("konsole");
    writeFile(home() + "/.config/kdeglobals", "[General]\nTerminalApplication=konsole\n");
    // A file that does not exist yet counts as no runs.
    const auto timesAsked = [&] {
        QFile file(asked);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };

    installProgram("x-terminal-emulator");
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/x-terminal-emulator"));
    qputenv("TERMINAL", "konsole");
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/konsole"));
    EXPECT_EQ(timesAsked(), 0);

    // Named but not installed: the next source is asked.
    qputenv("TERMINAL", "not-installed");
    QFile::remove(path("bin/x-terminal-emulator"));
    EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/kitty"));
    EXPECT_EQ(timesAsked(), 1);
    // The full list still asks every source.
    EXPECT_EQ(platform::desktopTerminalPrograms(),
              (QStringList{path("bin/kitty"), path("bin/konsole")}));
    // One run from the default lookup above and one from the full list make two.
    EXPECT_EQ(timesAsked(), 2);

    // Outside GNOME its key holds no choice of the desktop's: KDE's setting answers.
    for (const char* other : {"KDE", "XFCE", ""}) {
        qputenv("XDG_CURRENT_DESKTOP", other);
        EXPECT_EQ(platform::defaultTerminalProgram(), path("bin/konsole")) << other;
    }
    // Still two after three more lookups, so outside GNOME the program was not even started.
    EXPECT_EQ(timesAsked(), 2);
}
