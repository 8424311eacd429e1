// A pane over a long day, driven by clicks, the wheel and keys: another program floods the shown
// folder past what the watcher's queue holds while the user has rows selected, the view
// scrolled or a rename open, in every view type; the view is switched while a click's rename
// still waits.

#include "SpaceView/VKLClickRename.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "SpaceView/VKLSpaceIconsModel.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/EventDrain.h"
#include "Support/LoadScaled.h"
#include "Support/PaneWindowTest.h"
#include "UI/Basic/VKLAutoTextBox.h"
#include "UI/Basic/VKLAutoTextView.h"
#include "UI/SpaceView/VKLSpaceIconsItemDelegate.h"
#include "UI/SpaceView/VKLSpaceIconsView.h"
#include "UI/SpaceView/VKLSpaceListView.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

class VKLSpaceSquareLongDayTest : public tarnix::test::PaneWindowTest {
protected:
    void SetUp() override
    {
        PaneWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(writeDatedFiles("busy"));
    }

    // Rows sort newest first. Files written in one tick of the clock would stand in any order,
    // and a late report of one could move the rows between finding a row and clicking it: each
    // file is dated a minute apart, so c.txt, b.txt and d.txt are the first rows, then m-00 to
    // m-59. What another program writes during a case is newer and comes before them all.
    void writeDatedFiles(const QString& folder)
    {
        QStringList names{"c.txt", "b.txt", "d.txt"};
        for (int i = 0; i < 60; ++i)
            names << QString("m-%1").arg(i, 2, 10, QChar('0'));
        const QDateTime newest = QDateTime::currentDateTime().addSecs(-3600);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString file = path(folder + '/' + names[i]);
            writeFile(file, "x");
            QFile dated(file);
            ASSERT_TRUE(dated.open(QIODevice::ReadWrite)) << file.toStdString();
            ASSERT_TRUE(
                dated.setFileTime(newest.addSecs(-60 * i), QFileDevice::FileModificationTime))
                << file.toStdString();
        }
    }

    VKLFileEntryPtr child(const QString& name) const { return pane->root()->childNamed(name); }

    // Another program writes more files than the watcher's queue holds (two events a file,
    // made and written: the rest are dropped) and removes one. The files are newer than the
    // fixture's, so they come first and every row of before moves down by as many rows; the
    // prefix only names them. Answers the rows the folder has then.
    int flood(const QString& prefix)
    {
        QFile limit("/proc/sys/fs/inotify/max_queued_events");
        const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
        EXPECT_GT(queued, 0) << "the kernel's inotify queue length cannot be read";
        const int count = queued / 2 + 500;
        for (int i = 0; i < count; ++i)
            writeFile(path(QString("busy/%1-%2").arg(prefix).arg(i, 6, 10, QChar('0'))), {});
        EXPECT_TRUE(QFile::remove(path("busy/d.txt")));
        return 63 - 1 + count;
    }

    // The tree holds what the folder holds: the reading after the lost events has been made.
    // Reading thousands of files again takes the longer the busier the machine is.
    bool treeHolds(int count) const
    {
        return QTest::qWaitFor([&] { return int(pane->root()->children().size()) == count; },
                               tarnix::test::loadScaled(30000));
    }

    void wheelDown(QWidget* viewport, int notches)
    {
        const QPoint inside = viewport->rect().center();
        QWheelEvent wheel(inside, viewport->mapToGlobal(inside), {}, {0, -120 * notches},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    void viewKey(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }

    QStringList selectedNames() const
    {
        QStringList names;
        for (const VKLFileEntryPtr& entry : pane->contentView()->selectedItems())
            names << entry->name;
        names.sort();
        return names;
    }

    VKLSpaceIconsView* icons() const
    {
        return qobject_cast<VKLSpaceIconsView*>(pane->contentView());
    }
    VKLSpaceListView* list() const { return qobject_cast<VKLSpaceListView*>(pane->contentView()); }

    // A click on an item's name in the icons view, apart in time from the last.
    void clickIconName(const QString& name, Qt::KeyboardModifiers modifiers = {})
    {
        VKLSpaceIconsCollectionView* grid = icons()->collectionView();
        const QModelIndex item = icons()->model()->indexOf(*child(name));
        const auto geometry = VKLSpaceIconsItemDelegate::geometry(
            grid->visualRect(item), VKLSpaceIconsModel::level(icons()->lod()));
        const QPoint onName = (geometry.nameTopCentre + QPointF(0, 6)).toPoint();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, onName,
                          QApplication::doubleClickInterval());
    }

    // Another program makes empty files, newer than those of SetUp.
    void writeNewFiles(const QString& folder, const QString& prefix, int count)
    {
        for (int i = 0; i < count; ++i)
            writeFile(path(QString("%1/%2-%3").arg(folder, prefix).arg(i, 2, 10, QChar('0'))), {});
    }

    // The row of the shown control that draws `name`; invalid when none does.
    static QModelIndex rowNamed(const QAbstractItemView& control, const QString& name)
    {
        const QAbstractItemModel* model = control.model();
        for (int row = 0; model && row < model->rowCount(control.rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, control.rootIndex());
            if (index.data().toString() == name)
                return index;
        }
        return {};
    }

    // Whether the user sees any of the row that draws `name`.
    static bool inView(const QAbstractItemView& control, const QString& name)
    {
        const QModelIndex row = rowNamed(control, name);
        return row.isValid() && control.visualRect(row).intersects(control.viewport()->rect());
    }

    // Where a click picks the row that draws `name`: on the name of an icon (the rest of its
    // cell is empty space), in the middle of a row.
    QPoint pointOn(const QAbstractItemView& control, const QString& name) const
    {
        const QRect cell = control.visualRect(rowNamed(control, name));
        if (!qobject_cast<const VKLSpaceIconsCollectionView*>(&control))
            return cell.center();
        const auto geometry =
            VKLSpaceIconsItemDelegate::geometry(cell, VKLSpaceIconsModel::level(icons()->lod()));
        return (geometry.nameTopCentre + QPointF(0, 6)).toPoint();
    }
};

