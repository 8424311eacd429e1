/*
 * Exercises the icon grid of a space view: how an image and a name are placed in an item, how
 * clicks and keys move the selection, and how renaming, refreshing and tool tips behave. The
 * geometry test is pure arithmetic; the others show a widget over files written for the test and
 * send it Qt events. The fixture builds an entry tree from the folder and hands it to the view,
 * which turns entries into model rows that the tests look up through the model or the tree.
 * Renames are checked on both sides, in the view's state and on disk. File changes and delayed
 * steps arrive through the event loop, so the tests wait for a condition before they check what
 * follows from it.
 */
#include "UI/SpaceView/VKLSpaceIconsView.h"

#include "Operations/VKLFileOperationRecorder.h"
#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLSpaceIconsModel.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "Support/EventDrain.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Basic/VKLAutoTextBox.h"
#include "UI/Basic/VKLAutoTextView.h"
#include "UI/SpaceView/VKLSpaceIconsCollectionView.h"
#include "UI/SpaceView/VKLSpaceIconsItemDelegate.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

namespace {

// A pane that stays out of the way: it reports no action as performed and no key as handled, so a
// key the view offers it is left for the grid to act on.
class IconsPane : public VKLSpaceViewDelegate {
public:
    void showPrepareError(VKLSpaceStatus) override {}
    void updateTouchBarItems() override {}
    bool perform(VKLActionType, const std::vector<VKLFileEntryPtr>*) override { return false; }
    bool handleKeyDown(const platform::KeyEvent&) override { return false; }
    void open(const std::vector<VKLFileEntryPtr>& entries) override { opened = entries; }
    void showPathEntry(const VKLFileEntryPtr&) override {}
    void activatePane() override {}
    std::vector<VKLFileEntryPtr> opened;
};

TEST(VKLSpaceIconsHitTest, OnlyTheFittedImageCounts)
{
    const QRectF box(0, 0, 64, 64);
    // A wide image fills the width: the bands above and below are margin.
    const QRectF wide = VKLSpaceIconsItemDelegate::imageRect(QSizeF(200, 100), box);
    // The scale is the smaller of 64/200 and 64/100, so 0.32: the image becomes 64 by 32, and the
    // 32 left over in height is halved into a top margin of 16.
    EXPECT_EQ(wide, QRectF(0, 16, 64, 32));
    EXPECT_TRUE(wide.contains(QPointF(2, 32)));
    EXPECT_FALSE(wide.contains(QPointF(32, 8)));
    // A tall one fills the height: the bands left and right are margin.
    const QRectF tall = VKLSpaceIconsItemDelegate::imageRect(QSizeF(50, 100), box);
    // Here the height decides: 64/100 gives 32 by 64, and half of the 32 left over in width puts
    // the left edge at 16. The point at x = 8 is inside the box yet misses the image.
    EXPECT_EQ(tall, QRectF(16, 0, 32, 64));
    EXPECT_FALSE(tall.contains(QPointF(8, 32)));

    const auto at =
        VKLSpaceIconsItemDelegate::geometry(QRectF(0, 0, 112, 124), VKLSpaceIconsModel::level(0));
    // The backdrop is centred across the item, (112 - 68) / 2 = 22, and starts 4 down, so it ends
    // at 72. The name starts 2 below that, at 74, around the item's middle, 112 / 2 = 56.
    EXPECT_EQ(at.backdrop, QRectF(22, 4, 68, 68));
    EXPECT_EQ(at.nameTopCentre, QPointF(56, 74));
}

// Shows a grid of four entries, a.txt, b.txt, c.txt and the folder d, in that order. Tests that
// count rows or expect a neighbour after an arrow key rely on this set.
class VKLSpaceIconsViewTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            writeFile(path(QString("root/") + name), "x");
        writeFile(path("root/d/inner.txt"), "x");
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        // Sorted by name, ascending, before the view gets the tree: the first row is a.txt and the
        // last is d, which the arrow key tests depend on.
        root->sortChildren(VKLSpaceViewColumnId::name, true, false);
        view = std::make_unique<VKLSpaceIconsView>();
        view->resize(600, 400);
        view->setupCollection(&pane);
        view->setRoot(root, false);
        view->show();
        // Item rectangles and mouse positions are read from the laid-out widget, so no test body
        // starts before the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Starts a rename and returns its editor, or null if none opened. It records a failure without
    // stopping, since a fatal assertion needs a void function; callers therefore assert the
    // pointer before using it.
    VKLAutoTextBox* openEditor(const QString& name)
    {
        // An editor that was closed earlier may still await deletion. Deleting it now keeps an old
        // box from lingering beside the new one; pointers from an earlier call are invalid after
        // this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->beginRename(root->childNamed(name));
        EXPECT_TRUE(view->renameEditor());
        return view->renameEditor();
    }
    // Counts the recorded file operations, so a test can tell a rename that happened from one that
    // was dropped.
    size_t undoGroups() const { return VKLFileOperationRecorder::shared().records.size(); }

