/*
 * Drives the conflict dialog from two sides: directly through its presenter, with a hand-made
 * request whose delegate records the answer, and through the file operation manager, where a copy
 * onto an existing file brings the dialog up. The tests find the dialog among the application's
 * top-level widgets, answer it by click, key or close, and then check the recorded answers or the
 * files on disk. A dialog is deleted some time after its answer, so tests that follow one to its
 * end hold it in a QPointer and run the event loop until that turns null.
 */
#include "Operations/OperationTestSupport.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Operations/VKLConflictDialogPresenter.h"
#include "UI/Operations/VKLFileOperationConflictViewController.h"
#include "UI/Operations/VKLMiddleElidedLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace tarnix::test {
namespace {

using Action = VKLFileOperationConflictAction;

class RecordingConflictDelegate final : public VKLFileOperationConflictDelegate {
public:
    void resolveConflict(Action action, bool applyToAll) override
    {
        // Calls are appended, so a test can tell one answer from two. A test that asks in a loop
        // has to clear the list between rounds.
        answers.emplace_back(action, applyToAll);
    }
    std::vector<std::pair<Action, bool>> answers;
};

QList<VKLFileOperationConflictViewController*> openDialogs()
{
    QList<VKLFileOperationConflictViewController*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<VKLFileOperationConflictViewController*>(widget);
        // An answered dialog can linger hidden until its deletion; leaving it out keeps it from
        // being taken for a new question.
        if (dialog && dialog->isVisible())
            found.append(dialog);
    }
    return found;
}

bool closedSoon(const QPointer<VKLFileOperationConflictViewController>& dialog)
{
    // Waits for the deletion, not just for the dialog to hide. The wait runs the event loop, which
    // a deferred delete needs in order to happen.
    return QTest::qWaitFor([&] { return dialog.isNull(); }, 5000);
}

class VKLConflictDialogTest : public OperationTest {
protected:
    void SetUp() override
    {
        OperationTest::SetUp();
        window.resize(400, 300);
        // The window must be shown before a question is put: a presenter on a hidden window
        // answers stop without opening a dialog.
        window.show();
        dialogPresenter = std::make_shared<VKLConflictDialogPresenter>(&window);
    }

    void TearDown() override
    {
        // A test that broke off may leave a dialog open with its task waiting for the answer; stop
        // lets that task end before the base fixture cleans up. The loop runs over a list made
        // beforehand, so dialogs closing meanwhile do not disturb it.
        for (auto* dialog : openDialogs())
            dialog->answer(Action::stop);
        OperationTest::TearDown();
    }

    // A question about a.txt copied over an older namesake, answered to the recording delegate.
    std::shared_ptr<VKLFileOperationConflictRequest> question(bool showApplyToAll = true)
    {
        writeFile(path("src/a.txt"), "new content");
        writeFile(path("dst/a.txt"), "old");
        return std::make_shared<VKLFileOperationConflictRequest>(
            makeItem(VKLFileOperation::copy, path("src/a.txt"), path("dst/a.txt")),
            path("dst/a.txt"), showApplyToAll, delegate);
    }

    VKLFileOperationConflictViewController*
    present(std::shared_ptr<VKLFileOperationConflictRequest> request)
    {
        dialogPresenter->presentConflict(std::move(request));
        const auto dialogs = openDialogs();
        // Null unless exactly one dialog is open, so callers assert on the result. No events are
        // run in between: the presenter has to show the dialog before presentConflict returns.
        return dialogs.size() == 1 ? dialogs.front() : nullptr;
    }

    Items conflictingCopies(const QStringList& names)
    {
        Items items;
        for (const QString& name : names) {
            writeFile(path("src/" + name), "new");
            writeFile(path("dst/" + name), "old");
            items.push_back(
                makeItem(VKLFileOperation::copy, path("src/" + name), path("dst/" + name)));
        }
        return items;
    }

    QWidget window;
    std::shared_ptr<VKLConflictDialogPresenter> dialogPresenter;
    std::shared_ptr<RecordingConflictDelegate> delegate =
        std::make_shared<RecordingConflictDelegate>();
};