// The icons view keeps the items the user selected and the place the wheel scrolled to while
// the folder is read again after lost events.
TEST_F(VKLSpaceSquareLongDayTest, LostEventsKeepTheIconsSelectionAndScroll)
{
    ASSERT_NO_FATAL_FAILURE(openPane(path("busy"), QSize(700, 420)));
    viewKey(Qt::Key_1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons() && icons()->model()->rowCount() == 63; }));
    VKLSpaceIconsCollectionView* grid = icons()->collectionView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    clickIconName("b.txt");
    clickIconName("c.txt", Qt::ControlModifier);
    ASSERT_EQ(selectedNames(), (QStringList{"b.txt", "c.txt"}));
    wheelDown(grid->viewport(), 3);
    const int scrolled = grid->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    const int rows = flood("z");
    ASSERT_TRUE(treeHolds(rows));
    EXPECT_TRUE(QTest::qWaitFor([&] { return icons()->model()->rowCount() == rows; }, 10000))
        << icons()->model()->rowCount() << " rows of " << rows;
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(selectedNames(), (QStringList{"b.txt", "c.txt"}));
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 2);
    EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
}

// The column browser's column keeps its selected rows and its scroll, and the selection's
// column stays where it was in the strip.
TEST_F(VKLSpaceSquareLongDayTest, LostEventsKeepTheColumnsSelectionAndScroll)
{
    ASSERT_NO_FATAL_FAILURE(openPane(path("busy"), QSize(700, 420)));
    viewKey(Qt::Key_3);
    const auto columns = [&] { return qobject_cast<VKLSpaceColumnsView*>(pane->contentView()); };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return columns() && !columns()->columnViews().empty() &&
               columns()->columnViews().front()->model().rowCount() == 63;
    }));
    VKLSpaceColumnsEntryTableView* column = columns()->columnViews().front();
    VKLSpaceColumnsTableView& table = column->tableView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const auto rowCentre = [&](const QString& name) {
        return table.visualRect(column->model().index(column->model().rowOf(child(name).get())))
            .center();
    };
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowCentre("b.txt"),
                      QApplication::doubleClickInterval());
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre("c.txt"),
                      QApplication::doubleClickInterval());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return selectedNames() == QStringList{"b.txt", "c.txt"};
    })) << selectedNames().join('|').toStdString();
    wheelDown(table.viewport(), 3);
    const int scrolled = table.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    const int rows = flood("z");
    ASSERT_TRUE(treeHolds(rows));
    EXPECT_TRUE(QTest::qWaitFor([&] { return column->model().rowCount() == rows; }, 10000))
        << column->model().rowCount() << " rows of " << rows;
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    ASSERT_EQ(columns()->columnViews().front(), column);
    EXPECT_EQ(column->model().entries(), pane->root()->children());
    EXPECT_EQ(selectedNames(), (QStringList{"b.txt", "c.txt"}));
    EXPECT_EQ(column->selectedRows().size(), 2u);
    EXPECT_EQ(table.verticalScrollBar()->value(), scrolled);
}

