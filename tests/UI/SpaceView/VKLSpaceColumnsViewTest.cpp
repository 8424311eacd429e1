/*
 * Drives the column browser over the small folder tree of ColumnFixture and checks that the
 * selection decides which columns exist, what the preview holds and which folder the pane is told
 * of. Tests select entries directly or send keys, clicks and drags, then read columns and
 * selections back as paths relative to the root, the root itself being "". Folder loads, previews
 * and item counts arrive through the event loop, so tests wait for them before looking. The
 * fixtures for drops and renames build on the same view and recording pane.
 */
#include "UI/SpaceView/VKLSpaceColumnsView.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Core/VKLDraggingInfo.h"
#include "Operations/VKLFileOperationRecorder.h"
#include "SpaceView/ColumnFixture.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "Support/EventDrain.h"
#include "Support/QStringPrinter.h"
#include "Support/Unprivileged.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Basic/VKLDropTextField.h"
#include "UI/SpaceView/RecordingPane.h"
#include "UI/SpaceView/VKLFilePreviewView.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryPreviewView.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>

namespace {

using tarnix::test::RecordingPane;

class VKLSpaceColumnsViewTest : public tarnix::test::ColumnFixture {
protected:
    void SetUp() override
    {
        ColumnFixture::SetUp();
        view = std::make_unique<VKLSpaceColumnsView>();
        // Set before the root, so that whatever the view reports while it takes the root already
        // reaches the pane.
        view->setDelegate(&pane);
        view->resize(800, 400);
        view->setRoot(root, false);
    }
    void TearDown() override
    {
        // Destroyed while the pane it reports to still exists and before the base class tears
        // down.
        view.reset();
        ColumnFixture::TearDown();
    }

    // The folder listed by each column from left to right; the first is the root, so a view
    // without a selection gives a single empty name.
    QStringList folders() const
    {
        std::vector<VKLFileEntryPtr> list;
        for (VKLSpaceColumnsEntryTableView* column : view->columnViews())
            list.push_back(column->entry());
        return names(list);
    }
    // One list per column, empty where nothing is selected. The names are sorted because a table
    // need not return its selection in row order.
    QList<QStringList> selectedRows() const
    {
        QList<QStringList> rows;
        for (VKLSpaceColumnsEntryTableView* column : view->columnViews()) {
            QStringList selected = names(column->selectedEntries());
            selected.sort();
            rows << selected;
        }
        return rows;
    }
    void press(VKLSpaceColumnsEntryTableView* column, int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Sent straight to the table, which therefore needs neither focus nor a visible window.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&column->tableView(), &event);
    }

    RecordingPane pane;
    std::unique_ptr<VKLSpaceColumnsView> view;
};

TEST_F(VKLSpaceColumnsViewTest, ColumnsRowsAndPreviewFollowTheSelection)
{
    EXPECT_EQ(folders(), QStringList{""});
    EXPECT_FALSE(view->columnPreview().preview().entry());

    view->setSelectedItems(entries({"D/E/F/deep.txt"}));
    // A column is opened for each folder down to the file's own, four here, while the file itself
    // goes to the preview and adds none.
    EXPECT_EQ(folders(), (QStringList{"", "D", "D/E", "D/E/F"}));
    EXPECT_EQ(selectedRows(), (QList<QStringList>{{"D"}, {"D/E"}, {"D/E/F"}, {"D/E/F/deep.txt"}}));
    EXPECT_EQ(view->columnPreview().preview().entry(), entry("D/E/F/deep.txt"));
    EXPECT_EQ(pane.pathEntries.back(), entry("D/E/F"));

    // The two files lie in different folders, which no single last column can show, so nothing is
    // selected and the view falls back to the root.
    view->setSelectedItems(entries({"D/a.txt", "f.txt"}));
    EXPECT_EQ(folders(), QStringList{""});
    EXPECT_TRUE(view->selectedItems().empty());

    view->setSelectedItems(entries({"D/a.txt", "D/b.txt"}));
    EXPECT_EQ(selectedRows(), (QList<QStringList>{{"D"}, {"D/a.txt", "D/b.txt"}}));
    // With two files selected in one column there is no single entry to preview.
    EXPECT_FALSE(view->columnPreview().preview().entry());
}