TEST_F(VKLConflictDialogTest, EachButtonAnswersWithTheBoxStateShownOrNot)
{
    // Four actions, two box states and two visibilities make 16 dialogs. A hidden box can still be
    // checked from code, and the answer has to carry that state too.
    for (const Action action : {Action::replace, Action::skip, Action::keepBoth, Action::stop}) {
        for (const bool applyToAll : {false, true}) {
            for (const bool shown : {true, false}) {
                SCOPED_TRACE(testing::Message() << int(action) << applyToAll << shown);
                QPointer dialog = present(question(shown));
                ASSERT_TRUE(dialog);
                EXPECT_EQ(dialog->applyToAllButton()->isVisible(), shown);
                dialog->applyToAllButton()->setChecked(applyToAll);
                QTest::mouseClick(dialog->button(action), Qt::LeftButton);
                ASSERT_FALSE(delegate->answers.empty());
                EXPECT_EQ(delegate->answers.back(), std::make_pair(action, applyToAll));
                EXPECT_TRUE(closedSoon(dialog));
                // Emptied so that the check in the next round can only pass on a new answer.
                delegate->answers.clear();
            }
        }
    }
}

TEST_F(VKLConflictDialogTest, EscapeAndAWindowManagerCloseAnswerStop)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        QPointer dialog = present(question());
        ASSERT_TRUE(dialog);
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        // Exactly one answer: the closing that follows the stop must not add a second.
        ASSERT_EQ(delegate->answers.size(), 1u);
        EXPECT_EQ(delegate->answers.front().first, Action::stop);
        EXPECT_TRUE(closedSoon(dialog));
        delegate->answers.clear();
    }
}

TEST_F(VKLConflictDialogTest, AnAnswerAfterTheTaskHasGoneClosesTheDialog)
{
    QPointer dialog = present(question());
    ASSERT_TRUE(dialog);
    // Gives up the fixture's hold on the delegate before the click, as when the asking task has
    // ended. The dialog must still close, and the target keeps its old content.
    delegate.reset();
    QTest::mouseClick(dialog->button(Action::replace), Qt::LeftButton);
    EXPECT_TRUE(closedSoon(dialog));
    EXPECT_EQ(contentsOf(path("dst/a.txt")), "old");
}

TEST_F(VKLConflictDialogTest, APresenterInNoShownWindowAnswersStopAtOnce)
{
    QWidget hidden;
    auto unseen = std::make_shared<VKLConflictDialogPresenter>(&hidden);
    unseen->presentConflict(question());
    // Read right after the call with no events run, so the answer has to come from inside
    // presentConflict, with applyToAll false.
    EXPECT_EQ(delegate->answers, (std::vector<std::pair<Action, bool>>{{Action::stop, false}}));
    EXPECT_TRUE(openDialogs().isEmpty());

    {
        auto gone = std::make_unique<QWidget>();
        gone->show();
        VKLConflictDialogPresenter ownerless(gone.get());
        // The presenter outlives its window here. It has to notice that the window is gone and
        // answer stop, the second entry in the list, instead of using the dead widget.
        gone.reset();
        ownerless.presentConflict(question());
    }
    EXPECT_EQ(delegate->answers.size(), 2u);
    EXPECT_EQ(delegate->answers.back().first, Action::stop);
    EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(VKLConflictDialogTest, ACopyOntoAnExistingFileAsksAfterAddTaskHasReturned)
{
    const auto task = VKLFileOperationManager::shared().addTask(
        conflictingCopies({"a.txt"}), VKLSoundEffect::silence, true, dialogPresenter);
    // No events have run since addTask returned, so a dialog found here would mean the question
    // was asked inside the call.
    EXPECT_TRUE(openDialogs().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return !openDialogs().isEmpty(); }, 10000));
    QPointer dialog = openDialogs().front();

    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(dialog->windowTitle().isEmpty());
    // Equal smallest and largest sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->nameLabel()->text(), "a.txt");
    EXPECT_TRUE(dialog->noteLabel()->text().startsWith("The target already exists: "));
    // Both files hold three bytes, "new" and "old", hence the same size.
    EXPECT_TRUE(dialog->noteLabel()->text().endsWith(", Same Size."));
    EXPECT_TRUE(dialog->applyToAllButton()->isVisible());
    saveScreenshot(screenArea(*dialog, 20), "conflict_dialog");

    QTest::mouseClick(dialog->button(Action::replace), Qt::LeftButton);
    ASSERT_TRUE(waitForTasks());
    // The tasks can be done before the deferred deletion has run, so a dialog that is merely
    // hidden counts as closed too.
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(contentsOf(path("dst/a.txt")), "new");
}

