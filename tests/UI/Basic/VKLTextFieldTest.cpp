/*
 * Checks the text field and its relatives: what focus and clicks select, what a delegate is
 * offered before the parent gets it, when the rounded background is drawn, and how the combo boxes
 * treat their list and drags. The shared parent widget records the clicks and keys that fields
 * pass up to it; a delegate, where one is set, gives answers chosen by the test. An event taken by
 * the field or its delegate therefore shows as a missing entry in the parent.
 */
#include "UI/Basic/VKLTextField.h"

#include "DragEvents.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/VKLAutoHideLabel.h"
#include "UI/Basic/VKLComboBox.h"
#include "UI/Basic/VKLDropComboBox.h"
#include "UI/Basic/VKLDropTextField.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace {

class VKLTextFieldTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        window.resize(300, 200);
    }

    // The parent that hears what the fields pass on.
    class Parent : public QWidget {
    public:
        int presses = 0;
        QList<int> keys;

    protected:
        void mousePressEvent(QMouseEvent*) override { ++presses; }
        void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
    } window;
};

class FieldDelegate : public QObject, public VKLTextFieldDelegate {
public:
    bool handlesCancel = false;
    bool handlesClick = false;
    bool mayEdit = true;
    int cancels = 0;
    int clicks = 0;

    // The comma operator counts the call first, then gives the chosen answer.
    bool textFieldCancelOperation(VKLTextField&) override { return ++cancels, handlesCancel; }
    bool textFieldMouseDown(VKLTextField&, QMouseEvent&) override { return ++clicks, handlesClick; }
    bool textFieldShouldBeginEditing(VKLTextField&) override { return mayEdit; }
};

// Delivers the focus event directly, so the field's reaction can be checked in a window that is
// neither shown nor active.
void focus(QWidget& field)
{
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&field, &in);
}

TEST_F(VKLTextFieldTest, FocusingSelectsTheBaseNameOrEverythingOrNothing)
{
    // The base name ends at the last dot, so "archive.tar.gz" selects "archive.tar"; a name whose
    // only dot comes first, as in ".bashrc", is selected whole. The emoji takes two UTF-16 units,
    // which makes it and " plan" 7 units long, not 6: a length counted in visible characters would
    // drop the final letter.
    const struct {
        QString text;
        bool selectAllOnTouch;
        bool isFilename;
        bool readOnly;
        QString selected;
    } cases[] = {
        {"report.pdf", true, true, false, "report"},
        {"report.pdf", true, false, false, "report.pdf"},
        {"archive.tar.gz", true, true, false, "archive.tar"},
        {".bashrc", true, true, false, ".bashrc"},
        {QStringLiteral("\U0001F600 plan.txt"), true, true, false,
         QStringLiteral("\U0001F600 plan")},
        {"report.pdf", false, true, false, ""}, // no selection change
        {"report.pdf", true, true, true, ""},   // not editable: neither
    };
    for (const auto& c : cases) {
        VKLTextField field(&window);
        field.setText(c.text);
        // Starts each case with no selection, so one found later was made by the focus.
        field.deselect();
        field.setSelectAllOnTouch(c.selectAllOnTouch);
        field.setIsFilename(c.isFilename);
        field.setReadOnly(c.readOnly);
        focus(field);
        EXPECT_EQ(field.selectedText(), c.selected) << c.text.toStdString();
        if (!c.selected.isEmpty()) {
            EXPECT_EQ(field.selectionStart(), 0);
        }
    }
}