TEST_F(VKLSpaceColumnsViewTest, EscapeClimbsAndClearingAColumnSelectsItsFolder)
{
    view->setSelectedItems(entries({"D/E/F/deep.txt"}));
    view->deselectAll();
    EXPECT_EQ(names(view->selectedItems()), QStringList{"D/E/F"});
    // From D/E/F three more steps climb to D/E, to D and then to no selection at all.
    view->deselectAll();
    view->deselectAll();
    view->deselectAll();
    EXPECT_TRUE(view->selectedItems().empty());
    EXPECT_EQ(folders(), QStringList{""});

    view->setSelectedItems(entries({"D/a.txt"}));
    // Emptying the second column leaves its folder D selected in the first; emptying the first
    // leaves nothing, as the root has no row.
    view->columnViews().at(1)->tableView().clearSelection();
    EXPECT_EQ(names(view->selectedItems()), QStringList{"D"});
    view->columnViews().at(0)->tableView().clearSelection();
    EXPECT_TRUE(view->selectedItems().empty());
}

TEST_F(VKLSpaceColumnsViewTest, ArrowKeysMoveBetweenColumnsOnlyWithoutModifiers)
{
    view->setSelectedItems(entries({"D"}));
    // With Shift held the selection stays and the key is passed on to the pane.
    press(view->columnViews().at(0), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(names(view->selectedItems()), QStringList{"D"});
    ASSERT_FALSE(pane.keys.empty());
    EXPECT_EQ(pane.keys.back().keyCode, 124);

    press(view->columnViews().at(0), Qt::Key_Right);
    // Right enters the folder at its first child in the order the entry keeps them.
    const VKLFileEntryPtr first = entry("D")->children().front();
    EXPECT_EQ(view->selectedItems(), std::vector<VKLFileEntryPtr>{first});

    press(view->columnViews().at(1), Qt::Key_Left);
    EXPECT_EQ(names(view->selectedItems()), QStringList{"D"});

    // Nothing to the right of a file or an empty folder; nothing left of the first column.
    view->setSelectedItems(entries({"D/empty"}));
    press(view->columnViews().at(1), Qt::Key_Right);
    EXPECT_EQ(names(view->selectedItems()), QStringList{"D/empty"});
    view->setSelectedItems(entries({"f.txt"}));
    press(view->columnViews().at(0), Qt::Key_Left);
    press(view->columnViews().at(0), Qt::Key_Right);
    EXPECT_EQ(names(view->selectedItems()), QStringList{"f.txt"});
}

// The row found by typing (a capital, with Shift held) is the anchor of Shift-Down, not the row
// clicked before.
TEST_F(VKLSpaceColumnsViewTest, ShiftArrowsExtendFromTheRowTypeToSelectFound)
{
    // Shown for real, since the click needs rows that are laid out and the keys go to the table in
    // its window.
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->setSelectedItems(entries({"D/b.txt"}));
    VKLSpaceColumnsEntryTableView* column = view->columnViews().at(1);
    VKLSpaceColumnsTableView& table = column->tableView();
    const QModelIndex a = column->model().index(column->model().rowOf(entry("D/a.txt").get()));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(a).center());
    ASSERT_EQ(names(view->selectedItems()), QStringList{"D/a.txt"});
    // Both D/E and D/empty begin with this letter, so the test accepts either and goes on from the
    // one found.
    QTest::keyClick(&table, Qt::Key_E, Qt::ShiftModifier);
    const QStringList found = names(view->selectedItems());
    ASSERT_EQ(found.size(), 1);
    ASSERT_TRUE(found.front().startsWith("D/e", Qt::CaseInsensitive));
    // One row on from the found one: those two rows, whatever the clicked one was.
    const int row = column->model().rowOf(entry(found.front()).get());
    // Extends upwards when the found row is the last one, as there would be no row below to take
    // in.
    const bool down = row + 1 < column->model().rowCount();
    QTest::keyClick(&table, down ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
    QStringList expected{found.front(),
                         names({column->model().entryAt(down ? row + 1 : row - 1)}).front()};
    QStringList selected = names(view->selectedItems());
    expected.sort();
    selected.sort();
    EXPECT_EQ(selected, expected);
}

// Home, End and the page keys move the selection in the column, as in the desktop's other file
// managers, and the column scrolls to it; with Shift they extend it from the anchor. The column
// has no current row before the first key.
TEST_F(VKLSpaceColumnsViewTest, PageKeysMoveTheSelectionAndScrollToIt)
{
    // The number is padded to three digits, so the files run from 000.txt to 099.txt and make the
    // column far taller than the view.
    for (int i = 0; i < 100; ++i)
        writeFile(path(QStringLiteral("root/D/E/F/%1.txt").arg(i, 3, 10, QChar(u'0'))));
    // The entry has to read the new files from disk before the column is told to reload, which
    // takes its rows from the entry.
    ASSERT_TRUE(entry("D/E/F")->loadChildren(true));
    view->setSelectedItems(entries({"D/E/F"}));
    view->show();
    VKLSpaceColumnsEntryTableView* column = view->columnViews().back();
    column->reloadKeepingSelection();
    QApplication::processEvents();
    VKLSpaceColumnsTableView& table = column->tableView();
    QScrollBar* bar = table.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int rows = column->model().rowCount();
    const auto selected = [&] { return names(column->selectedEntries()); };
    const auto rowName = [&](int row) { return names({column->model().entryAt(row)}); };
    // The current row must be wholly inside the viewport, not just partly visible.
    const auto inView = [&] {
        return table.viewport()->rect().contains(table.visualRect(table.currentIndex()));
    };

    press(column, Qt::Key_End);
    EXPECT_EQ(selected(), rowName(rows - 1));
    EXPECT_EQ(bar->value(), bar->maximum());
    press(column, Qt::Key_Home);
    EXPECT_EQ(selected(), rowName(0));
    EXPECT_EQ(bar->value(), 0);
    press(column, Qt::Key_PageDown);
    ASSERT_EQ(selected().size(), 1);
    EXPECT_NE(selected(), rowName(0));
    EXPECT_TRUE(inView());
    // The first page may end on a row that was already in view; the second has to scroll.
    press(column, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(inView());
    press(column, Qt::Key_PageUp);
    press(column, Qt::Key_PageUp);
    EXPECT_EQ(selected(), rowName(0));
    EXPECT_EQ(bar->value(), 0);
    // The last plain key left the selection and its anchor on the first row, so Shift-End takes in
    // the whole column.
    press(column, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(selected().size(), rows);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(VKLSpaceColumnsViewTest, ThePreviewFillsTheRestOfTheStrip)
{
    view->show();
    view->setSelectedItems(entries({"D"}));
    QApplication::processEvents();
    const QList<int> sizes = view->splitView().sizes();
    ASSERT_EQ(sizes.size(), 3);
    const int visible = view->scrollView().viewport()->width();
    // Two columns of 220 and a preview of at least 360 need 800. In a viewport 1000 wide the
    // preview would grow to 560; in a narrower one than 800 the strip keeps its 800 and scrolls.
    EXPECT_EQ(sizes[0] + sizes[1] + sizes[2], std::max(visible, 2 * 220 + 360));
    EXPECT_EQ(sizes[2], std::max(360, visible - 440));
}

TEST_F(VKLSpaceColumnsViewTest, TrashSelectsTheNextRowOrTheFolder)
{
    const VKLFileEntryPtr d = entry("D");
    // When the second row goes, the third is to be selected next; when the last row goes there is
    // none after it, so the folder D is chosen.
    view->setSelectedItems({d->children()[1]});
    view->moveToTrash(view->selectedItems());
    EXPECT_EQ(view->selectionAfterOperation, std::vector<VKLFileEntryPtr>{d->children()[2]});
    view->setSelectedItems({d->children().back()});
    view->moveToTrash(view->selectedItems());
    EXPECT_EQ(view->selectionAfterOperation, std::vector<VKLFileEntryPtr>{d});
}

// A file three columns deep pastes into its own folder, not into the first column's.
TEST_F(VKLSpaceColumnsViewTest, PasteGoesIntoTheSelectedFilesFolder)
{
    view->setSelectedItems(entries({"D/E/F/deep.txt"}));
    EXPECT_EQ(view->currentFolder(), entry("D/E/F"));
    EXPECT_EQ(view->displayedFolder(), entry("D/E/F"));
    // What is restored later is the file, by its full path, and not just its folder.
    EXPECT_EQ(view->restorablePaths(), QStringList{path("root/D/E/F/deep.txt")});
}

// A column re-pointed at another folder before its first load answered keeps the new folder's
// rows: the late answer for the old folder is dropped.
// The bar counts the folder of the last column: a file picked in D (four items) is "1 of 4",
// not one of the root's three.
TEST_F(VKLSpaceColumnsViewTest, TheStatusBarCountsTheLastColumnsFolder)
{
    view->setBottomStatusVisible(true);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Clicks a row as a user would, waiting first for the column to exist and then for the row to
    // have a place, because a clicked folder opens and loads its column later. The row's rectangle
    // is in the column's coordinates and must be mapped to the viewport.
    const auto click = [&](int column, const QString& relative) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return int(view->columnViews().size()) > column; }));
        VKLSpaceColumnsEntryTableView* table = view->columnViews().at(size_t(column));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return table->rowRect(entry(relative).get()).isValid(); }));
        const QRect row = table->rowRect(entry(relative).get());
        QWidget* viewport = table->tableView().viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(table, row.center()));
    };
    const auto label = [&] {
        for (QLabel* each : view->findChildren<QLabel*>()) {
            // Compared with the view's own text for 1 of 4, so the test does not depend on the
            // wording.
            if (each->text() == view->statusText(1, 4))
                return true;
        }
        return false;
    };
    click(0, "D");
    click(1, "D/a.txt");
    EXPECT_TRUE(QTest::qWaitFor(label, 3000));
}

