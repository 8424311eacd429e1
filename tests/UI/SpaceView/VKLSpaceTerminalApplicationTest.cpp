// A file whose application runs in a terminal, opened from a pane before the desktop has said
// where its terminal is: the window goes on while the desktop's settings tool is asked, and the
// application starts in the desktop's terminal once it has answered.

#include "Core/VKLConf.h"
#include "Support/InstallFake.h"
#include "Support/PaintCount.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/SlowDesktopTerminal.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/SpaceView/ListPaneWindow.h"

#include <QTest>

namespace {

class VKLSpaceTerminalApplicationTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("a");
        writeFile(path("a/notes.txt"), "x");
        writeFile(home() + "/.local/share/applications/tarnixtest-pager.desktop",
                  "[Desktop Entry]\nType=Application\nName=TarnixTest Pager\nExec=pager %F\n"
                  "Terminal=true\nMimeType=text/plain;\n");
        writeFile(home() + "/.config/mimeapps.list",
                  "[Default Applications]\ntext/plain=tarnixtest-pager.desktop;\n");
        m_runner = &tarnix::test::installFake<tarnix::test::RecordingProcessRunner>();
    }

    tarnix::test::RecordingProcessRunner* m_runner = nullptr;
    tarnix::test::ListPaneWindow m_window;
};

// A double click on the file while the desktop's settings tool has not answered: the click
// returns at once, nothing is started yet and the list paints; once the tool answers, the
// application runs on the file in the terminal it named. The window held still for the tool
// (two seconds at most), then settled on a fallback terminal for the rest of the run.
TEST_F(VKLSpaceTerminalApplicationTest, AFileOpenedBeforeTheTerminalIsKnownWaitsWithoutBlocking)
{
    const tarnix::test::SlowDesktopTerminal desktop(path("desktop"));
    ASSERT_EQ(desktop.error(), QString());
    ASSERT_TRUE(m_window.open("Terminal", "notes.txt"));
    ASSERT_FALSE(VKLConf::systemTerminalPathKnown());

    QWidget* viewport = m_window.list()->outlineView()->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, m_window.row("notes.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.asked(); }));
    EXPECT_TRUE(m_runner->detached.empty()) << "the double click waited for the settings tool";
    {
        const tarnix::test::PaintCount painted(*viewport);
        viewport->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints() > 0; }));
    }

    desktop.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_runner->detached.empty(); }, 10000));
    ASSERT_EQ(m_runner->detached.size(), 1u);
    EXPECT_EQ(m_runner->detached.front().program, desktop.terminal());
    EXPECT_EQ(m_runner->detached.front().arguments,
              (QStringList{"-e", "pager", path("a/notes.txt")}));
}

} // namespace