TEST_F(VKLTextFieldTest, TheDelegateDecidesWhetherEditingMayBegin)
{
    auto* field = new VKLTextField(&window);
    FieldDelegate delegate;
    field->setVklDelegate(&delegate);
    delegate.mayEdit = false;
    window.show();
    window.activateWindow();
    // Focus is held only in an active window. Without the wait, the first check below could pass
    // for that reason and not because the delegate refused.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    EXPECT_FALSE(field->hasFocus());
    delegate.mayEdit = true;
    field->setFocus();
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(VKLTextFieldTest, ClicksSelectAllWhileEditingElseGoToTheDelegateOrTheParent)
{
    auto* field = new VKLTextField(&window);
    field->setGeometry(10, 10, 200, 24);
    field->setText(QStringLiteral("report.pdf"));
    window.show();

    field->setSelectAllOnTouch(true);
    // Moving the cursor drops any selection, so the full one below comes from the click.
    field->setCursorPosition(3);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(field->selectedText(), QStringLiteral("report.pdf"));
    EXPECT_EQ(window.presses, 0);
    EXPECT_FALSE(field->hasFocus()); // a click never focuses by itself

    // selectAllOnTouch stays on: being read-only is enough to send the click onward.
    field->setReadOnly(true);
    field->deselect();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(window.presses, 1); // passed to the parent
    EXPECT_TRUE(field->selectedText().isEmpty());

    FieldDelegate delegate;
    field->setVklDelegate(&delegate);
    // A click the delegate takes stops there and the parent's count stays at 1; one it declines
    // goes on and makes it 2.
    delegate.handlesClick = true;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(delegate.clicks, 1);
    EXPECT_EQ(window.presses, 1);
    delegate.handlesClick = false;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(window.presses, 2);
}

TEST_F(VKLTextFieldTest, EscapeGoesToTheDelegateFirst)
{
    // Without a delegate, or with one that declines, Escape rises to the parent. With one that
    // handles it, the key ends there. A delegate that is set is asked once either way.
    const struct {
        bool withDelegate;
        bool handles;
        bool reachesParent;
    } cases[] = {{false, false, true}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        window.keys.clear();
        VKLDropTextField field(&window);
        FieldDelegate delegate;
        delegate.handlesCancel = c.handles;
        if (c.withDelegate)
            field.setVklDelegate(&delegate);
        QTest::keyClick(&field, Qt::Key_Escape);
        EXPECT_EQ(window.keys.contains(Qt::Key_Escape), c.reachesParent);
        EXPECT_EQ(delegate.cancels, c.withDelegate ? 1 : 0);
    }
}

TEST_F(VKLTextFieldTest, ARoundedBackgroundDrawsOnlyWithAColourAndARadius)
{
    // The reference for the next two: a radius without a visible colour and a colour without a
    // radius must each leave the field pixel for pixel like this one.
    VKLTextField plain(&window);
    VKLDropTextField clear(&window);
    clear.setBackgroundColor(QColor(Qt::transparent));
    clear.setCornerRadius(6);
    VKLDropTextField noRadius(&window);
    noRadius.setBackgroundColor(QColor(Qt::red));
    VKLDropTextField rounded(&window);
    rounded.setBackgroundColor(QColor(Qt::red));
    rounded.setCornerRadius(6);
    for (QWidget* field : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&clear),
                           static_cast<QWidget*>(&noRadius), static_cast<QWidget*>(&rounded)})
        field->resize(120, 24);
    window.show();
    const QImage plainLook = plain.grab().toImage();
    EXPECT_EQ(clear.grab().toImage(), plainLook);
    EXPECT_EQ(noRadius.grab().toImage(), plainLook);
    const QImage roundedLook = rounded.grab().toImage();
    EXPECT_EQ(roundedLook.pixelColor(60, 12), QColor(Qt::red));
    EXPECT_NE(roundedLook.pixelColor(0, 0), QColor(Qt::red)); // outside the corner
}

TEST_F(VKLTextFieldTest, AnEmptyAutoHideLabelTakesNoRoom)
{
    VKLAutoHideLabel label;
    EXPECT_EQ(label.sizeHint(), QSize(0, 0));
    EXPECT_EQ(label.minimumSizeHint(), QSize(0, 0));
    label.setText(QStringLiteral("3 items"));
    EXPECT_GT(label.sizeHint().width(), 0);
    EXPECT_GT(label.sizeHint().height(), 0);
}

TEST_F(VKLTextFieldTest, TheComboListOpensWithItemsAndTypingGoesOn)
{
    auto* box = new VKLComboBox(&window);
    box->resize(200, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->lineEdit()->setFocus();
    box->reloadData();
    EXPECT_FALSE(box->isListShown()); // no items
    box->addItems({QStringLiteral("/home"), QStringLiteral("/home/user")});
    box->reloadData();
    EXPECT_TRUE(box->isListShown());
    // A second reload must leave an open list open, not toggle it.
    box->reloadData();
    EXPECT_TRUE(box->isListShown());
    // Empties the text first, so the result holds exactly the typed keys; they must reach the
    // field although the list is open.
    box->clearEditText();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("/ho"));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("/ho"));
}

TEST_F(VKLTextFieldTest, DragsOverADropComboBoxGoToItsDelegate)
{
    class Accepting : public VKLDropViewDelegate {
    public:
        // The view handed over on entering, kept to tell the box from its line edit.
        QWidget* asked = nullptr;
        Qt::DropAction dropViewDraggingEntered(QWidget& view, const VKLDraggingInfo&) override
        {
            asked = &view;
            return Qt::CopyAction;
        }
        Qt::DropAction dropViewDraggingUpdated(QWidget&, const VKLDraggingInfo&) override
        {
            return Qt::CopyAction;
        }
        void dropViewDraggingExited(QWidget&, const VKLDraggingInfo*) override {}
        void dropViewDraggingEnded(QWidget&, const VKLDraggingInfo*) override {}
        bool dropViewPerformDragOperation(QWidget&, const VKLDraggingInfo&) override
        {
            return true;
        }
    } delegate;
    tarnix::test::Dragged<VKLDropComboBox> box;
    box.setDndDelegate(&delegate);
    // A line edit that accepted drops would receive the drag itself, and the box would not hear of
    // it.
    EXPECT_FALSE(box.lineEdit()->acceptDrops()); // its text passes drags up
    QMimeData data;
    data.setText(QStringLiteral("/tmp"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    box.dragEnterEvent(&enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(delegate.asked, &box);
}

} // namespace