TEST_F(VKLSpaceColumnsViewTest, ALoadForAFolderTheColumnNoLongerListsIsDropped)
{
    writeFile(path("root/other/x.txt"));
    writeFile(path("root/other/y.txt"));
    // The root has listed its children already and would not know the new folder without this.
    root->reload();
    const VKLFileEntryPtr other = entry("other");
    ASSERT_TRUE(other);
    view->setSelectedItems({other});
    VKLSpaceColumnsEntryTableView* column = view->columnViews().at(1);
    // The same column view is given D before the event loop has run, so the load of "other" is
    // still unanswered at this point.
    view->setSelectedItems(entries({"D"}));
    EXPECT_EQ(column->entry(), entry("D"));
    // D's load was asked for after the one of "other", and comes to the pane once in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.loadedFolder(entry("D")); }, 5000));
    // Delivers what is still queued, so a late answer for "other" would have done its damage
    // before the checks below.
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(column->entry(), entry("D"));
    EXPECT_EQ(column->model().entries(), entry("D")->children());
}

TEST_F(VKLSpaceColumnsViewTest, AFolderThatCannotBeListedSaysWhyInItsColumn)
{
    // Permission bits do not stop root from listing a folder, so under root the check is left to
    // an unprivileged run of the test.
    if (tarnix::test::rerunUnprivileged())
        return;
    makeDir(path("root/locked"));
    root->reload();
    // Without the read and search bits the folder can't be listed. The bits are given back at the
    // end so that the test's folder can be removed.
    QFile::setPermissions(path("root/locked"), QFileDevice::WriteOwner);
    view->setSelectedItems(entries({"locked"}));
    VKLSpaceColumnsEntryTableView* column = view->columnViews().at(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !column->findChild<QLabel*>()->isHidden(); }, 3000));
    EXPECT_FALSE(column->findChild<QLabel*>()->text().isEmpty());
    QFile::setPermissions(path("root/locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(VKLSpaceColumnsViewTest, ExtraInfoFollowsTheSetting)
{
    // A folder never listed gets its count from the facts loader, as a change of its row.
    const VKLFileEntryPtr fresh = VKLFileEntry::make(path("root"), nullptr, true, false, true);
    view->setRoot(fresh, false);
    VKLColumnEntryModel& model = view->columnViews().at(0)->model();
    const VKLFileEntryPtr folder = fresh->childNamed("D");
    ASSERT_FALSE(folder->preparedFolderChildren());
    const QModelIndex d = model.index(model.rowOf(folder.get()));
    const QModelIndex file = model.index(model.rowOf(fresh->childNamed("f.txt").get()));
    // As the checks show, 0 gives no extra text, 1 gives a folder its item count and a file
    // nothing, and 2 gives a file its size.
    VKLConf::columnExtraInfoType().set(0);
    EXPECT_EQ(d.data(VKLColumnEntryModel::ExtraInfoRole).toString(), "");
    VKLConf::columnExtraInfoType().set(1);
    // The spy is set before the role is read, because reading it is what asks for the count; the
    // text comes later with a change of the row.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    d.data(VKLColumnEntryModel::ExtraInfoRole); // as the row is painted
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return d.data(VKLColumnEntryModel::ExtraInfoRole).toString() == "4 items"; }, 5000));
    EXPECT_FALSE(changes.isEmpty());
    EXPECT_EQ(file.data(VKLColumnEntryModel::ExtraInfoRole).toString(), "");
    VKLConf::columnExtraInfoType().set(2);
    // The file f.txt holds a single byte.
    EXPECT_EQ(file.data(VKLColumnEntryModel::ExtraInfoRole).toString(), fileSizeText(1));
}

