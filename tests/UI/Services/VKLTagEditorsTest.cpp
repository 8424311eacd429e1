/*
 * Drives the two ways of editing tags: a pop-over with a token field and a tag list, and a menu
 * row of colour buttons with a tips item below it. The base fixture fills the tag store and shows
 * a window; a test then puts the files' tags into io, opens the editor or builds the menu, sends
 * key, mouse or hover events and reads the outcome from io. The tags go in first, because the
 * tokens and button states checked right after opening come from them.
 */
#include "Model/VKLFileEntry.h"
#include "Services/TagStoreSupport.h"
#include "Support/FakeTagIO.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Basic/VKLCircleColorView.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Basic/VKLTokenField.h"
#include "UI/Services/VKLEditTagColorButton.h"
#include "UI/Services/VKLEditTagColorsMenuItem.h"
#include "UI/Services/VKLEditTagColorsView.h"
#include "UI/Services/VKLEditTagMenuItem.h"
#include "UI/Services/VKLTagViewController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEnterEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

using namespace tarnix::test;

namespace {

const QUrl first = fileUrl("first.txt");
const QUrl second = fileUrl("second.txt");
const QUrl third = fileUrl("third.txt");

// The pointer entering and leaving a view, as the window system reports it.
void enter(QWidget* view)
{
    // sendEvent() delivers the event before it returns, so the effect of hovering can be checked
    // on the next line.
    const QPointF inside(view->width() / 2.0, view->height() / 2.0);
    QEnterEvent event(inside, inside, view->mapToGlobal(inside));
    QApplication::sendEvent(view, &event);
}

void leave(QWidget* view)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(view, &event);
}

class VKLTagEditorsTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // Home is known but no favourite: the pop-over still offers it, while the colour row shows
        // just the three favourites.
        tagStoreWith(R"({"n": "Red", "l": 6}, {"n": "Blue", "l": 4}, {"n": "Work", "l": 0},
                        {"n": "Home", "l": 2})",
                     R"(["Red", "Blue", "Work"])");
        window.setGeometry(100, 100, 420, 320);
        anchor = new QPushButton(QStringLiteral("Tags"), &window);
        anchor->setGeometry(150, 20, 100, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The editor for the files in a pop-over below the anchor.
    VKLTagViewController* openEditor(const QList<QUrl>& urls)
    {
        auto* editor = new VKLTagViewController(urls, io);
        popover = showPopover(*anchor, editor);
        editor->setPopover(popover);
        QApplication::processEvents(); // the deferred focus
        return editor;
    }

    // deleteLater() takes effect only when control is back in an event loop, and a test body runs
    // none of its own. Sending the deferred deletes by hand destroys a closed pop-over now.
    static void flushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before the window, so it outlives the window and the menus that are its children,
    // whose colour row is given io.
    FakeTagIO io;
    QWidget window;
    QPushButton* anchor = nullptr;
    // Turns null when the pop-over is destroyed, which is how the tests tell that it is really
    // gone.
    QPointer<VKLPopover> popover;
};

// The tokens are the union over both files: Red is on one of two and has alpha 0.3, Work is on
// both and has 1.0. Return adds Home to each file's own tags, so the second file ends with Work
// and Home and does not pick up Red.
TEST_F(VKLTagEditorsTest, TypingATagThenReturnWritesItAndCloses)
{
    io.tags = {{first, {"Red", "Work"}}, {second, {"Work"}}};
    auto* editor = openEditor({first, second});
    EXPECT_EQ(editor->titleLabel()->text(), "Assign tags to 2 items");
    EXPECT_EQ(editor->inputBox()->tokens(), QStringList({"Red", "Work"}));
    EXPECT_EQ(editor->tokenTitleAlpha("Red"), 0.3);
    EXPECT_EQ(editor->tokenTitleAlpha("Work"), 1.0);
    EXPECT_TRUE(editor->inputBox()->hasFocus());
    saveScreenshot(screenArea(window).united(popover->frameGeometry()), "tag-popover");

    QSignalSpy closed(popover.data(), &VKLPopover::closed);
    QTest::keyClicks(editor->inputBox()->viewport(), "Home");
    // Typing may have opened the completion list; it is hidden so that Return goes to the field
    // and not to a suggestion.
    editor->inputBox()->completer()->popup()->hide();
    QTest::keyClick(editor->inputBox()->viewport(), Qt::Key_Return);
    ASSERT_EQ(io.writes.size(), 2u);
    EXPECT_EQ(io.writes.at(0).second, QStringList({"Red", "Work", "Home"}));
    EXPECT_EQ(io.writes.at(1).second, QStringList({"Work", "Home"}));
    EXPECT_EQ(closed.count(), 1);
    flushDeletes();
    EXPECT_TRUE(popover.isNull());
}