    tarnix::test::RecordingAlertPresenter* alerts = nullptr;
    // The view is given a pointer to this pane. Members are destroyed in reverse order, so
    // declaring the pane before the view keeps it alive until the view is gone.
    IconsPane pane;
    VKLFileEntryPtr root;
    std::unique_ptr<VKLSpaceIconsView> view;
};

// The level is held between -2 and 4. With nothing selected, Down starts at the first item and Up
// at the last.
TEST_F(VKLSpaceIconsViewTest, LevelsClampAndArrowsSelectFromNothing)
{
    view->setLod(7);
    EXPECT_EQ(view->lod(), 4);
    view->setLod(-5);
    EXPECT_EQ(view->lod(), -2);
    // The grid size belongs to the clamped level, -2, and not to the -5 asked for.
    EXPECT_EQ(view->collectionView()->gridSize(), QSize(112, 70));

    QTest::keyClick(view->collectionView(), Qt::Key_Down);
    EXPECT_EQ(view->selectedItems(), std::vector{root->childNamed("a.txt")});
    view->setSelectedItems({});
    QTest::keyClick(view->collectionView(), Qt::Key_Up);
    EXPECT_EQ(view->selectedItems(), std::vector{root->childNamed("d")});

    // An entry of the same name that is not the tree's own is kept but selects nothing.
    const auto stranger = VKLFileEntry::make(path("root/b.txt"), nullptr, false, false, true);
    // The path equals that of the tree's own b.txt, but the object is another one, so a match by
    // name or path would wrongly select a row here.
    view->setSelectedItems({stranger});
    EXPECT_EQ(view->selectedItems(), std::vector{stranger});
    EXPECT_FALSE(view->collectionView()->selectionModel()->hasSelection());
}

// One rename goes through, then two attempts that must leave the file alone: Escape after a
// change, and Return without one.
TEST_F(VKLSpaceIconsViewTest, RenameCommitsEscapesAndHoldsBackRefreshes)
{
    VKLAutoTextBox* editor = openEditor("b.txt");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(view->editingFilename());
    view->refreshEntries({root->childNamed("b.txt")});
    // A refresh under the open editor is noted as pending work instead of being carried out at
    // once.
    EXPECT_TRUE(view->dirtyData);
    editor->textView()->setPlainText("z.txt");
    QTest::keyClick(editor->textView(), Qt::Key_Return);
    // Checked without waiting: the commit is finished by the time the key event returns.
    EXPECT_FALSE(view->editingFilename());
    EXPECT_TRUE(QFile::exists(path("root/z.txt")));
    EXPECT_EQ(undoGroups(), 1u);
    // The renamed file moves to its sorted place. The rows are now a.txt, c.txt, d, z.txt, so
    // index 3 holds it.
    EXPECT_EQ(view->model()->entryAt(view->model()->index(3, 0))->name, "z.txt");

    editor = openEditor("a.txt");
    ASSERT_TRUE(editor);
    editor->textView()->setPlainText("other.txt");
    QTest::keyClick(editor->textView(), Qt::Key_Escape);
    editor = openEditor("a.txt");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor->textView(), Qt::Key_Return); // unchanged
    EXPECT_TRUE(QFile::exists(path("root/a.txt")));
    // Still the one record from the first rename: neither the escaped nor the unchanged name added
    // another.
    EXPECT_EQ(undoGroups(), 1u);
}