// Drags arriving over a column's list from outside the browser.
class VKLSpaceColumnsDropTest : public VKLSpaceColumnsViewTest {
protected:
    void SetUp() override
    {
        VKLSpaceColumnsViewTest::SetUp();
        view->show();
        view->setSelectedItems(entries({"D/a.txt"}));
        column = view->columnViews().at(1); // D: a.txt, b.txt, E, empty
    }
    static std::unique_ptr<QMimeData> drag(const QList<QUrl>& urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }
    // The result is in viewport coordinates, which is what the drag events sent to the viewport
    // expect.
    QPoint centreOf(const QString& relative)
    {
        return column->tableView()
            .visualRect(column->model().index(column->model().rowOf(entry(relative).get())))
            .center();
    }
    // Brings the drag in over the point; answers whether it may drop there, as the move Qt
    // sends after the arrival says (an arrival is always taken). A refused drag leaves.
    bool hover(const QMimeData& data, const QPoint& at)
    {
        QWidget* viewport = column->tableView().viewport();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        if (enter.isAccepted() && move.isAccepted())
            return true;
        // Tells the table that the drag is gone, so that no drop mark stays behind from a refused
        // one.
        QDragLeaveEvent leave;
        QApplication::sendEvent(viewport, &leave);
        return false;
    }
    // Qt hands a drop only to the widget that accepted the drag's arrival.
    bool drop(const QMimeData& data, const QPoint& at)
    {
        if (!hover(data, at))
            return false;
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(column->tableView().viewport(), &event);
        return event.isAccepted();
    }