// The comma turns the typed text into a token but writes nothing yet, so Escape can still drop it.
TEST_F(VKLTagEditorsTest, ClosingAnyOtherWayWritesNothing)
{
    io.tags = {{first, {"Red"}}};
    auto* editor = openEditor({first});
    EXPECT_EQ(editor->titleLabel()->text(), "first.txt");
    QTest::keyClicks(editor->inputBox()->viewport(), "Home,");
    EXPECT_EQ(editor->inputBox()->tokens(), QStringList({"Red", "Home"}));
    editor->inputBox()->completer()->popup()->hide();
    QTest::keyClick(editor->inputBox()->viewport(), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(popover.isNull());
    EXPECT_TRUE(io.writes.empty());
}

// The list offers the known tags that are not tokens yet. Choosing Home moves it from the list to
// the tokens, so three rows become two, and its alpha is 1.0 although the file does not carry it
// before applyTags().
TEST_F(VKLTagEditorsTest, AClickOnTheListChoosesThatTag)
{
    io.tags = {{first, {"Work"}}};
    auto* editor = openEditor({first});
    auto* list = editor->tagsTableView();
    ASSERT_EQ(list->model()->rowCount(), 3); // Blue, Home, Red
    const QModelIndex home = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(home).center());
    EXPECT_EQ(editor->inputBox()->tokens(), QStringList({"Work", "Home"}));
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(editor->tokenTitleAlpha("Home"), 1.0);
    editor->applyTags();
    EXPECT_EQ(io.tags.value(first), QStringList({"Work", "Home"}));
}

TEST_F(VKLTagEditorsTest, NoPopOverWithoutEntriesOrForAnAnchorWithoutParent)
{
    writeFile(path("a.txt"));
    const auto entry = VKLFileEntry::make(path("a.txt"), nullptr, false, true, true);
    EXPECT_EQ(showTagPopover(*anchor, {}), nullptr);
    QPushButton loose;
    EXPECT_EQ(showTagPopover(loose, {entry}), nullptr);
    QPointer<VKLPopover> shown = showTagPopover(*anchor, {entry});
    ASSERT_FALSE(shown.isNull());
    auto* editor = qobject_cast<VKLTagViewController*>(shown->content());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->assignment().urls(), QList<QUrl>{QUrl::fromLocalFile(path("a.txt"))});
    EXPECT_EQ(editor->titleLabel()->text(), "a.txt");
    shown->close();
}

