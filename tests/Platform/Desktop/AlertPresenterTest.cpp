/*
 * Checks what callers of the shared alert presenter get in two situations. With nothing installed,
 * a question is answered false and a message counts as dismissed before the call returns; with a
 * recording fake installed, the question stays open until the test answers it. Both go through
 * AlertPresenter::shared(), so installing or resetting the shared instance redirects later calls.
 */
#include "Platform/Desktop/AlertPresenter.h"

#include "Platform/Runtime/SharedInstance.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"

using platform::AlertPresenter;
using tarnix::test::RecordingAlertPresenter;

class AlertPresenterTest : public tarnix::test::TarnixTest {};

TEST_F(AlertPresenterTest, WithoutWindowsAQuestionGetsTheSafeAnswer)
{
    std::optional<bool> answer;
    bool dismissed = false;
    AlertPresenter::shared().ask(
        {platform::AlertStyle::Warning, "Delete it?", "", "Delete", "Cancel"},
        [&](bool accepted) { answer = accepted; });
    AlertPresenter::shared().showMessage({platform::AlertStyle::Informational, "Done", "", "OK"},
                                         [&] { dismissed = true; });
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(dismissed);
}

TEST_F(AlertPresenterTest, AnInstalledPresenterServesUntilTheNextTest)
{
    auto& fake = tarnix::test::installFake<RecordingAlertPresenter>();
    EXPECT_EQ(&AlertPresenter::shared(), &fake);

    std::optional<bool> answer;
    AlertPresenter::shared().ask(
        {platform::AlertStyle::Critical, "Authorize?", "", "Authorize", "Cancel"},
        [&](bool accepted) { answer = accepted; });
    ASSERT_EQ(fake.questions.size(), 1u);
    EXPECT_EQ(fake.questions[0].acceptTitle, "Authorize");
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(fake.answer(true));
    EXPECT_EQ(answer, true);
    // The first answer() ran the waiting callback, so no question is left and the second call
    // returns false.
    EXPECT_FALSE(fake.answer(true));

    platform::resetSharedInstances();
    EXPECT_NE(dynamic_cast<RecordingAlertPresenter*>(&AlertPresenter::shared()), &fake);
}