    VKLSpaceColumnsEntryTableView* column = nullptr;
};

TEST_F(VKLSpaceColumnsDropTest, AFolderRowTakesTheDropAndAnyOtherRowGivesItToTheColumn)
{
    const auto link = drag({QUrl("https://example.com/")});
    ASSERT_TRUE(hover(*link, centreOf("D/E")));
    // Over a folder the mark is on its row and not on the column, so the link is saved inside E,
    // as a file named after its host.
    EXPECT_EQ(column->tableView().dropRow().row(), column->model().rowOf(entry("D/E").get()));
    EXPECT_FALSE(column->tableView().dropOnColumn());
    ASSERT_TRUE(drop(*link, centreOf("D/E")));
    EXPECT_TRUE(QFile::exists(path("root/D/E/example.com.webloc")));
    // The drop clears the mark, and the next hover starts afresh.
    EXPECT_FALSE(column->tableView().dropRow().isValid());

    ASSERT_TRUE(hover(*link, centreOf("D/a.txt")));
    // A file can't take a drop, so the column's own folder D receives the link.
    EXPECT_TRUE(column->tableView().dropOnColumn());
    ASSERT_TRUE(drop(*link, centreOf("D/a.txt")));
    EXPECT_TRUE(QFile::exists(path("root/D/example.com.webloc")));
}

