/*
 * Drives the archive sheet through real archiving jobs in the test's own folder and checks what
 * its delegate hears, what is left on disk and that no alert appears. The sheet starts work as
 * soon as it is presented; the answer, the removal of a partial archive and the sheet's own
 * deletion can come at different times, so each is waited for separately. Settings are written
 * before the sheet is presented.
 */
#include "UI/File/VKLFileArchiveController.h"

#include "Core/VKLConf.h"
#include "Core/VKLRunningWork.h"
#include "Support/EventDrain.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "Tools/VKLArchiveJobs.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Basic/VKLWindowController.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace tarnix::test {
namespace {

// Keeps each answer in order, so that a second answer for the same archive shows up as an extra
// element.
struct RecordingArchiveDelegate : VKLFileArchiveDelegate {
    void archiveControllerDidFinish(VKLFileArchiveController&, bool success) override
    {
        answers.push_back(success);
    }
    std::vector<bool> answers;
};

class VKLFileArchiveControllerTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_alerts = &installFake<RecordingAlertPresenter>();
    }
    // The archive's work left the list of running work (the last step of its end), and what
    // its end queued has had its turn: any later answer or alert would have come by then.
    static bool workEnded()
    {
        // Events are drained only once the work list is empty; a timeout after 10 seconds makes
        // the whole result false.
        return QTest::qWaitFor([] { return VKLRunningWork::shared().isEmpty(); }, 10000) &&
               drainPostedEvents();
    }

    RecordingAlertPresenter* m_alerts = nullptr;
    RecordingArchiveDelegate m_delegate;
};

} // namespace

TEST_F(VKLFileArchiveControllerTest, TheAfterArchivingStepRunsOnlyOnSuccess)
{
    // Operations 0 and 3 leave the archived folder where it is; 1 and 2 take it away.
    const struct {
        qlonglong operation;
        bool itemsStay;
    } cases[] = {{0, true}, {3, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        // Each operation has its own parent folder, so the archive of one case, such as
        // case0/Report.zip, cannot meet that of another.
        const QString folder = path(QStringLiteral("case%1/Report").arg(c.operation));
        writeFile(folder + "/a.txt", "alpha");
        VKLConf::fileArchiveAfterArchivingOperation().set(c.operation);
        // The delegate is shared by all cases: an old answer left here would end the wait below at
        // once.
        m_delegate.answers.clear();
        QPointer<VKLFileArchiveController> sheet =
            VKLFileArchiveController::present({folder}, &m_delegate);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_delegate.answers.empty(); }, 10000));
        EXPECT_EQ(m_delegate.answers, std::vector<bool>{true}) << c.operation;
        EXPECT_TRUE(QFileInfo::exists(folder + ".zip")) << c.operation;
        EXPECT_EQ(QFileInfo::exists(folder), c.itemsStay) << c.operation;
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    }
    EXPECT_TRUE(m_alerts->messages.empty());
}

TEST_F(VKLFileArchiveControllerTest, StopEndsAtOnceAndTheArchiveGoes)
{
    // 24 MiB gives the job enough to do that it should still be running when it is stopped.
    writeFile(path("docs/big.bin"), QByteArray(24 << 20, 'z'));
    // Had the after-archiving step run, operation 1 would have taken the source away, so the
    // source still being there shows that it was skipped.
    VKLConf::fileArchiveAfterArchivingOperation().set(1);
    QPointer<VKLFileArchiveController> sheet =
        VKLFileArchiveController::present({path("docs/big.bin")}, &m_delegate);
    ASSERT_TRUE(sheet->outputPath());
    // Copied out, because the sheet may be deleted before the path is checked.
    const QString archive = *sheet->outputPath();
    saveScreenshot(screenArea(*sheet, 8), "archive-sheet-running");
    // The answer has to arrive within this call, as no event is processed before the next check.
    // The archive file may go later, and the end of the work must not bring a second answer.
    sheet->onCancelClicked();
    EXPECT_EQ(m_delegate.answers, std::vector<bool>{false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(archive); }, 10000));
    ASSERT_TRUE(workEnded());
    EXPECT_EQ(m_delegate.answers, std::vector<bool>{false});
    EXPECT_TRUE(QFileInfo::exists(path("docs/big.bin")));
    // Hidden files are listed too, so that a leftover with a dotted name would also be noticed.
    EXPECT_EQ(QDir(path("docs")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
    EXPECT_TRUE(m_alerts->messages.empty());
}

// Quitting closes every window; the sheet's close request stops the archive and the window
// really closes, so the quit goes on (a window that refused would refuse it).
TEST_F(VKLFileArchiveControllerTest, ACloseRequestStopsTheArchiveAndClosesTheSheet)
{
    writeFile(path("docs/big.bin"), QByteArray(24 << 20, 'z'));
    QPointer<VKLFileArchiveController> sheet =
        VKLFileArchiveController::present({path("docs/big.bin")}, &m_delegate);
    ASSERT_TRUE(sheet->outputPath());
    const QString archive = *sheet->outputPath();
    // close() returns true only if the widget accepted the close event.
    EXPECT_TRUE(sheet->close());
    EXPECT_EQ(m_delegate.answers, std::vector<bool>{false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(archive); }, 10000));
    VKLArchiveJobs::shared().shutDown();
    EXPECT_EQ(QDir(path("docs")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
    EXPECT_TRUE(m_alerts->messages.empty());
}

// The sheet opens over the middle of its workspace window, as a window the program keeps
// track of (and so can be dragged by its background), tied to that window so that it stays
// above it.
TEST_F(VKLFileArchiveControllerTest, TheSheetOpensCentredOnItsWorkspaceWindow)
{
    writeFile(path("docs/big.bin"), QByteArray(24 << 20, 'z'));
    QWidget workspace;
    workspace.setGeometry(300, 200, 900, 600);
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
    // The sheet is given a pane inside the workspace, not the window itself, and has to find the
    // top-level window from it.
    auto* pane = new QWidget(&workspace);
    QPointer<VKLFileArchiveController> sheet =
        VKLFileArchiveController::present({path("docs/big.bin")}, &m_delegate, pane);
    ASSERT_TRUE(sheet);
    // The two centres may differ by up to 4 pixels, horizontal and vertical distance added
    // together.
    EXPECT_LE(
        (sheet->frameGeometry().center() - workspace.frameGeometry().center()).manhattanLength(),
        4);
    bool kept = false;
    for (const auto& controller : VKLWindowController::openWindowControllers())
        kept = kept || controller->window() == sheet.data();
    EXPECT_TRUE(kept);
    ASSERT_TRUE(sheet->windowHandle());
    EXPECT_EQ(sheet->windowHandle()->transientParent(), workspace.windowHandle());
    sheet->onCancelClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, 10000));
}

TEST_F(VKLFileArchiveControllerTest, NothingToWriteEndsWithoutAnAlert)
{
    // A folder without files gives the archive no content: the delegate hears false once and no
    // zip is left behind.
    makeDir(path("docs/empty"));
    VKLFileArchiveController::present({path("docs/empty")}, &m_delegate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_delegate.answers.empty(); }));
    EXPECT_EQ(m_delegate.answers, std::vector<bool>{false});
    EXPECT_FALSE(QFileInfo::exists(path("docs/empty.zip")));
    ASSERT_TRUE(workEnded());
    EXPECT_TRUE(m_alerts->messages.empty());
}

} // namespace tarnix::test
