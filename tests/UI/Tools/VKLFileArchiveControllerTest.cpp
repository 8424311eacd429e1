#include "UI/Tools/VKLFileArchiveController.h"

#include "App/VKLShellHooks.h"
#include "Core/VKLConf.h"
#include "Core/VKLRunningWork.h"
#include "Support/EventDrain.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "Tools/VKLArchiveJobs.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Basic/VKLWindowController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

namespace tarnix::test {
namespace {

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
        return QTest::qWaitFor([] { return VKLRunningWork::shared().isEmpty(); }, 10000) &&
               drainPostedEvents();
    }

    RecordingAlertPresenter* m_alerts = nullptr;
    RecordingArchiveDelegate m_delegate;
};

} // namespace

TEST_F(VKLFileArchiveControllerTest, TheAfterArchivingStepRunsOnlyOnSuccess)
{
    const struct {
        qlonglong operation;
        bool itemsStay;
    } cases[] = {{0, true}, {3, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        const QString folder = path(QStringLiteral("case%1/Report").arg(c.operation));
        writeFile(folder + "/a.txt", "alpha");
        VKLConf::fileArchiveAfterArchivingOperation().set(c.operation);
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
    writeFile(path("docs/big.bin"), QByteArray(24 << 20, 'z'));
    VKLConf::fileArchiveAfterArchivingOperation().set(1);
    QPointer<VKLFileArchiveController> sheet =
        VKLFileArchiveController::present({path("docs/big.bin")}, &m_delegate);
    ASSERT_TRUE(sheet->outputPath());
    const QString archive = *sheet->outputPath();
    saveScreenshot(screenArea(*sheet, 8), "archive-sheet-running");
    sheet->onCancelClicked();
    EXPECT_EQ(m_delegate.answers, std::vector<bool>{false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(archive); }, 10000));
    ASSERT_TRUE(workEnded());
    EXPECT_EQ(m_delegate.answers, std::vector<bool>{false});
    EXPECT_TRUE(QFileInfo::exists(path("docs/big.bin")));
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
    auto* pane = new QWidget(&workspace);
    QPointer<VKLFileArchiveController> sheet =
        VKLFileArchiveController::present({path("docs/big.bin")}, &m_delegate, pane);
    ASSERT_TRUE(sheet);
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

// The strip blocks its workspace window, whose menu bar holds Quit: the strip answers the same
// key itself, and offers Quit in its context menu; both reach the application's quit (which
// asks first while the archive runs), and the archive goes on meanwhile.
TEST_F(VKLFileArchiveControllerTest, QuitIsReachedFromTheStripByItsKeyAndItsMenu)
{
    int quits = 0;
    auto& hooks = VKLShellHooks::shared();
    const auto restore = qScopeGuard([&hooks, before = hooks.quit] { hooks.quit = before; });
    hooks.quit = [&quits] { ++quits; };
    // Sparse: far more than is written while the case runs.
    makeDir(path("docs"));
    QFile big(path("docs/big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 36));
    big.close();
    QWidget workspace;
    workspace.setGeometry(300, 200, 900, 600);
    auto* blockedQuit = new QAction(&workspace);
    blockedQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    int blockedQuits = 0;
    QObject::connect(blockedQuit, &QAction::triggered, [&] { ++blockedQuits; });
    workspace.addAction(blockedQuit);
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
    QPointer<VKLFileArchiveController> sheet =
        VKLFileArchiveController::present({path("docs/big.bin")}, &m_delegate, &workspace);
    ASSERT_TRUE(sheet);
    sheet->activateWindow();
    // Not qWaitForWindowActive: a window counts as active while the one it is transient for is,
    // so that would return before the strip's own activation comes in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == sheet; }));

    QTest::keyClick(sheet, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(blockedQuits, 0);

    const QPoint background(sheet->width() / 2, 4);
    ASSERT_EQ(sheet->childAt(background), nullptr);
    QTest::mouseClick(sheet->windowHandle(), Qt::RightButton, {}, background);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    QAction* item = menu->actions().value(0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "Quit");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 2; }));
    EXPECT_TRUE(sheet) << "asking to quit ended the archive";
    EXPECT_TRUE(m_delegate.answers.empty());
    sheet->onCancelClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, 10000));
}

TEST_F(VKLFileArchiveControllerTest, NothingToWriteEndsWithoutAnAlert)
{
    makeDir(path("docs/empty"));
    VKLFileArchiveController::present({path("docs/empty")}, &m_delegate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_delegate.answers.empty(); }));
    EXPECT_EQ(m_delegate.answers, std::vector<bool>{false});
    EXPECT_FALSE(QFileInfo::exists(path("docs/empty.zip")));
    ASSERT_TRUE(workEnded());
    EXPECT_TRUE(m_alerts->messages.empty());
}

} // namespace tarnix::test
