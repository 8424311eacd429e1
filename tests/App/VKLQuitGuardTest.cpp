#include "App/VKLQuitGuard.h"

#include "Core/VKLRunningWork.h"
#include "Operations/OperationTestSupport.h"
#include "Support/EventDrain.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"

namespace tarnix::test {
namespace {

// The guard between a quit and the running copies: one big file is copied and held in its
// first chunk until the test lets it go.
class VKLQuitGuardTest : public OperationTest {
protected:
    void SetUp() override
    {
        OperationTest::SetUp();
        alerts = &installFake<RecordingAlertPresenter>();
        writeFile(path("src/big.img"), QByteArray(1 << 20, 'b'));
        makeDir(path("dst"));
        guardHolder = std::make_unique<VKLQuitGuard>([this] { ++quits; });
    }
    void TearDown() override
    {
        guardHolder.reset();
        OperationTest::TearDown();
    }

    void startHeldCopy()
    {
        gate.hold(platform::FileSystem::Step::write, "/dst/big.img");
        start({makeItem(VKLFileOperation::copy, path("src/big.img"), path("dst/big.img"))});
        ASSERT_TRUE(gate.waitUntilReached());
    }
    bool waitForQuit()
    {
        return QTest::qWaitFor([&] { return quits > 0; }, 10000);
    }

    RecordingAlertPresenter* alerts = nullptr;
    int quits = 0;
    std::unique_ptr<VKLQuitGuard> guardHolder;
    VKLQuitGuard& guard() { return *guardHolder; }
};

TEST_F(VKLQuitGuardTest, WithNothingRunningQuitsWithoutAQuestion)
{
    guard().requestQuit();
    ASSERT_TRUE(waitForQuit());
    EXPECT_TRUE(alerts->questions.empty());
}

// Asked once however often Quit is pressed; Cancel (also Return, the default) keeps the copy
// running; "Stop and Quit" stops it, cleans up and quits once the task has ended.
TEST_F(VKLQuitGuardTest, AsksOnceThenStopsEverythingAndQuits)
{
    startHeldCopy();
    guard().requestQuit();
    guard().requestQuit();
    ASSERT_EQ(alerts->questions.size(), 1u);
    const platform::AlertQuestion& question = alerts->questions.front();
    EXPECT_EQ(question.text, "Stop 1 operation and quit?");
    EXPECT_EQ(question.acceptTitle, "&Stop and Quit");
    EXPECT_EQ(question.rejectTitle, "Cancel");
    EXPECT_TRUE(question.rejectIsDefault);
    ASSERT_TRUE(alerts->answer(false));
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(VKLFileOperationManager::shared().tasks()->size(), 1u);

    guard().requestQuit();
    ASSERT_EQ(alerts->questions.size(), 2u);
    ASSERT_TRUE(alerts->answer(true));
    EXPECT_EQ(quits, 0) << "quit before the copy wound down";
    gate.open();
    ASSERT_TRUE(waitForQuit());
    EXPECT_TRUE(VKLFileOperationManager::shared().tasks()->empty());
    EXPECT_EQ(namesIn(path("dst")), QStringList());
    EXPECT_EQ(contentsOf(path("src/big.img")).size(), 1 << 20);
    ASSERT_TRUE(drainPostedEvents()); // a second quit would be queued by now
    EXPECT_EQ(quits, 1);
}

// The session's signal asks nothing; a question still open is dropped.
TEST_F(VKLQuitGuardTest, TheSessionsEndStopsWithoutAQuestion)
{
    startHeldCopy();
    guard().requestQuit();
    guard().quitNow();
    gate.open();
    ASSERT_TRUE(waitForQuit());
    EXPECT_EQ(namesIn(path("dst")), QStringList());
    alerts->answer(true);
    ASSERT_TRUE(drainPostedEvents()); // a second quit would be queued by now
    EXPECT_EQ(quits, 1);
}

// The last window closed while a copy runs: the copy completes, then the program quits, unless
// a window was opened again meanwhile.
TEST_F(VKLQuitGuardTest, TheLastWindowClosedLetsTheCopyFinishFirst)
{
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "a window opened again" : "no window");
        quits = 0;
        const QString target = path(reopened ? "dst/again.img" : "dst/big.img");
        Gate held;
        held.hold(platform::FileSystem::Step::write, target);
        start({makeItem(VKLFileOperation::copy, path("src/big.img"), target)});
        ASSERT_TRUE(held.waitUntilReached());
        bool windowOpen = false;
        guard().quitWhenIdle([&] { return !windowOpen; });
        QCoreApplication::processEvents();
        EXPECT_EQ(quits, 0);
        windowOpen = reopened;
        held.open();
        ASSERT_TRUE(waitForTasks());
        ASSERT_TRUE(drainPostedEvents()); // the quit is queued on the task's end
        EXPECT_EQ(quits, reopened ? 0 : 1);
        EXPECT_EQ(contentsOf(target).size(), 1 << 20);
        platform::FileSystem::shared().setFaultHook({});
    }
}