// However long the name, the dialog and its answers stay within the screen's free area: a name
// too long for it is cut in the middle, keeping its start and its extension; a short one shows
// whole.
TEST_F(VKLConflictDialogTest, ALongNameKeepsTheDialogOnTheScreen)
{
    for (const int length : {12, 160, 240}) {
        SCOPED_TRACE(length);
        // The two fixed ends take 6 + 8 = 14 characters, so a length of 160 puts 146 fillers
        // between them and 240 puts 226. 240 still fits the 255-byte name limit of common file
        // systems.
        const QString name = "start-" + QString(length - 14, QChar(u'm')) + "-end.txt";
        const auto task = VKLFileOperationManager::shared().addTask(
            conflictingCopies({name}), VKLSoundEffect::silence, true, dialogPresenter);
        ASSERT_TRUE(QTest::qWaitFor([] { return !openDialogs().isEmpty(); }, 10000));
        QPointer dialog = openDialogs().front();
        // The frame's size is dependable only once the window system has put the window up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const QRect free = dialog->screen()->availableGeometry();
        EXPECT_TRUE(free.contains(dialog->frameGeometry()))
            << dialog->frameGeometry().width() << " px wide on " << free.width();
        for (const Action action :
             {Action::stop, Action::skip, Action::keepBoth, Action::replace}) {
            QPushButton* button = dialog->button(action);
            // A button's own geometry is relative to its parent, so its corner is mapped to screen
            // coordinates before it is compared with the free area.
            EXPECT_TRUE(free.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << button->text().toStdString();
        }
        auto* label = qobject_cast<VKLMiddleElidedLabel*>(dialog->nameLabel());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), name);
        const QString shown = label->shownText();
        EXPECT_TRUE(shown.startsWith("start-") && shown.endsWith("-end.txt"))
            << shown.toStdString();
        // text() keeps the full name while shownText() is what is drawn; the two may agree only in
        // the short case, and both long names must be cut.
        EXPECT_EQ(shown == name, length == 12) << shown.toStdString();
        if (length == 240)
            saveScreenshot(screenArea(*dialog, 20), "conflict_dialog_long_name");

        QTest::mouseClick(dialog->button(Action::skip), Qt::LeftButton);
        ASSERT_TRUE(waitForTasks());
        // The next round takes the first open dialog it finds, so this one has to be gone by then.
        EXPECT_TRUE(closedSoon(dialog));
    }
}

TEST_F(VKLConflictDialogTest, ApplyToAllAnswersTheLaterConflictsOfTheTask)
{
    for (const bool applyToAll : {true, false}) {
        SCOPED_TRACE(applyToAll);
        // Each round has its own names, so the " 2" copies left by the first cannot affect the
        // names chosen in the second.
        const QStringList names = applyToAll ? QStringList{"a", "b"} : QStringList{"c", "d"};
        VKLFileOperationManager::shared().addTask(conflictingCopies(names), VKLSoundEffect::silence,
                                                  true, dialogPresenter);
        ASSERT_TRUE(QTest::qWaitFor([] { return !openDialogs().isEmpty(); }, 10000));
        auto* dialog = openDialogs().front();
        dialog->applyToAllButton()->setChecked(applyToAll);
        // With the box ticked, nobody answers a second dialog: the tasks can only finish if this
        // answer also covers "b".
        QTest::mouseClick(dialog->button(Action::keepBoth), Qt::LeftButton);
        if (!applyToAll) {
            // Asked again for the second item.
            ASSERT_TRUE(QTest::qWaitFor(
                [] {
                    const auto open = openDialogs();
                    // The first dialog may still be closing, so the wait is for a single dialog
                    // that names "d"; otherwise the click could land on the one already answered.
                    return open.size() == 1 && open.front()->nameLabel()->text() == "d";
                },
                10000));
            QTest::mouseClick(openDialogs().front()->button(Action::keepBoth), Qt::LeftButton);
        }
        ASSERT_TRUE(waitForTasks());
        for (const QString& name : names)
            EXPECT_EQ(contentsOf(path("dst/" + name + " 2")), "new");
    }
    EXPECT_TRUE(openDialogs().isEmpty());
}

} // namespace
} // namespace tarnix::test