// A rename opened by Return in the list stays open on its row while rows arrive above it and
// the folder is read again; what was typed before and after lands on that very file.
TEST_F(VKLSpaceSquareLongDayTest, LostEventsDuringARenameInTheList)
{
    ASSERT_NO_FATAL_FAILURE(openPane(path("busy"), QSize(700, 420)));
    // The loaded folder's rows reach the list in slices of the main thread's turns, more of
    // them the busier the machine: the row is clicked once the list shows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list() && list()->model()->rowCount() == 63; }));
    VKLSpaceListOutlineView* outline = list()->outlineView();
    const QModelIndex row = list()->model()->indexOf(*child("c.txt"));
    ASSERT_EQ(row.row(), 0);
    // Apart in time from the last click of an earlier case, which may have been on this spot.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(row).center(),
                      QApplication::doubleClickInterval());
    ASSERT_EQ(selectedNames(), QStringList{"c.txt"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outline->editingRow().isValid(); }));
    auto* editor = outline->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // The base name is chosen once the editor is set up.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return editor->hasFocus() && editor->selectedText() == "c"; }));
    QTest::keyClicks(editor, "kept");

    const int rows = flood("a");
    ASSERT_TRUE(treeHolds(rows));
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    ASSERT_TRUE(outline->editingRow().isValid()) << "the rename closed";
    EXPECT_EQ(list()->model()->entryAt(outline->editingRow())->name, "c.txt");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "kept.txt");
    EXPECT_TRUE(outline->visualRect(outline->editingRow()).intersects(editor->geometry()));

    QTest::keyClicks(editor, "-on");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("busy/kept-on.txt")); }))
        << editor->text().toStdString();
    EXPECT_FALSE(QFile::exists(path("busy/c.txt")));
    EXPECT_TRUE(QFile::exists(path("busy/b.txt")));
    // The rows held back during the rename come in as it ends, before the rename itself has
    // reached the tree: the count alone is right while the row still has the old name.
    const auto renamedRowShown = [&] {
        const VKLFileEntryPtr renamed = child("kept-on.txt");
        return renamed && list()->model()->indexOf(*renamed).isValid();
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list()->model()->rowCount() == rows && renamedRowShown(); }, 10000))
        << list()->model()->rowCount() << " rows of " << rows << ", renamed row shown "
        << renamedRowShown();
}

// A rename opened by a click on a selected name in the icons view holds back the rows: they
// would move under the field, and the view's reload would take the keyboard from it, which
// ends the rename with half a name.
TEST_F(VKLSpaceSquareLongDayTest, LostEventsDuringARenameInTheIcons)
{
    ASSERT_NO_FATAL_FAILURE(openPane(path("busy"), QSize(700, 420)));
    viewKey(Qt::Key_1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons() && icons()->model()->rowCount() == 63; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(icons()->collectionView()));
    clickIconName("c.txt");
    clickIconName("c.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons()->renameEditor() != nullptr; }, 5000));
    VKLAutoTextBox* editor = icons()->renameEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->textView()->hasFocus(); }));
    QTest::keyClick(editor->textView(), Qt::Key_End);
    QTest::keyClicks(editor->textView(), "-kept");
    const QRect item =
        icons()->collectionView()->visualRect(icons()->model()->indexOf(*child("c.txt")));

    const int rows = flood("a");
    ASSERT_TRUE(treeHolds(rows));
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    ASSERT_EQ(icons()->renameEditor(), editor) << "the rename closed";
    EXPECT_EQ(editor->textView()->toPlainText(), "c.txt-kept");
    EXPECT_TRUE(QFile::exists(path("busy/c.txt")));
    const QRect now =
        icons()->collectionView()->visualRect(icons()->model()->indexOf(*child("c.txt")));
    EXPECT_EQ(now, item);
    EXPECT_TRUE(now.contains(editor->geometry().center()));

    QTest::keyClicks(editor->textView(), "2");
    QTest::keyClick(editor->textView(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("busy/c.txt-kept2")); }));
    EXPECT_FALSE(QFile::exists(path("busy/c.txt")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return icons()->model()->rowCount() == rows; }, 10000))
        << icons()->model()->rowCount() << " rows of " << rows;
}