TEST_F(VKLSpaceColumnsDropTest, AFolderNeverGoesIntoItselfAndAnEndedDragLeavesNothingBehind)
{
    // Dragged files that are the folder or hold it are refused, whoever drags them.
    const auto folderD = drag({QUrl::fromLocalFile(path("root/D"))});
    // D holds E, so moving it there would put the folder inside itself.
    EXPECT_FALSE(hover(*folderD, centreOf("D/E")));
    EXPECT_FALSE(drop(*folderD, centreOf("D/E")));
    EXPECT_FALSE(column->tableView().dropRow().isValid());
    const auto folderE = drag({QUrl::fromLocalFile(path("root/D/E"))});
    EXPECT_FALSE(hover(*folderE, centreOf("D/E")));
    // The same drag is fine over a sibling folder; the refusal depends on the target row alone.
    EXPECT_TRUE(hover(*folderE, centreOf("D/empty")));

    // The entries of a drag from the browser count only while it runs.
    const auto other = drag({QUrl::fromLocalFile(path("root/g.txt"))});
    const VKLDraggingInfo info{other.get(), Qt::CopyAction | Qt::MoveAction};
    VKLSpaceColumnsEntryTableView* first = view->columnViews().at(0);
    ASSERT_EQ(names(first->selectedEntries()), QStringList{"D"});
    // Takes the first column's selection, D, as the dragged entries. With the last argument true
    // these are what counts and D may not go into D/E; with false the dragged URL counts, g.txt,
    // which may move there.
    first->dragWillBegin();
    EXPECT_EQ(column->dragOperation(entry("D/E"), info, true), Qt::IgnoreAction);
    EXPECT_EQ(column->dragOperation(entry("D/E"), info, false), Qt::MoveAction);
    first->dragDidEnd();
    EXPECT_TRUE(first->draggingItems().empty());
    // With the browser's entries gone the URL decides again, even when the last argument is true.
    EXPECT_EQ(column->dragOperation(entry("D/E"), info, true), Qt::MoveAction);
}

} // namespace

