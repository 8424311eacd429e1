/*
 * Checks a field that turns names into tokens. In its document each token is a single object
 * replacement character, so positions, selections and deletion work on whole tokens, while
 * tokens() and the clipboard give the names. Typed text becomes a token at a comma, on Return,
 * when focus leaves or when a completion is taken; pasted names do too. The delegate here supplies
 * fixed colours and completions, and key events go to the viewport of a shown field.
 */
#include "UI/Basic/VKLTokenField.h"

#include "Support/TarnixTest.h"
#include "UI/Basic/VKLTokenFieldDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QSignalSpy>
#include <QTest>

namespace {

class ColourDelegate : public VKLTokenFieldDelegate {
public:
    std::optional<QColor> tokenBackdrop(const QString& name) override
    {
        if (name == "Plain")
            return std::nullopt;
        return QColor(name == "Red" ? "#FF665C" : "#438DF8");
    }
    double tokenTitleAlpha(const QString& name) override { return name == "Red" ? 1.0 : 0.3; }
    // Matches the start of a name in either case: "wo" finds "Work" and "work-old", not "Home".
    QStringList tokenCompletions(const QString& typed) override
    {
        QStringList found;
        for (const QString& name : {"Work", "work-old", "Home"}) {
            if (name.startsWith(typed, Qt::CaseInsensitive))
                found.append(name);
        }
        return found;
    }
};

class VKLTokenFieldTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        field.setDelegate(&delegate);
        field.setFixedWidth(220);
        field.show();
        field.activateWindow();
        field.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    }

    // The middle of the token at a document position, in viewport coordinates.
    QPoint tokenCentre(int position)
    {
        // A token spans one document position, so the cursor's places before and after it are its
        // two sides. Both must be on one line for the midpoint to hold.
        QTextCursor cursor(field.document());
        cursor.setPosition(position);
        const QRect left = field.cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect right = field.cursorRect(cursor);
        return QPoint((left.left() + right.left()) / 2, left.center().y());
    }

    // Declared before the field, so it is destroyed after it.
    ColourDelegate delegate;
    VKLTokenField field;
};

TEST_F(VKLTokenFieldTest, CommaReturnAndLeavingMakeTypedTextTokens)
{
    // Listening begins before setTokens, to show that setting tokens from code emits nothing.
    QSignalSpy changed(&field, &VKLTokenField::tokensChanged);
    QSignalSpy finished(&field, &VKLTokenField::editingFinished);
    field.setTokens({"Red"});
    EXPECT_EQ(changed.count(), 0);

    QTest::keyClicks(field.viewport(), "Home,");
    EXPECT_EQ(field.tokens(), QStringList({"Red", "Home"}));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toStringList(), QStringList({"Red", "Home"}));

    QTest::keyClicks(field.viewport(), " Work ");
    // An open completion list could take the Return in place of the field.
    field.completer()->popup()->hide();
    QTest::keyClick(field.viewport(), Qt::Key_Return);
    EXPECT_EQ(field.tokens(), QStringList({"Red", "Home", "Work"}));
    // The comma above made a token without finishing the editing; Return does both.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(field.toPlainText().count(QChar::ObjectReplacementCharacter), 3);

    QTest::keyClicks(field.viewport(), "Later");
    field.completer()->popup()->hide();
    field.clearFocus();
    EXPECT_EQ(field.tokens(), QStringList({"Red", "Home", "Work", "Later"}));
}

TEST_F(VKLTokenFieldTest, BackspaceRemovesATokenAndUndoBringsItBack)
{
    field.setTokens({"Red", "Blue"});
    QSignalSpy changed(&field, &VKLTokenField::tokensChanged);
    field.moveCursor(QTextCursor::End);
    QTest::keyClick(field.viewport(), Qt::Key_Backspace);
    EXPECT_EQ(field.tokens(), QStringList{"Red"});
    ASSERT_EQ(changed.count(), 1);
    // Takes back the deletion alone, not the earlier setTokens.
    field.undo();
    EXPECT_EQ(field.tokens(), QStringList({"Red", "Blue"}));
}

TEST_F(VKLTokenFieldTest, AClickSelectsExactlyOneTokenAndCopyGivesTheNames)
{
    field.setTokens({"Red", "Blue", "Plain"});
    QTest::mouseClick(field.viewport(), Qt::LeftButton, {}, tokenCentre(1));
    // Token 1 lies between positions 1 and 2.
    EXPECT_EQ(field.textCursor().selectionStart(), 1);
    EXPECT_EQ(field.textCursor().selectionEnd(), 2);
    EXPECT_EQ(field.tokenIndexAt(QPointF(tokenCentre(2))), 2);
    EXPECT_EQ(field.tokenIndexAt(QPointF(200, 5)), -1); // beside the last token

    field.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "Blue");
    field.selectAll();
    field.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "Red, Blue, Plain");

    // Pasting names makes tokens of them.
    field.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText("Home, Work");
    field.paste();
    EXPECT_EQ(field.tokens(), QStringList({"Red", "Blue", "Plain", "Home", "Work"}));
}

TEST_F(VKLTokenFieldTest, TheFieldGrowsWhenTokensWrap)
{
    field.setTokens({"Red"});
    const int oneLine = field.sizeHint().height();
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many.append(QStringLiteral("Tag %1").arg(i));
    field.setTokens(many);
    // If one line were 30 high, the wrapped field would have to be over 52.
    EXPECT_GT(field.sizeHint().height(), 2 * oneLine - 8);
}

TEST_F(VKLTokenFieldTest, TypingOffersCompletionsAndTakesOne)
{
    QTest::keyClicks(field.viewport(), "wo");
    ASSERT_TRUE(field.completer()->popup()->isVisible());
    EXPECT_EQ(field.completer()->completionModel()->rowCount(), 2);
    // Stands for picking the entry in the list.
    Q_EMIT field.completer()->activated(QStringLiteral("work-old"));
    EXPECT_EQ(field.tokens(), QStringList{"work-old"});
    // The one character is the token itself, so the typed "wo" is gone.
    EXPECT_EQ(field.toPlainText().size(), 1);
}

} // namespace
