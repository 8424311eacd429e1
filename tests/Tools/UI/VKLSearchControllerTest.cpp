/*
 * Drives the search window against fakes that record instead of opening windows or touching the
 * real clipboard. The fixture saves a workspace named "Work", ties it to a recorded window and
 * lays out a small tree under "s"; searchWork() then runs one search to its end, and the tests
 * compare the results and the recorded calls. Both tests carry the DISABLED_ prefix, so GoogleTest
 * skips them unless disabled tests are asked for.
 */
#include "Tools/UI/VKLSearchController.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLTarnixData.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingWorkspaceOpener.h"
#include "Support/TarnixTest.h"
#include "Tools/UI/VKLSearchTableView.h"
#include "Tools/VKLSearchQuery.h"
#include "UI/Basic/Screenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tarnix::test {
namespace {

class VKLSearchControllerTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_opener = &installFake<RecordingWorkspaceOpener>();
        auto clipboard = std::make_unique<FakeClipboard>();
        // Take the raw pointer before the move: afterwards the local unique_ptr is empty, and the
        // tests still need to read what was copied.
        m_clipboard = clipboard.get();
        platform::Clipboard::setGeneral(std::move(clipboard));
        makeDir(VKLDataCenter::shared().spacePath());
        VKLTarnixData data;
        data.frame = QRectF(0, 0, 800, 600);
        ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(data, "Work"));
        // The cast relies on the recording opener installed above; with another opener the window
        // would be of another type.
        m_window = static_cast<RecordingWorkspaceWindow*>(
            m_opener->openWorkspaceWindow("Work", true, false));
        m_window->rootPaths = {path("s")};
        writeFile(path("s/Annual Report.pdf"));
        writeFile(path("s/Sub/report notes.txt"));
        makeDir(path("s/Reports"));
    }

    // Shows the window for "Work", searching that workspace's folders for the text.
    VKLSearchController& searchWork(const QString& text)
    {
        VKLSearchController::show("Work");
        VKLSearchController& controller = *VKLSearchController::shared();
        controller.scopeButton()->setCurrentIndex(controller.scopeButton()->findText("Work"));
        controller.inputTextField()->setText(text);
        controller.startSearch();
        // Gathering goes on after startSearch() returns, so the event loop is run until it ends,
        // for at most ten seconds. Reading the row count earlier could see a partial list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.query()->isGathering(); }, 10000));
        return controller;
    }

    RecordingWorkspaceOpener* m_opener = nullptr;
    RecordingWorkspaceWindow* m_window = nullptr;
    FakeClipboard* m_clipboard = nullptr;
};

} // namespace

TEST_F(VKLSearchControllerTest, DISABLED_FindsShowsAndOpensInTheWorkspaceWindow)
{
    VKLSearchController& controller = searchWork("report");
    // The three are "Annual Report.pdf", "report notes.txt" in Sub and the folder "Reports": case
    // is ignored, subfolders are searched and part of a name is enough.
    ASSERT_EQ(controller.query()->model()->rowCount(), 3);
    saveScreenshot(screenArea(*controller.window(), 8), "search-window-rows");

    // Down in the field selects the first row in the list.
    QTest::keyClick(controller.inputTextField(), Qt::Key_Down);
    EXPECT_EQ(controller.selectedPaths().size(), 1);

    controller.tableView()->selectAll();
    controller.copySelection(true);
    EXPECT_EQ(m_clipboard->fileUrls().size(), 3);
    EXPECT_EQ(m_clipboard->string("application/x-tarnix-action"), "cut");

    controller.openSelectionInWorkspace();
    // All three selected results arrive as one recorded opening, with the layout flag false; the
    // folder opened in the next test records true.
    ASSERT_EQ(m_window->openedPanes.size(), 1u);
    EXPECT_EQ(m_window->adjustLayoutFlags, std::vector<bool>{false});
    EXPECT_FALSE(controller.window()->isVisible());
}

TEST_F(VKLSearchControllerTest, DISABLED_FoldersOpenInPanesAndTheWorkspaceScopeFollowsTheWindow)
{
    VKLSearchController& controller = searchWork("reports");
    // The final "s" leaves out "Annual Report.pdf" and "report notes.txt", so the folder alone
    // matches.
    ASSERT_EQ(controller.query()->model()->rowCount(), 1);
    controller.openResult({path("s/Reports")});
    ASSERT_EQ(m_window->openedPanes.size(), 1u);
    EXPECT_EQ(m_window->openedPanes.front().front().folder, path("s/Reports"));
    EXPECT_EQ(m_window->adjustLayoutFlags, std::vector<bool>{true});

    // Shown again: the workspace scope stays on the asking window's workspace.
    VKLSearchController::show("Work");
    EXPECT_EQ(controller.scopeButton()->currentText(), "Work");
    controller.closeWindow();
}

} // namespace tarnix::test