// The row the user renamed stays in view while another program's files come in above it,
// during the rename and after it, and while they go again, in every view type; once the user
// turns the wheel, the rows that come in move it as they move every other row.
TEST_F(VKLSpaceSquareLongDayTest, ARenamedRowStaysInViewWhileFilesArriveAboveIt)
{
    const struct {
        const char* view;
        Qt::Key viewKey; // with Ctrl; none for the list a pane opens with
        const char* file;
        int notches; // the wheel turned down before the file is picked
    } cases[] = {
        {"list", Qt::Key_unknown, "c.txt", 0},
        {"list scrolled", Qt::Key_unknown, "m-20", 3},
        {"icons", Qt::Key_1, "c.txt", 0},
        {"columns", Qt::Key_3, "c.txt", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const QString folder = QString("kept %1").arg(c.view);
        ASSERT_NO_FATAL_FAILURE(writeDatedFiles(folder));
        ASSERT_NO_FATAL_FAILURE(openPane(path(folder), QSize(700, 420)));
        if (c.viewKey != Qt::Key_unknown)
            viewKey(c.viewKey);
        const auto rows = [&] {
            const QAbstractItemView* control = shownControl();
            return control && control->model() ? control->model()->rowCount(control->rootIndex())
                                               : -1;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == 63; })) << rows();
        QAbstractItemView* control = shownControl();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control));
        if (c.notches > 0) {
            wheelDown(control->viewport(), c.notches);
            ASSERT_GT(control->verticalScrollBar()->value(), 0);
        }
        ASSERT_TRUE(inView(*control, c.file));
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, pointOn(*control, c.file),
                          QApplication::doubleClickInterval());
        ASSERT_EQ(selectedNames(), QStringList{c.file});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            field = QApplication::focusWidget();
            return field && field != control && control->isAncestorOf(field);
        })) << "no rename opened";
        // The field chooses the base name in a later turn; the keys come after it.
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "-kept");
        const QString renamed = QString(c.file) + "-kept";

        writeNewFiles(folder, "n", 40);
        ASSERT_TRUE(treeHolds(103));
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        ASSERT_EQ(QApplication::focusWidget(), field) << "the rename closed";
        QTest::keyClick(field, Qt::Key_Return);
        const auto shows = [&](int count) {
            return QTest::qWaitFor(
                       [&] { return rows() == count && rowNamed(*control, renamed).isValid(); },
                       tarnix::test::loadScaled(10000)) &&
                   tarnix::test::drainPostedEvents();
        };
        ASSERT_TRUE(shows(103)) << rows() << " rows";
        EXPECT_TRUE(inView(*control, renamed)) << "once the rename landed";

        writeNewFiles(folder, "p", 40);
        ASSERT_TRUE(shows(143)) << rows() << " rows";
        EXPECT_TRUE(inView(*control, renamed)) << "with rows come in above it";
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(
                QFile::remove(path(QString("%1/n-%2").arg(folder).arg(i, 2, 10, QChar('0')))));
        ASSERT_TRUE(shows(103)) << rows() << " rows";
        EXPECT_TRUE(inView(*control, renamed)) << "with rows gone above it";

        const int kept = control->verticalScrollBar()->value();
        wheelDown(control->viewport(), -1);
        const int scrolled = control->verticalScrollBar()->value();
        ASSERT_NE(scrolled, kept);
        writeNewFiles(folder, "q", 40);
        ASSERT_TRUE(shows(143)) << rows() << " rows";
        EXPECT_EQ(control->verticalScrollBar()->value(), scrolled) << "after the user scrolled";
    }
}

// A click on the selected name in the list, then Ctrl+1 before its rename opens: no rename opens
// after the wait, neither in the icons nor in the list the keys bring back, the keyboard stays
// with the view shown (a letter selects by name there), and the file keeps its name.
TEST_F(VKLSpaceSquareLongDayTest, AViewSwitchWhileAClicksRenameWaitsOpensNoRename)
{
    ASSERT_NO_FATAL_FAILURE(openPane(path("busy"), QSize(700, 420)));
    ASSERT_TRUE(list());
    auto* outline = list()->findChild<VKLSpaceListOutlineView*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outline->model()->rowCount() == 63; }));
    const QPoint onName = outline->visualRect(list()->model()->indexOf(*child("b.txt"))).center();
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, onName,
                          QApplication::doubleClickInterval());
    ASSERT_TRUE(outline->renameWaiting());
    viewKey(Qt::Key_1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons() && icons()->model()->rowCount() == 63; }));
    // The clock running past the rename's wait is the case itself.
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return waited.elapsed() > VKLClickRename::delayMs() + 300; }));
    EXPECT_FALSE(icons()->renameEditor());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    EXPECT_TRUE(icons()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), "c.");
    EXPECT_EQ(selectedNames(), QStringList{"c.txt"});

    viewKey(Qt::Key_2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list() && list()->model()->rowCount() == 63; }));
    outline = list()->findChild<VKLSpaceListOutlineView*>();
    EXPECT_FALSE(outline->renameWaiting());
    EXPECT_FALSE(outline->editingRow().isValid());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    EXPECT_TRUE(QFile::exists(path("busy/b.txt")));
}

} // namespace
