/*
 * Drives the open panel without a user: a request is shown as a QFileDialog, and the callback
 * receives the outcome later, as a list of paths or as nothing when cancelled. The test holds both
 * answers in one vector, so their order shows which request was answered first.
 */
#include "UI/Basic/QtOpenPanel.h"

#include "Support/TarnixTest.h"

#include <QFileDialog>

namespace {

using namespace tarnix::test;

class QtOpenPanelTest : public TarnixTest {};

TEST_F(QtOpenPanelTest, OnePanelAtATimeAnsweringLater)
{
    writeFile(path("apps/viewer.desktop"));
    platform::QtOpenPanel panel;
    std::vector<std::optional<QStringList>> answers;
    platform::OpenPanelRequest request;
    request.message = QStringLiteral("Choose an application");
    request.prompt = QStringLiteral("Open");
    request.directory = path("apps");
    panel.open(request, [&](auto chosen) { answers.push_back(chosen); });
    QFileDialog* dialog = panel.shownPanel();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Open"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);

    // A second request while it is shown is cancelled at once.
    panel.open(request, [&](auto chosen) { answers.push_back(chosen); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);

    dialog->selectFile(path("apps/viewer.desktop"));
    // QFileDialog makes its override of `accept()` protected, so the call goes through QDialog;
    // being virtual, it still runs the override.
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], QStringList{path("apps/viewer.desktop")});
}

} // namespace
