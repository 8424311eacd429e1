/*
 * Drives QtAlertPresenter through the real message boxes it opens: each test shows a message or a
 * question, finds the box among the application's windows, and clicks or types into it. Answers
 * come back through callbacks that write to the test's locals, so the tests check both what the
 * box shows and when, and how often, the callback runs. Each test closes its box before ending,
 * since the lookup takes the first visible one.
 */
#include "UI/Basic/QtAlertPresenter.h"

#include "Support/TarnixTest.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::AlertStyle;
using platform::QtAlertPresenter;

namespace {

// Skips hidden boxes, since a box already closed can remain among the top-level widgets until it
// is deleted. Answers null when none is visible.
QMessageBox* openBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Matches the whole label exactly and answers null if no button carries it.
QPushButton* button(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == title)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

} // namespace

class QtAlertPresenterTest : public tarnix::test::TarnixTest {};

TEST_F(QtAlertPresenterTest, AMessageReturnsAtOnceAndReportsItsDismissal)
{
    bool dismissed = false;
    // The presenter is a temporary that is gone after this statement, so the box and its callback
    // have to outlive it.
    QtAlertPresenter().showMessage({AlertStyle::Critical, "Could not rename", "details", "OK"},
                                   [&] { dismissed = true; });
    // QPointer turns null when the box is deleted, which the last check waits for.
    QPointer<QMessageBox> box = openBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Could not rename");
    EXPECT_EQ(box->informativeText(), "details");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_FALSE(dismissed);

    QTest::mouseClick(button(box, "OK"), Qt::LeftButton);
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }));
}

TEST_F(QtAlertPresenterTest, AQuestionIsAnsweredByItsButtonsAndEscapeRefuses)
{
    QtAlertPresenter presenter;
    std::vector<bool> answers;
    auto record = [&](bool accepted) { answers.push_back(accepted); };

    presenter.ask({AlertStyle::Warning, "Delete?", "", "Delete", "Cancel"}, record);
    QMessageBox* box = openBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->defaultButton(), button(box, "Delete"));
    QTest::mouseClick(button(box, "Delete"), Qt::LeftButton);

    presenter.ask({AlertStyle::Warning, "Delete?", "", "Delete", "Cancel"}, record);
    // Waits until a box is visible, so the Escape below has a window to go to.
    ASSERT_TRUE(QTest::qWaitFor([] { return openBox() != nullptr; }));
    QTest::keyClick(openBox(), Qt::Key_Escape);

    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(QtAlertPresenterTest, AQuestionCanMakeItsRefusalTheDefaultSoReturnRefuses)
{
    QtAlertPresenter presenter;
    // Stays empty until the callback runs, which tells a refusal (false) from no answer yet.
    std::optional<bool> answer;
    platform::AlertQuestion question{AlertStyle::Warning, "Delete?", "", "Delete", "Cancel"};
    question.rejectIsDefault = true;
    presenter.ask(question, [&](bool accepted) { answer = accepted; });
    QMessageBox* box = openBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->defaultButton(), button(box, "Cancel"));

    // The key goes to the box and not to a button, so the default button decides the answer.
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
}

// A question taken back closes without an answer; taking back one already answered changes
// nothing.
TEST_F(QtAlertPresenterTest, AQuestionTakenBackClosesWithoutAnAnswer)
{
    QtAlertPresenter presenter;
    std::vector<bool> answers;
    auto record = [&](bool accepted) { answers.push_back(accepted); };

    const auto withdraw =
        presenter.ask({AlertStyle::Warning, "Quit?", "", "Stop and Quit", "Cancel"}, record);
    QPointer<QMessageBox> box = openBox();
    ASSERT_TRUE(box);
    withdraw();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }));
    // The box is already deleted here, so the second call must cope with having nothing left to
    // close.
    withdraw();
    EXPECT_TRUE(answers.empty());

    const auto late =
        presenter.ask({AlertStyle::Warning, "Quit?", "", "Stop and Quit", "Cancel"}, record);
    ASSERT_TRUE(QTest::qWaitFor([] { return openBox() != nullptr; }));
    QTest::mouseClick(button(openBox(), "Stop and Quit"), Qt::LeftButton);
    // The click has already recorded true; a withdrawal that also reported would add a second
    // entry.
    late();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// A name that looks like markup is shown as it is spelled, in the message and in its details.
TEST_F(QtAlertPresenterTest, NamesThatLookLikeMarkupAreShownAsTyped)
{
    const QString name = QStringLiteral("<b>draft</b> <img src=x>.txt");
    QtAlertPresenter().showMessage({AlertStyle::Warning,
                                    QStringLiteral("“%1” stays in the Trash.").arg(name),
                                    QStringLiteral("Its record is damaged:\n%1").arg(name), "OK"},
                                   {});
    QPointer<QMessageBox> box = openBox();
    ASSERT_TRUE(box);
    int shown = 0;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().contains(name))
            continue;
        ++shown;
        // With Qt's automatic format, a text holding tags like these could be drawn as rich text,
        // losing the tags from the name.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    // One label for the message and one for the details; without the count the loop would pass
    // even if no label held the name.
    EXPECT_EQ(shown, 2);
    QTest::mouseClick(button(box, "OK"), Qt::LeftButton);
}