// A context menu with the colour row and the tips item below it, as the content view builds it.
class VKLColorRowTest : public VKLTagEditorsTest {
protected:
    void build(const QList<QUrl>& urls)
    {
        menu = new QMenu(&window);
        menu->addAction(QStringLiteral("Open"));
        // The tips item is made first because the row takes it as an argument, yet it is added to
        // the menu after the row and so stands below it.
        tips = new VKLEditTagMenuItem(QStringLiteral("Tags…"), menu);
        row = new VKLEditTagColorsMenuItem(urls, tips, io, menu);
        menu->addAction(row);
        menu->addAction(tips);
        // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
        menu->popup(window.mapToGlobal(QPoint(40, 60)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    }

    QPointer<QMenu> menu;
    VKLEditTagMenuItem* tips = nullptr;
    VKLEditTagColorsMenuItem* row = nullptr;
};

TEST_F(VKLColorRowTest, WithoutFavouritesSevenColourButtonsStandInTheirPlaces)
{
    tagStoreWith(R"({"n": "Red", "l": 6})", "[]");
    build({first});
    const auto buttons = row->buttons();
    ASSERT_EQ(buttons.size(), 7);
    // The places are 24 apart: the first button starts at 24 * 1 - 2 = 22, the seventh at 24 * 7 -
    // 2 = 166. A height of 20 from y = 5 leaves 5 free below in the row's 30.
    for (int i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons.at(i)->geometry(), QRect(24 * (i + 1) - 2, 5, 20, 20)) << i;
    EXPECT_EQ(row->rowView()->size(), QSize(208, 30));
    // With Red as the one known tag, the next place keeps its button but has no colour. A store
    // with no tags at all is another case, tested below.
    EXPECT_TRUE(buttons.at(0)->circleView()->color());
    EXPECT_FALSE(buttons.at(1)->circleView()->color());
    EXPECT_EQ(VKLEditTagColorsMenuItem({}, tips, io, nullptr).rowView(), nullptr);
}

TEST_F(VKLColorRowTest, ATagStoreWithoutTagsStillShowsTheSevenLabelColours)
{
    // Reads row at the time of the call, so the same lambda serves the second menu too.
    const auto colours = [&] {
        QStringList names;
        for (const auto* button : row->buttons()) {
            const auto color = button->circleView()->color();
            names << (color ? color->name() : QString("none"));
        }
        return names;
    };
    const auto& table = VKLFileTagManager::colors();
    QStringList expected;
    // The label numbers in the order of the buttons, which is not numeric order.
    for (int label : {6, 7, 5, 2, 4, 3, 1})
        expected << table[size_t(label)].name();

    // A tag list that names no tag, and no favourites.
    tagStoreWith("", "[]");
    ASSERT_TRUE(VKLFileTagManager::shared().tagColorIndexes().isEmpty());
    build({first});
    EXPECT_EQ(colours(), expected);
    menu->close();

    // A fresh home: neither file exists; the store starts from the seven labels.
    QFile::remove(platform::configFolder() + "/tags.json");
    QFile::remove(platform::configFolder() + "/favorite_tags.json");
    // Removing the files changes the disk alone; the shared manager has to load again before the
    // row is built.
    VKLFileTagManager::shared().reloadTags();
    EXPECT_EQ(VKLFileTagManager::shared().tagColorIndexes().size(), 7);
    build({first});
    EXPECT_EQ(colours(), expected);
}

// Red is on all three files and counts as chosen, so its click would remove it. Blue is on one of
// three, which counts as none, so its click adds it.
TEST_F(VKLColorRowTest, RedOnEveryFileBlueOnOne)
{
    io.tags = {{first, {"Red", "Blue"}}, {second, {"Red"}}, {third, {"Red"}}};
    build({first, second, third});
    const auto buttons = row->buttons();
    ASSERT_EQ(buttons.size(), 3);
    auto* red = buttons.at(0);
    auto* blue = buttons.at(1);
    EXPECT_EQ(red->status(), VKLEditTagColorButton::Status::chosen);
    EXPECT_EQ(blue->status(), VKLEditTagColorButton::Status::none);
    EXPECT_EQ(red->circleView()->width(), VKLEditTagColorButton::restingDisc);
    EXPECT_FALSE(tips->showsTips());
    saveScreenshot(screenArea(*menu, 4), "tag-colour-row-at-rest");

    // Over the row: the item below shows the tips line; over a colour, what a click does.
    enter(row->rowView());
    enter(red);
    EXPECT_TRUE(tips->showsTips());
    EXPECT_EQ(tips->tipsText(), "Remove Tag “Red”");
    EXPECT_EQ(red->status(), VKLEditTagColorButton::Status::remove);
    // Moving the animation's clock by hand avoids waiting: the disc grows from 14 to 20, and 17 is
    // halfway.
    red->hoverAnimation()->setCurrentTime(100);
    EXPECT_EQ(red->circleView()->width(), 17);
    red->hoverAnimation()->setCurrentTime(VKLEditTagColorButton::hoverMilliseconds);
    EXPECT_EQ(red->circleView()->geometry(), QRect(0, 0, 20, 20));
    leave(red);
    enter(blue);
    EXPECT_EQ(tips->tipsText(), "Add Tag “Blue”");
    EXPECT_EQ(blue->status(), VKLEditTagColorButton::Status::add);
    saveScreenshot(screenArea(*menu, 4), "tag-colour-row");
    leave(blue);
    EXPECT_EQ(tips->tipsText(), "");
    // After the pointer has left, the end of the same animation is the small disc again.
    red->hoverAnimation()->setCurrentTime(VKLEditTagColorButton::hoverMilliseconds);
    EXPECT_EQ(red->circleView()->width(), 14);
    leave(row->rowView());
    EXPECT_FALSE(tips->showsTips());

    // A click on blue closes the menu, then adds Blue to the two files without it.
    QTest::mouseClick(blue, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(menu->isVisible());
    // Three writes are counted though two files gain Blue; the first file keeps its tags, with no
    // second Blue.
    ASSERT_EQ(io.writes.size(), 3u);
    EXPECT_EQ(io.tags.value(first), QStringList({"Red", "Blue"}));
    EXPECT_EQ(io.tags.value(second), QStringList({"Red", "Blue"}));
    EXPECT_EQ(io.tags.value(third), QStringList({"Red", "Blue"}));
}

TEST_F(VKLColorRowTest, TheTipsItemActsAsAMenuItemOutsideTheRow)
{
    build({first});
    // The spy must be in place before the click, or it would miss the signal.
    QSignalSpy triggered(tips, &QAction::triggered);
    QWidget* view = menu->findChild<VKLEditTagMenuItemView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->sizeHint().height(), 19);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(menu->isVisible());
}

} // namespace
