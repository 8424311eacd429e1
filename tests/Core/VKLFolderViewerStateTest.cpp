/*
 * Checks which program VKLFolderViewerState finds as the folder viewer and which shell commands it
 * offers to change that. The fixture writes two desktop entries and a system default into the
 * test's own folders, and read() builds a new state from them, so a test edits a config file and
 * reads again to see the effect. Quoting of identifiers in the commands is tested on its own.
 */
#include "Core/VKLFolderViewerState.h"

#include "Support/TarnixTest.h"

namespace {

class VKLFolderViewerStateTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_apps = path("share/applications");
        m_userConfig = path("user-config");
        m_systemConfig = path("system-config");
        // Both entries claim inode/directory, so either can be the viewer and the mimeapps.list
        // files decide between them.
        for (const char* id : {"org.example.Files.desktop", "com.tessalwick.tarnix.desktop"})
            writeFile(m_apps + "/" + id, QByteArray("[Desktop Entry]\nType=Application\nName=") +
                                             id +
                                             "\nExec=files %U\nIcon=folder\n"
                                             "MimeType=inode/directory;\n");
        writeFile(m_systemConfig + "/mimeapps.list",
                  "[Default Applications]\ninode/directory=org.example.Files.desktop\n");
    }
    VKLFolderViewerState read() const
    {
        // The user folder is listed before the system one, and its default wins when both name a
        // viewer. No user list exists until a test writes it.
        return VKLFolderViewerState::read(platform::DesktopEntryIndex({m_apps}, "C"),
                                          {m_userConfig, m_systemConfig}, {});
    }

    QString m_apps, m_userConfig, m_systemConfig;
};

TEST_F(VKLFolderViewerStateTest, ShowsTheViewerAndCommandsBothWays)
{
    VKLFolderViewerState state = read();
    EXPECT_EQ(state.viewerId, "org.example.Files.desktop");
    EXPECT_EQ(state.setupCommand,
              "xdg-mime default com.tessalwick.tarnix.desktop inode/directory;");
    EXPECT_EQ(state.restoreCommand, "xdg-mime default org.example.Files.desktop inode/directory;");

    // Once the user's own list makes this program the viewer, restoring still names the
    // desktop's viewer, not ours.
    writeFile(m_userConfig + "/mimeapps.list",
              "[Default Applications]\ninode/directory=com.tessalwick.tarnix.desktop\n");
    // A state is a snapshot of the files, so the new user list shows only in a fresh read.
    state = read();
    EXPECT_EQ(state.viewerId, "com.tessalwick.tarnix.desktop");
    // The fixture gives each entry its id as its Name, hence the same text as viewerId.
    EXPECT_EQ(state.viewerName, "com.tessalwick.tarnix.desktop");
    EXPECT_EQ(state.restoreCommand, "xdg-mime default org.example.Files.desktop inode/directory;");
}

TEST_F(VKLFolderViewerStateTest, UnsafeIdentifiersAreQuoted)
{
    EXPECT_EQ(VKLFolderViewerState::shellQuoted("a.desktop"), "a.desktop");
    EXPECT_EQ(VKLFolderViewerState::shellQuoted("x;rm -rf ~.desktop"), "'x;rm -rf ~.desktop'");
    // A single quote cannot stand inside single quotes, so the text is closed, an escaped quote is
    // added, and it is opened again: 'it' then \' then 's.desktop'.
    EXPECT_EQ(VKLFolderViewerState::shellQuoted("it's.desktop"), "'it'\\''s.desktop'");
}

} // namespace
