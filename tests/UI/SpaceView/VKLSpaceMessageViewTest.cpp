/*
 * Shows the message overlay in real widgets and checks where its label and button land, when the
 * text wraps and which clicks reach the widget behind. Each test sets its texts, resizes the
 * overlay by hand, shows the window and runs the event loop before it reads any geometry, so that
 * pending show and layout events have been delivered.
 */
#include "UI/SpaceView/VKLSpaceMessageView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The pane under the overlay: counts the clicks that reach it.
class Pane : public QWidget {
public:
    int presses = 0;

protected:
    // QWidget's own handler ignores a press, which lets it climb to the parent. This one does not
    // call it, so a press that arrives is counted once and stops here.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(VKLSpaceMessageViewTest, ALongMessageWrapsAboveTheCentredButton)
{
    Pane pane;
    pane.resize(220, 300);
    auto* overlay = new VKLSpaceMessageView(&pane);
    overlay->messageLabel()->setText(
        "You do not have permission to open this folder. Choose it to grant access.");
    overlay->chooseButton()->setText("Authorize");
    overlay->resize(pane.size());
    pane.show();
    QCoreApplication::processEvents();

    const QRect label = overlay->messageLabel()->geometry();
    const QRect button = overlay->chooseButton()->geometry();
    EXPECT_GE(label.left(), VKLSpaceMessageView::labelMargin);
    // QRect::right() is the last column inside the label, so a label that ends exactly at the
    // margin gives width - labelMargin - 1 and passes.
    EXPECT_LE(label.right(), overlay->width() - VKLSpaceMessageView::labelMargin);
    EXPECT_GT(label.height(), 2 * overlay->messageLabel()->fontMetrics().height()) << "wrapped";
    // bottom() is the label's last row, hence the + 1: a label at top 100 with height 40 has
    // bottom 139, and the gap starts at 140.
    EXPECT_EQ(button.top() - (label.bottom() + 1), VKLSpaceMessageView::labelSpacing);
    EXPECT_EQ(label.center().x(), overlay->rect().center().x());
    EXPECT_EQ(button.center(), overlay->rect().center());
}

// A wrapping label guesses a narrow width for itself; a short message in a wide pane must stay
// on one line all the same.
TEST(VKLSpaceMessageViewTest, AMessageWrapsOnlyWhenThePaneIsTooNarrow)
{
    // The last two cases share one text, so only the pane's width can change the outcome.
    const struct {
        const char* text;
        int paneWidth;
        bool oneLine;
    } cases[] = {
        {"Directory not found.", 900, true},
        {"You do not have permission to open this folder.", 900, true},
        {"You do not have permission to open this folder.", 200, false},
    };
    for (const auto& c : cases) {
        Pane pane;
        pane.resize(c.paneWidth, 300);
        auto* overlay = new VKLSpaceMessageView(&pane);
        overlay->messageLabel()->setText(c.text);
        overlay->resize(pane.size());
        pane.show();
        QCoreApplication::processEvents();
        const int lineHeight = overlay->messageLabel()->fontMetrics().height();
        // Under two line heights counts as one line: with a line height of 16, a label 31 high is
        // still one line and one 32 high has wrapped.
        EXPECT_EQ(overlay->messageLabel()->height() < 2 * lineHeight, c.oneLine)
            << c.text << " in " << c.paneWidth;
    }
}

TEST(VKLSpaceMessageViewTest, ANarrowPaneKeepsTheButtonWide)
{
    VKLSpaceMessageView overlay;
    overlay.chooseButton()->setText("OK");
    overlay.resize(50, 100);
    overlay.show();
    QCoreApplication::processEvents();
    EXPECT_GE(overlay.chooseButton()->width(), VKLSpaceMessageView::buttonMinimumWidth);
    EXPECT_EQ(overlay.chooseButton()->geometry().center().x(), overlay.rect().center().x());
}

TEST(VKLSpaceMessageViewTest, ClicksBesideTheButtonReachThePane)
{
    Pane pane;
    pane.resize(300, 200);
    auto* overlay = new VKLSpaceMessageView(&pane);
    overlay->messageLabel()->setText("Directory not found.");
    overlay->chooseButton()->setText("Choose directory");
    overlay->resize(pane.size());
    pane.show();
    QCoreApplication::processEvents();
    QSignalSpy clicked(overlay->chooseButton(), &QPushButton::clicked);

    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->messageLabel()->geometry().center());
    // One press for each of the two clicks; the releases are not counted.
    EXPECT_EQ(pane.presses, 2);
    EXPECT_EQ(clicked.count(), 0);

    QTest::mouseClick(overlay->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // Still 2: the button keeps its own press, so the pane behind must not see it.
    EXPECT_EQ(pane.presses, 2);
}

} // namespace