// The box on screen follows the typed name: wider as it grows, centred under the icon, and
// onto more lines within the item's width once it no longer fits one.
TEST_F(VKLSpaceIconsViewTest, TheRenameBoxGrowsOnScreenWhileTheNameIsTyped)
{
    VKLAutoTextBox* editor = openEditor("a.txt");
    ASSERT_TRUE(editor);
    const QRect item =
        view->collectionView()->visualRect(view->model()->indexOf(*root->childNamed("a.txt")));
    const QRect opened = editor->geometry();
    const QFontMetrics metrics(editor->textView()->font());
    // The keys replace the base name alone and leave the extension, so a.txt becomes longer.txt.
    // The next batch of keys continues from the cursor after "longer".
    QTest::keyClicks(editor->textView(), "longer");
    ASSERT_EQ(editor->textView()->toPlainText(), "longer.txt");
    const QRect grown = editor->geometry();
    EXPECT_GE(grown.width(), metrics.horizontalAdvance("longer.txt")) << grown.width();
    EXPECT_EQ(grown.height(), opened.height());
    // The centre is taken from left and width because QRect::right() is one less than their sum.
    // One pixel of slack covers rounding to whole pixels.
    EXPECT_NEAR(grown.left() + grown.width() / 2.0, item.left() + item.width() / 2.0, 1.0);
    EXPECT_TRUE(editor->isVisible());

    QTest::keyClicks(editor->textView(), "-and-then-much-more");
    const QRect wrapped = editor->geometry();
    EXPECT_GT(wrapped.height(), grown.height());
    EXPECT_LE(wrapped.width(), item.width());
    EXPECT_GE(wrapped.left(), item.left());
}

// The reason carried by the focus event decides the outcome. The cancelled rename comes first
// because it leaves a.txt in place for the second half, which renames it.
TEST_F(VKLSpaceIconsViewTest, LosingTheWindowCancelsAnyOtherFocusLossCommits)
{
    VKLAutoTextBox* editor = openEditor("a.txt");
    ASSERT_TRUE(editor);
    editor->textView()->setPlainText("gone-away.txt");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Sent straight to the text view, so the reason is exactly the one chosen here and does not
    // depend on how the window system moves the focus.
    QCoreApplication::sendEvent(editor->textView(), &away);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->renameEditor(); }, 2000));
    EXPECT_TRUE(QFile::exists(path("root/a.txt")));

    editor = openEditor("a.txt");
    ASSERT_TRUE(editor);
    editor->textView()->setPlainText("clicked-away.txt");
    QFocusEvent click(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(editor->textView(), &click);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->renameEditor(); }, 2000));
    EXPECT_TRUE(QFile::exists(path("root/clicked-away.txt")));
}

// Ending a rename gives the focus back to the grid: hiding the focused editor first would hand
// it to the next widget of the window, in a workspace another pane.
TEST_F(VKLSpaceIconsViewTest, EndingARenameKeepsTheFocusInTheGrid)
{
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    auto* icons = new VKLSpaceIconsView;
    layout->addWidget(icons);
    auto* neighbour = new QLineEdit;
    layout->addWidget(neighbour);
    host.resize(800, 400);
    icons->setupCollection(&pane);
    icons->setRoot(root, false);
    host.show();
    // A widget has keyboard focus only in the active window, so the focus checks below would fail
    // if the host were not active.
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The typed name is left unchanged, so Return ends the edit without renaming and b.txt is
    // there for each round.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        icons->beginRename(root->childNamed("b.txt"));
        ASSERT_TRUE(icons->renameEditor());
        // Focus must have reached the editor first; otherwise the check after the key would not
        // show that ending the rename hands it back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return icons->renameEditor()->textView()->hasFocus(); }));
        QTest::keyClick(icons->renameEditor()->textView(), key);
        EXPECT_FALSE(icons->renameEditor());
        EXPECT_EQ(QApplication::focusWidget(), icons->collectionView()) << key;
        EXPECT_FALSE(neighbour->hasFocus()) << key;
    }
}

// A file that turns up during a rename waits in the tree: inserted at once, it would move the
// items and leave the editor over another name.
TEST_F(VKLSpaceIconsViewTest, ItemsThatComeDuringARenameWaitForItsEnd)
{
    VKLAutoTextBox* editor = openEditor("c.txt");
    ASSERT_TRUE(editor);
    writeFile(path("root/aa.txt"), "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->childNamed("aa.txt") != nullptr; }, 5000));
    // The view took the change and keeps it for later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(view->dirtyData); }, 5000));
    // Gives an insertion that was already posted its chance to run, so the count of 4 means the
    // row was held back and not just late. Shown at once, aa.txt would sort before c.txt and push
    // it from row 2 to row 3.
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(view->model()->rowCount(), 4);
    QTest::keyClick(editor->textView(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 5; }, 2000));
}

