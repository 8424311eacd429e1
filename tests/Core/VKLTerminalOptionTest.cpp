/*
 * Checks how the terminal setting turns into a program path. The default terminal is looked for on
 * PATH, so each test fills a folder with its own programs, or none, and points PATH there through
 * ScopedPath before asking. The option is then set, reset or given a value of the wrong type, and
 * its answer is compared with the path that the search should find.
 */
#include "Core/VKLConf.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Support/TarnixTest.h"

#include <QFile>

using tarnix::test::TarnixTest;

// Puts PATH into the test's folder for the life of the object.
class ScopedPath {
public:
    explicit ScopedPath(const QString& path)
        : m_saved(qgetenv("PATH"))
    {
        // PATH takes bytes, so the folder goes through the same encoding as other file names.
        qputenv("PATH", platform::encodeFileName(path));
    }
    ~ScopedPath() { qputenv("PATH", m_saved); }

private:
    // Taken in the initialiser list, before the constructor body replaces the variable.
    QByteArray m_saved;
};

class VKLTerminalOptionTest : public TarnixTest {
protected:
    // A folder on PATH holding an executable "x-terminal-emulator", or none.
    QString installDefaultTerminal()
    {
        const QString program = path("bin/x-terminal-emulator");
        writeFile(program, "#!/bin/sh\n");
        // A freshly written file is not executable, and the search is for a program that can be
        // run.
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        return program;
    }
};

TEST_F(VKLTerminalOptionTest, TheDefaultTerminalsNamesReadAsItsPathOnThisSystem)
{
    const QString systemTerminal = installDefaultTerminal();
    ScopedPath onPath(path("bin"));
    // Nothing stored, the bare name and the usual full path all lead to the program found on PATH.
    // Other paths are returned as stored, even one that differs only in case, and an empty string
    // stays empty instead of falling back to the default.
    const struct {
        std::optional<QString> stored;
        QString expected;
    } cases[] = {
        {std::nullopt, systemTerminal},
        {QString("x-terminal-emulator"), systemTerminal},
        {QString("/usr/bin/x-terminal-emulator"), systemTerminal},
        {QString("/usr/bin/konsole"), "/usr/bin/konsole"},
        {QString("/usr/bin/X-Terminal-Emulator"), "/usr/bin/X-Terminal-Emulator"},
        {QString(""), ""}, // the user chose no terminal
    };
    const auto& option = VKLConf::terminalApp();
    EXPECT_EQ(option.key(), "settings_terminal_app");
    EXPECT_EQ(option.def(), systemTerminal);
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.stored.value_or("(nothing)")));
        if (c.stored)
            option.set(*c.stored);
        else
            option.reset();
        EXPECT_EQ(option.value(), c.expected);
    }
    // A stored number is no path, so the option answers as if nothing were stored.
    platform::SettingsStore::shared().setObject(option.key(), 7);
    EXPECT_EQ(option.value(), systemTerminal);
}

TEST_F(VKLTerminalOptionTest, WithoutADefaultTerminalOnPathItsUsualPlaceIsUsed)
{
    // The folder exists but holds no program, so the search finds nothing.
    makeDir(path("empty"));
    ScopedPath onPath(path("empty"));
    const auto& option = VKLConf::terminalApp();
    EXPECT_EQ(option.value(), "/usr/bin/x-terminal-emulator");
    // The bare name also resolves to the usual place, although no such program was found.
    option.set("x-terminal-emulator");
    EXPECT_EQ(option.value(), "/usr/bin/x-terminal-emulator");
    EXPECT_EQ(VKLConf::terminalApps().first(), "/usr/bin/x-terminal-emulator");
}

TEST_F(VKLTerminalOptionTest, WithoutDebiansTerminalAnotherInstalledOneIsUsed)
{
    writeFile(path("bin/xterm"), "#!/bin/sh\n");
    // Only xterm is on PATH here, and it must be chosen before the fixed path is used.
    QFile::setPermissions(path("bin/xterm"), QFile::ReadOwner | QFile::ExeOwner);
    ScopedPath onPath(path("bin"));
    EXPECT_EQ(VKLConf::terminalApp().value(), path("bin/xterm"));
}

TEST_F(VKLTerminalOptionTest, WhetherATerminalIsSetIsKnownWithoutLookingForIt)
{
    makeDir(path("bin"));
    ScopedPath onPath(path("bin"));
    const auto& option = VKLConf::terminalApp();
    // The folder is still empty, so a yes shows that the answer comes from the setting and not
    // from a search.
    EXPECT_TRUE(option.hasProgram());
    // Installed after the question: the path is looked for only now.
    const QString systemTerminal = installDefaultTerminal();
    EXPECT_EQ(option.value(), systemTerminal);
    // An empty string is the choice of no terminal, the one value here for which hasProgram is
    // false.
    option.set("");
    EXPECT_FALSE(option.hasProgram());
    option.set("/usr/bin/konsole");
    EXPECT_TRUE(option.hasProgram());
}