namespace {

class VKLSpaceColumnsRenameTest : public VKLSpaceColumnsViewTest {
protected:
    // Opens the name field for an entry below the root. A missing field is reported here but does
    // not stop the test, so callers assert the pointer again.
    VKLDropTextField* startRename(const QString& relative)
    {
        view->show();
        view->setSelectedItems(entries({relative}));
        view->beginRename(entry(relative));
        auto* field = view->findChild<VKLDropTextField*>();
        EXPECT_TRUE(field);
        EXPECT_TRUE(view->editingFilename());
        return field;
    }
    // Replaces the whole name, suffix included, then sends the key that ends the edit and lets the
    // event loop carry out what follows from it.
    void type(VKLDropTextField* field, const QString& text, int key)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key(key));
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

TEST_F(VKLSpaceColumnsRenameTest, ARenameKeepsTheEntrySelectedAndRecordsOneStep)
{
    // Held from before the rename: the selection must afterwards contain this same entry under its
    // new name, not a new one.
    const VKLFileEntryPtr file = entry("D/a.txt");
    VKLDropTextField* field = startRename("D/a.txt");
    ASSERT_TRUE(field);
    // The recorder is shared and may hold earlier steps, so the test compares with the count from
    // before.
    const std::size_t before = VKLFileOperationRecorder::shared().records.size();
    type(field, "renamed.txt", Qt::Key_Return);
    EXPECT_FALSE(view->editingFilename());
    EXPECT_TRUE(QFileInfo::exists(path("root/D/renamed.txt")));
    EXPECT_EQ(VKLFileOperationRecorder::shared().records.size(), before + 1);
    EXPECT_EQ(view->columnViews().at(1)->selectedEntries(), std::vector<VKLFileEntryPtr>{file});
}

// Up and Down in the name field neither end the rename nor move the selection.
TEST_F(VKLSpaceColumnsRenameTest, ArrowsInTheNameFieldKeepTheRenameGoing)
{
    const VKLFileEntryPtr file = entry("D/a.txt");
    VKLDropTextField* field = startRename("D/a.txt");
    ASSERT_TRUE(field);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown})
        QTest::keyClick(field, key);
    QApplication::processEvents();
    EXPECT_TRUE(view->editingFilename());
    // The table would move its selection on these keys if the field let them through.
    EXPECT_EQ(view->selectedItems(), std::vector<VKLFileEntryPtr>{file});
    EXPECT_TRUE(QFileInfo::exists(path("root/D/a.txt")));
    type(field, "renamed.txt", Qt::Key_Return);
    EXPECT_TRUE(QFileInfo::exists(path("root/D/renamed.txt")));
}

TEST_F(VKLSpaceColumnsRenameTest, EscapeKeepsTheNameAndEndsEditing)
{
    VKLDropTextField* field = startRename("D/a.txt");
    ASSERT_TRUE(field);
    // The text is changed before Escape, so a commit by mistake would show up as other.txt on
    // disk.
    type(field, "other.txt", Qt::Key_Escape);
    EXPECT_FALSE(view->editingFilename());
    EXPECT_TRUE(QFileInfo::exists(path("root/D/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("root/D/other.txt")));
}

TEST_F(VKLSpaceColumnsViewTest, ADividerDoubleClickFitsTheColumnToItsWidestRow)
{
    view->show();
    view->setSelectedItems(entries({"D"}));
    QApplication::processEvents();
    view->autoSizeColumn(1);
    // With the fixture's short names the fitted column comes out at 166, the mark the long name
    // has to exceed below.
    EXPECT_EQ(view->splitView().sizes().at(1), 166);

    const QString longName = QString(60, u'w') + ".txt";
    writeFile(path("root/D/") + longName);
    ASSERT_TRUE(entry("D")->loadChildren(true));
    view->columnViews().at(1)->reloadKeepingSelection();
    const double wanted = view->columnViews().at(1)->fittingWidth();
    ASSERT_GT(wanted, 166);
    view->autoSizeColumn(1);
    // A fractional width is rounded up, 500.2 to 501, so the widest name is not cut short.
    EXPECT_EQ(view->splitView().sizes().at(1), int(std::ceil(wanted)));
}

} // namespace

namespace {

// Three levels deep with a picture previewed; saved for a look under Xvfb.
TEST_F(VKLSpaceColumnsViewTest, LooksRightThreeLevelsDeepWithAPicture)
{
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(path("root/D/E/F/picture.png")));
    // Makes the new picture known to its folder's entry, without which it could not be selected.
    ASSERT_TRUE(entry("D/E/F")->loadChildren(true));
    view->resize(1100, 500);
    view->setBottomStatusVisible(true);
    view->show();
    view->setSelectedItems(entries({"D/E/F/picture.png"}));
    // The preview arrives later; the screenshot waits for it so that the picture is in the saved
    // image.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !view->columnPreview().preview().previewImage().isNull(); }, 5000));
    tarnix::test::saveScreenshot(tarnix::test::screenArea(*view), "columns-three-deep");
}

} // namespace