// Clicks and keys as a user makes them on the grid.
class VKLSpaceIconsClickTest : public VKLSpaceIconsViewTest {
protected:
    void SetUp() override
    {
        VKLSpaceIconsViewTest::SetUp();
        grid = view->collectionView();
        QApplication::setActiveWindow(view.get());
        // Typing in the name field needs real focus, which the base set-up does not ensure: it
        // waits for exposure, not for activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    // A click on the item's name, apart in time from the last.
    void clickName(const QString& name)
    {
        const QModelIndex item = view->model()->indexOf(*root->childNamed(name));
        // Takes the name's place from the delegate's own geometry at the current level, so the
        // click follows the layout. Six pixels below the top of the name lands on its text and not
        // on the gap above.
        const auto geometry = VKLSpaceIconsItemDelegate::geometry(
            grid->visualRect(item), VKLSpaceIconsModel::level(view->lod()));
        const QPoint onName = (geometry.nameTopCentre + QPointF(0, 6)).toPoint();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onName,
                          QApplication::doubleClickInterval());
    }
    QStringList selected() const
    {
        QStringList names;
        for (const VKLFileEntryPtr& entry : view->selectedItems())
            names << entry->name;
        // Sorted, so a comparison does not depend on the order in which items joined the
        // selection.
        names.sort();
        return names;
    }
    VKLSpaceIconsCollectionView* grid = nullptr;
};

TEST_F(VKLSpaceIconsClickTest, ShiftArrowsExtendFromTheItemTypeToSelectFound)
{
    clickName("a.txt");
    QTest::keyClicks(grid, "c");
    ASSERT_EQ(selected(), QStringList{"c.txt"});
    // From c.txt the range grows back to b.txt. Had the anchor stayed on the clicked a.txt, the
    // result would be a.txt and b.txt.
    QTest::keyClick(grid, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (QStringList{"b.txt", "c.txt"}));
}

// A click on the selected name opens the editor after the wait; a key meanwhile cancels it,
// and once open, Up and Down in the field move nothing under it.
TEST_F(VKLSpaceIconsClickTest, AClickOnTheSelectedNameRenamesOnlyIfNothingFollows)
{
    clickName("b.txt");
    // The first click selects and the second, on a name already selected, starts the wait.
    clickName("b.txt");
    EXPECT_TRUE(grid->renameWaiting());
    EXPECT_FALSE(view->renameEditor());
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_FALSE(grid->renameWaiting());
    EXPECT_EQ(selected(), QStringList{"c.txt"});

    // One click is enough here, since the Right key has already selected c.txt.
    clickName("c.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->renameEditor() != nullptr; }, 5000));
    QWidget* field = view->renameEditor()->textView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown})
        QTest::keyClick(field, key);
    EXPECT_TRUE(view->renameEditor());
    EXPECT_EQ(selected(), QStringList{"c.txt"});
}

// The name shows as a tool tip only where the item shows it cut short.
TEST_F(VKLSpaceIconsViewTest, ToolTipsOnlyForNamesThatDoNotFit)
{
    const QString longName = "A file with a rather long name that needs more than two lines to be "
                             "shown in full under its icon.txt";
    writeFile(path("root/" + longName), "x");
    // Builds a new tree from the folder, so the file just written is in it without waiting for a
    // change notice.
    const auto fresh = VKLFileEntry::make(path("root"), nullptr, true, false, true);
    fresh->sortChildren(VKLSpaceViewColumnId::name, true, false);
    view->setRoot(fresh, true);
    QWidget* viewport = view->collectionView()->viewport();
    const struct {
        QString name;
        bool tip;
    } cases[] = {{"b.txt", false}, {longName, true}};
    for (const auto& c : cases) {
        QToolTip::hideText();
        // A tip left from the previous case would be taken for this one's, so it must be gone
        // before the event is sent.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QModelIndex index = view->model()->indexOf(*fresh->childNamed(c.name));
        ASSERT_TRUE(index.isValid()) << c.name.toStdString();
        const QPoint at = view->collectionView()->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        if (c.tip)
            EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
        else
            EXPECT_FALSE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 300));
    }
    QToolTip::hideText();
}

TEST_F(VKLSpaceIconsViewTest, ALookAtTheIconsUnderARealWindow)
{
    writeFile(path("root/A file with a rather long name that needs two lines.txt"), "x");
    const auto fresh = VKLFileEntry::make(path("root"), nullptr, true, false, true);
    fresh->sortChildren(VKLSpaceViewColumnId::name, true, false);
    view->setRoot(fresh, true);
    view->setSelectedItems({fresh->childNamed("b.txt")});
    tarnix::test::saveScreenshot(tarnix::test::screenArea(*view), "icons-view");
    // The four entries of the fixture and the long-named file. The picture itself is saved for a
    // person to look at and is not compared.
    EXPECT_EQ(view->model()->rowCount(), 5);
}

} // namespace
