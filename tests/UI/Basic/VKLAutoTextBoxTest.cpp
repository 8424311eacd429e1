/*
 * Tests the in-place name editor: which keys end editing, what is selected at the start, how the
 * size hint follows the text and what a paste may bring in. Each test starts an edit with
 * `beginEditing` and then works on the inner text view, whose commit and cancel calls arrive at a
 * recording owner.
 */
#include "UI/Basic/VKLAutoTextBox.h"

#include "Support/TarnixTest.h"
#include "UI/Basic/VKLAutoTextView.h"
#include "UI/Basic/VKLAutoTextViewDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

namespace {

// Counts the calls instead of acting on them, so editing stays open and the text can be checked
// afterwards.
class RecordingOwner : public VKLAutoTextViewDelegate {
public:
    void renameEditorText() override { ++commits; }
    void renameEditorCancel() override { ++cancels; }
    int commits = 0;
    int cancels = 0;
};

class VKLAutoTextBoxTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        box.textView()->setAutoTextDelegate(&owner);
        box.setMaxWidth(80);
        // These limits are what the growth test measures against: 80 wide, 45 high.
        box.setMaxHeight(45);
        box.show();
        // Key events need a window that is really shown, and the text view takes the focus only
        // after that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.textView()->setFocus();
    }

    QString selected() const { return box.textView()->textCursor().selectedText(); }

    // Declared before `box`, so it is destroyed after it and the text view's delegate pointer
    // stays valid throughout.
    RecordingOwner owner;
    VKLAutoTextBox box;
};

TEST_F(VKLAutoTextBoxTest, CommitAndCancelKeysGoToTheOwner)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int commits, cancels;
    };
    const QList<Case> cases{{Qt::Key_Return, {}, 1, 0},
                            {Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                            {Qt::Key_Tab, {}, 1, 0},
                            {Qt::Key_Backtab, Qt::ShiftModifier, 1, 0},
                            {Qt::Key_Return, Qt::ShiftModifier, 1, 0},
                            {Qt::Key_Escape, {}, 0, 1}};
    for (const Case& test : cases) {
        // Assigning over the owner clears both counters but keeps its address, which the text view
        // holds.
        owner = RecordingOwner();
        box.beginEditing("name");
        QTest::keyClick(box.textView(), test.key, test.modifiers);
        EXPECT_EQ(owner.commits, test.commits) << int(test.key);
        EXPECT_EQ(owner.cancels, test.cancels) << int(test.key);
        // A key that ends editing must not also type a line break or a tab into the name.
        EXPECT_EQ(box.textView()->toPlainText(), "name") << int(test.key);
    }
    // `beginEditing` left the whole name selected, so typing one letter replaces "name" rather
    // than adding to it.
    QTest::keyClick(box.textView(), Qt::Key_X);
    EXPECT_EQ(box.textView()->toPlainText(), "x");
}

TEST_F(VKLAutoTextBoxTest, FileNamesSelectTheirBaseName)
{
    struct Case {
        const char* name;
        bool isFilename;
        const char* selected;
    };
    // Only "report.pdf" treated as a file name leaves its ending out of the selection. A leading
    // dot, a dot with nothing after it and the ending "zzqx" do not split the name, so all of it
    // is selected.
    for (const Case& test : QList<Case>{{"report.pdf", false, "report.pdf"},
                                        {"report.pdf", true, "report"},
                                        {".bashrc", true, ".bashrc"},
                                        {"name.", true, "name."},
                                        {"notes.zzqx", true, "notes.zzqx"}}) {
        box.setFilename(test.isFilename);
        box.beginEditing(test.name);
        EXPECT_EQ(selected(), test.selected) << test.name;
        // The selection is anchored at the start, so its moving end is the one beside the
        // extension.
        EXPECT_EQ(box.textView()->textCursor().anchor(), 0) << test.name;
    }
}

TEST_F(VKLAutoTextBoxTest, TheBoxGrowsWithItsTextUpToItsLimits)
{
    box.beginEditing("");
    EXPECT_EQ(box.sizeHint().width(), 2);
    box.beginEditing("a");
    const QSize one = box.sizeHint();
    box.beginEditing(QString("abcdefghij").repeated(3));
    const QSize wrapped = box.sizeHint();
    // Thirty letters without a space still wrap: the width may pass the limit of 80 by one at
    // most, and the height grows instead.
    EXPECT_LE(wrapped.width(), 81);
    EXPECT_GT(wrapped.height(), one.height());
    box.beginEditing(QString("abcdefghij").repeated(30));
    EXPECT_EQ(box.sizeHint().height(), 45);
}

TEST_F(VKLAutoTextBoxTest, PastingTakesPlainTextOnly)
{
    box.beginEditing("");
    QMimeData rich;
    rich.setHtml("<b>bold</b>");
    rich.setText("bold\nname");
    box.textView()->insertFromMimeData(&rich);
    // The plain text wins over the HTML, and its line break becomes a space, since a name is a
    // single line.
    EXPECT_EQ(box.textView()->toPlainText(), "bold name");
    QTextCursor inside(box.textView()->document());
    // Position 2 is inside "bold", where a bold format would show if the HTML had been used.
    inside.setPosition(2);
    EXPECT_EQ(inside.charFormat().fontWeight(), QFont::Normal);

    QMimeData image;
    image.setImageData(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_FALSE(box.textView()->canInsertFromMimeData(&image));
}

} // namespace