// Work besides file operations (an archive, an eject) counts and is named with the copies;
// "Stop and Quit" stops all of it and quits once the last has ended.
TEST_F(VKLQuitGuardTest, OtherLongWorkIsNamedAndStoppedWithTheCopies)
{
    startHeldCopy();
    VKLRunningWork& work = VKLRunningWork::shared();
    int archiveStops = 0;
    const auto archive =
        work.add(QStringLiteral("Compressing “Docs.zip”..."), [&] { ++archiveStops; });
    guard().requestQuit();
    ASSERT_EQ(alerts->questions.size(), 1u);
    EXPECT_EQ(alerts->questions.front().text, "Stop 2 operations and quit?");
    EXPECT_TRUE(alerts->questions.front().informativeText.startsWith(
        "Copying “big.img”...\nCompressing “Docs.zip”...\n\n"))
        << alerts->questions.front().informativeText.toStdString();

    ASSERT_TRUE(alerts->answer(true));
    EXPECT_EQ(archiveStops, 1);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    // A quit the task's end asked for is queued for the next turn of the loop: run that turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 0) << "quit while the archive still wrote";
    work.remove(archive);
    ASSERT_TRUE(waitForQuit());
}

// The question goes by itself once everything it asks about has ended, and the quit goes on;
// work that ends while others go on leaves it up.
TEST_F(VKLQuitGuardTest, AQuestionWhoseWorkEndedGoesAndTheQuitGoesOn)
{
    VKLRunningWork& work = VKLRunningWork::shared();
    const auto first = work.add(QStringLiteral("Compressing “A.zip”..."), {});
    const auto second = work.add(QStringLiteral("Ejecting “Stick”..."), {});
    guard().requestQuit();
    ASSERT_EQ(alerts->openQuestions(), 1);
    work.remove(first);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts->openQuestions(), 1);
    EXPECT_EQ(quits, 0);

    work.remove(second);
    EXPECT_EQ(alerts->openQuestions(), 0);
    EXPECT_EQ(alerts->withdrawn, 1);
    ASSERT_TRUE(waitForQuit());
    EXPECT_FALSE(alerts->answer(true)) << "a withdrawn question still took an answer";
    QCoreApplication::processEvents(); // a second quit would be queued for this turn
    EXPECT_EQ(quits, 1);
}

// A copy that completes while the question is shown takes the question along.
TEST_F(VKLQuitGuardTest, ACopyThatCompletesWhileAskedTakesTheQuestionAlong)
{
    startHeldCopy();
    guard().requestQuit();
    ASSERT_EQ(alerts->openQuestions(), 1);
    gate.open();
    ASSERT_TRUE(waitForQuit());
    EXPECT_EQ(alerts->withdrawn, 1);
    EXPECT_EQ(contentsOf(path("dst/big.img")).size(), 1 << 20) << "the copy was stopped";
}

} // namespace
} // namespace tarnix::test
