// The Trash in a pane, reached as a user reaches it: "trash:" typed into the path field, rows
// chosen by clicks, Put Back by the key that trashed them and by the context menu, Delete
// Permanently by Shift+Delete, and other programs trashing and restoring while it shows.

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/InstallFake.h"
#include "Support/PaneWindowTest.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingMessageSink.h"
#include "Support/Unprivileged.h"
#include "Trash/VKLTrashEntry.h"
#include "UI/Operations/VKLFileOperationConflictViewController.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsCollectionView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace {

QString homeTrash()
{
    return platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
}

// Runs a peer program, feeding it `input`; fails the test when it cannot run or fails.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

class VKLTrashViewTest : public tarnix::test::PaneWindowTest {
protected:
    void SetUp() override
    {
        PaneWindowTest::SetUp();
        alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        makeDir(home() + "/docs");
    }

    // A file made in the home folder and trashed by gio, as another program would.
    void trashWithGio(const QString& relative, const QByteArray& content = "x")
    {
        writeFile(home() + "/" + relative, content);
        run("gio", {"trash", home() + "/" + relative});
        ASSERT_FALSE(QFile::exists(home() + "/" + relative));
    }

    // A pane on the home folder, then "trash:" typed into its path field and Return.
    void openTrash(const QString& typed = QStringLiteral("trash:"))
    {
        ASSERT_NO_FATAL_FAILURE(openPane(home(), QSize(900, 500)));
        openTrashInPane(typed);
    }

    // "trash:" typed into the path field of the pane open already, and Return.
    void openTrashInPane(const QString& typed = QStringLiteral("trash:"))
    {
        pane->setPathSegmentsVisible(false);
        auto* field = pane->pathView()->textField();
        field->selectAll();
        QTest::keyClicks(field, typed);
        const QString before = field->text();
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return dynamic_cast<VKLTrashEntry*>(pane->root().get()) &&
                   pane->contentView()->root() == pane->root() &&
                   pane->contentView()->spaceStatus() == VKLSpaceStatus::normal;
        })) << "shows "
            << (pane->root() ? pane->root()->path().toStdString() : "nothing") << " typed "
            << before.toStdString() << " status " << int(pane->contentView()->spaceStatus());
    }

    VKLTrashEntry& trash() const { return *static_cast<VKLTrashEntry*>(pane->root().get()); }

    bool shows(const QStringList& names) const
    {
        QStringList sorted = names;
        sorted.sort();
        return QTest::qWaitFor([&] { return shownNames() == sorted; }, 10000);
    }

    VKLSpaceListView* list() const { return qobject_cast<VKLSpaceListView*>(pane->contentView()); }

    // The text the list shows for the row of `name` in a column.
    QString cellText(const QString& name, VKLSpaceViewColumnId column) const
    {
        const VKLFileEntryPtr entry = trash().childNamed(name);
        if (!entry)
            return {};
        return list()
            ->model()
            ->indexOf(*entry, VKLSpaceListModel::columnOf(column))
            .data()
            .toString();
    }

    QPoint rowCentre(const QString& name) const
    {
        const VKLFileEntryPtr entry = trash().childNamed(name);
        return entry ? list()->outlineView()->visualRect(list()->model()->indexOf(*entry)).center()
                     : QPoint();
    }

    void clickRow(const QString& name)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowCentre(name).isNull(); }))
            << name.toStdString();
        QTest::mouseClick(list()->outlineView()->viewport(), Qt::LeftButton, {}, rowCentre(name));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto selected = pane->contentView()->selectedItems();
            return selected.size() == 1 && selected.front()->name == name;
        }));
    }

    QWidget* keyTarget() const { return list()->outlineView(); }

    // The context menu of a right click at a point of the list; the titles of its items.
    QMenu* contextMenuAt(const QPoint& at)
    {
        QWidget* viewport = list()->outlineView()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        QMenu* menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        return menu;
    }

    static QStringList titles(QMenu* menu)
    {
        QStringList titles;
        for (const QAction* action : menu->actions())
            titles << action->text();
        return titles;
    }

    static void clickItem(QMenu* menu, const QString& title)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == title) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        ADD_FAILURE() << "no item " << title.toStdString() << " in "
                      << titles(menu).join('|').toStdString();
    }

    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                      QDir::Name);
    }

    // An item of the home folder as a trashing program leaves it in the home trash: the item
    // in "files", its record in "info", renamed in whole (a record read half written shows as
    // damaged until its writer closes it, and a key pressed then would meet it so).
    void trashDirectly(const QString& relative)
    {
        const QString name = QFileInfo(relative).fileName();
        writeFile(homeTrash() + "/files/" + name, "x");
        const QString record = homeTrash() + "/info/" + name + ".trashinfo";
        writeFile(record + ".part",
                  "[Trash Info]\nPath=" + QUrl::toPercentEncoding(home() + "/" + relative, "/") +
                      "\nDeletionDate=2026-03-10T09:20:00\n");
        ASSERT_TRUE(QFile::rename(record + ".part", record));
    }

    // The home trash emptied as another program empties it.
    static void emptyTrashDirectly()
    {
        for (const char* part : {"/files", "/info"}) {
            QDir folder(homeTrash() + part);
            ASSERT_TRUE(folder.removeRecursively());
            ASSERT_TRUE(folder.mkpath("."));
        }
    }

    tarnix::test::RecordingAlertPresenter* alerts = nullptr;
};

// What gio trashed shows with its original folder and its date in the Trash's own columns, in
// every view type; a folder inside it opens as any folder does.
TEST_F(VKLTrashViewTest, ListsWhatOtherProgramsTrashedInEveryViewType)
{
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/report.txt"));
    ASSERT_NO_FATAL_FAILURE(trashWithGio("notes.md"));
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"notes.md", "report.txt"})) << shownNames().join('|').toStdString();
    EXPECT_EQ(cellText("report.txt", VKLSpaceViewColumnId::originalLocation), home() + "/docs");
    EXPECT_FALSE(cellText("report.txt", VKLSpaceViewColumnId::dateDeleted).isEmpty());
    QHeaderView* header = list()->outlineView()->header();
    for (VKLSpaceViewColumnId column :
         {VKLSpaceViewColumnId::originalLocation, VKLSpaceViewColumnId::dateDeleted})
        EXPECT_FALSE(header->isSectionHidden(VKLSpaceListModel::columnOf(column)));
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_3, Qt::Key_2}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        EXPECT_TRUE(shows({"notes.md", "report.txt"})) << key;
    }
    // Back in a plain folder the Trash's columns are gone again.
    pane->go(home());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->root() == pane->root(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return header->isSectionHidden(
            VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::originalLocation));
    }));
}

// The rows show from the records first and their sizes come after: a Trash sorted by size by a
// click on the header orders the items by their sizes once those are in, and rows that have their
// size keep it on screen while a later change reads the Trash again.
TEST_F(VKLTrashViewTest, SizesFillInAfterTheRowsAndStayWhileTheTrashIsReadAgain)
{
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({}));
    QHeaderView* header = list()->outlineView()->header();
    const int sizeSection = VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::size);
    ASSERT_FALSE(header->isSectionHidden(sizeSection));
    const auto clickSize = [&] {
        const QPoint at(header->sectionViewportPosition(sizeSection) +
                            header->sectionSize(sizeSection) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    clickSize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash().sortColumn == VKLSpaceViewColumnId::size; }));
    if (!trash().sortAscend)
        clickSize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash().sortAscend; }));

    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/large.txt", QByteArray(50'000, 'l')));
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/small.txt", "s"));
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/medium.txt", QByteArray(3'000, 'm')));
    const auto rowOrder = [&] {
        QStringList names;
        const QAbstractItemModel* model = list()->outlineView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    };
    const QStringList bySize{"small.txt", "medium.txt", "large.txt"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowOrder() == bySize; }, 10000))
        << rowOrder().join('|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return cellText("large.txt", VKLSpaceViewColumnId::size) == fileSizeText(50'000);
    })) << cellText("large.txt", VKLSpaceViewColumnId::size).toStdString();

    QStringList blanks;
    const auto look = [&] {
        if (cellText("large.txt", VKLSpaceViewColumnId::size).isEmpty())
            blanks << rowOrder().join('|');
    };
    const QAbstractItemModel* model = list()->outlineView()->model();
    const QObject watching; // ends the watch with the test
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &watching, look);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &watching, look);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &watching, look);
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/late.txt", "late"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return cellText("late.txt", VKLSpaceViewColumnId::size) == fileSizeText(4); }, 10000))
        << cellText("late.txt", VKLSpaceViewColumnId::size).toStdString();
    EXPECT_EQ(rowOrder(), (QStringList{"small.txt", "late.txt", "medium.txt", "large.txt"}));
    EXPECT_TRUE(blanks.isEmpty()) << blanks.join('\n').toStdString();
}

// Another program trashes items while the Trash's attributes are still filling in and the user
// switches list → icons → columns → list by the view keys: every view ends with each item once,
// with its size and kind, and the item the user selected stays selected through each switch.
TEST_F(VKLTrashViewTest, SwitchingViewsWhileItemsArriveAndFillIn)
{
    VKLConf::columnExtraInfoType().set(2); // the columns show sizes
    // Enough items that each reading's attributes come in more than one batch.
    QHash<QString, qint64> sizes;
    QStringList early{"gio", "trash"};
    for (int i = 0; i < 300; ++i) {
        const QString name = QString("early-%1.txt").arg(i, 3, 10, QChar('0'));
        writeFile(home() + "/docs/" + name, QByteArray(i + 1, 'e'));
        sizes.insert(name, i + 1);
        early << home() + "/docs/" + name;
    }
    early.removeFirst();
    run("gio", early);
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows(sizes.keys()));
    // Typed, as the row may lie below the window's edge.
    QTest::keyClicks(keyTarget(), "early-007");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto selected = pane->contentView()->selectedItems();
        return selected.size() == 1 && selected.front()->name == "early-007.txt";
    }));

    const auto selectedNames = [&] {
        QStringList names;
        for (const VKLFileEntryPtr& entry : pane->contentView()->selectedItems())
            names << entry->name;
        return names;
    };
    // What the shown view marks as selected, as the user sees it.
    const auto markedNames = [&] {
        QStringList names;
        QModelIndexList marked;
        VKLSpaceView* view = pane->contentView();
        if (auto* columns = qobject_cast<VKLSpaceColumnsView*>(view)) {
            for (const VKLFileEntryPtr& entry : columns->columnViews().front()->selectedEntries())
                names << entry->name;
            return names;
        }
        if (auto* outline = view->findChild<VKLSpaceListOutlineView*>())
            marked = outline->selectionModel()->selectedRows();
        else if (auto* grid = view->findChild<VKLSpaceIconsCollectionView*>())
            marked = grid->selectionModel()->selectedIndexes();
        for (const QModelIndex& index : marked)
            names << index.data().toString();
        return names;
    };
    int round = 0;
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_3, Qt::Key_2}) {
        // Trashed without waiting: the Trash is read again and its attributes fill in anew
        // while the view changes.
        const QString name = QString("late-%1.txt").arg(round);
        const QString folder = QString("late-folder-%1").arg(round++);
        writeFile(home() + "/docs/" + name, QByteArray(1000 * round, 'l'));
        writeFile(home() + "/docs/" + folder + "/inside.txt", "x");
        sizes.insert(name, 1000 * round);
        run("gio", {"trash", home() + "/docs/" + name, home() + "/docs/" + folder});
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        QStringList all = sizes.keys();
        for (int r = 0; r < round; ++r)
            all << QString("late-folder-%1").arg(r);
        EXPECT_TRUE(shows(all)) << key << ": " << shownNames().join('|').toStdString();
        EXPECT_EQ(selectedNames(), QStringList{"early-007.txt"}) << key;
        EXPECT_TRUE(QTest::qWaitFor([&] { return markedNames() == QStringList{"early-007.txt"}; }))
            << key << ": " << markedNames().join('|').toStdString();
        if (auto* columns = qobject_cast<VKLSpaceColumnsView*>(pane->contentView())) {
            // The Trash is a place, not a folder to list: once its column has taken the load's
            // answer (the pane is told the folder loaded), no reading error covers its rows.
            VKLSpaceColumnsEntryTableView* column = columns->columnViews().front();
            EXPECT_TRUE(QTest::qWaitFor([&] { return column->hasLoadAnswer(); }));
            for (const QLabel* label : column->findChildren<QLabel*>())
                EXPECT_TRUE(label->isHidden() || label->text().isEmpty())
                    << label->text().toStdString();
        }
    }

    ASSERT_TRUE(list());
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash().isFilled(); }, 10000));
    QStringList wrong;
    const auto checkSizes = [&] {
        wrong.clear();
        for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it) {
            const QString shown = cellText(it.key(), VKLSpaceViewColumnId::size);
            if (shown != fileSizeText(it.value()))
                wrong << it.key() + ": " + shown;
        }
        return wrong.isEmpty();
    };
    EXPECT_TRUE(QTest::qWaitFor(checkSizes)) << wrong.join('\n').toStdString();
    makeDir(home() + "/plain-folder");
    const QString folderKind =
        VKLFileEntry::make(home() + "/plain-folder", nullptr, false, false, true)->kindText();
    for (int r = 0; r < round; ++r)
        EXPECT_EQ(cellText(QString("late-folder-%1").arg(r), VKLSpaceViewColumnId::kind),
                  folderKind);

    // The columns show the same sizes, one row for each item.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
    auto* columns = qobject_cast<VKLSpaceColumnsView*>(pane->contentView());
    ASSERT_TRUE(columns);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !columns->columnViews().empty(); }));
    const VKLColumnEntryModel& model = columns->columnViews().front()->model();
    ASSERT_EQ(model.rowCount(), sizes.size() + round);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        const QString name = index.data().toString();
        if (sizes.contains(name)) {
            EXPECT_EQ(index.data(VKLColumnEntryModel::ExtraInfoRole).toString(),
                      fileSizeText(sizes.value(name)))
                << name.toStdString();
        }
    }
}

// In the column browser the Trash's rows come first and their sizes after, as in the list: no
// row shows a size of zero while its size is being read, and the sizes of a batch come as one
// change of a run of rows rather than one change a row.
TEST_F(VKLTrashViewTest, TheColumnsFillInSizesAsRunsOfRows)
{
    VKLConf::columnExtraInfoType().set(2); // the columns show sizes
    QStringList items{"trash"};
    for (int i = 0; i < 300; ++i) {
        const QString file = home() + QString("/docs/item-%1.txt").arg(i, 3, 10, QChar('0'));
        writeFile(file, QByteArray(i + 1, 'i'));
        items << file;
    }
    run("gio", items);
    ASSERT_NO_FATAL_FAILURE(openPane(home(), QSize(900, 500)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
    auto* columns = qobject_cast<VKLSpaceColumnsView*>(pane->contentView());
    ASSERT_TRUE(columns);
    pane->setPathSegmentsVisible(false);
    auto* field = pane->pathView()->textField();
    field->selectAll();
    QTest::keyClicks(field, "trash:");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !columns->columnViews().empty() &&
               dynamic_cast<VKLTrashEntry*>(columns->columnViews().front()->entry().get());
    }));
    const VKLColumnEntryModel& model = columns->columnViews().front()->model();
    QStringList zeros;
    int widest = 0;
    const QObject watching; // ends the watch with the test
    const auto look = [&] {
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            if (index.data(VKLColumnEntryModel::ExtraInfoRole).toString() == fileSizeText(0))
                zeros << index.data().toString();
        }
    };
    QObject::connect(&model, &QAbstractItemModel::modelReset, &watching, look);
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &watching, look);
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &watching,
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         widest = std::max(widest, last.row() - first.row() + 1);
                     });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model.rowCount() == 300 && trash().isFilled(); }, 10000));
    const auto allSized = [&] {
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            const int size = index.data().toString().mid(5, 3).toInt() + 1;
            if (index.data(VKLColumnEntryModel::ExtraInfoRole).toString() != fileSizeText(size))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(allSized));
    EXPECT_TRUE(zeros.isEmpty()) << zeros.join('|').toStdString();
    EXPECT_GE(widest, 100);
}

// "trash:/" is the Trash too; a folder of that name is still reached by its path.
TEST_F(VKLTrashViewTest, TypedLocationsAndPathsThatLookAlike)
{
    makeDir(home() + "/trash:");
    ASSERT_NO_FATAL_FAILURE(openTrash(QStringLiteral("trash:/")));
    pane->setPathSegmentsVisible(false);
    auto* field = pane->pathView()->textField();
    field->selectAll();
    QTest::keyClicks(field, home() + "/trash:");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->root()->path() == home() + "/trash:"; }));
    EXPECT_FALSE(dynamic_cast<VKLTrashEntry*>(pane->root().get()));
}

// Whether a greyed text is drawn across the middle of the shown view's empty area: pixels
// unlike the view's background in a band around its centre line, in the item view that shows the
// Trash's own rows (a columns view's first column).
bool saysEmpty(VKLSpaceView& content)
{
    for (QAbstractItemView* view : content.findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(view) || !view->isVisible() || !view->model())
            continue;
        const QImage image = view->viewport()->grab().toImage();
        const QColor background =
            view->viewport()->palette().color(view->viewport()->backgroundRole());
        const int band = view->fontMetrics().height();
        int inked = 0;
        for (int y = image.height() / 2 - band; y < image.height() / 2 + band; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, std::clamp(y, 0, image.height() - 1));
                if (std::abs(pixel.lightness() - background.lightness()) > 40)
                    ++inked;
            }
        }
        if (inked > 20)
            return true;
    }
    return false;
}

// An empty Trash says so in the middle of the view, in every view type; the text goes when
// another program trashes an item while it shows and comes back when the last item leaves.
TEST_F(VKLTrashViewTest, AnEmptyTrashSaysSoInEveryViewType)
{
    ASSERT_NO_FATAL_FAILURE(openTrash());
    int round = 0;
    for (const Qt::Key key : {Qt::Key_2, Qt::Key_1, Qt::Key_3}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        VKLSpaceView& content = *pane->contentView();
        EXPECT_TRUE(QTest::qWaitFor([&] { return saysEmpty(content); })) << key;
        const QString name = QString("late-%1.txt").arg(++round);
        ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/" + name));
        ASSERT_TRUE(shows({name})) << key;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saysEmpty(content); })) << key;
        run("trash-restore", {home() + "/docs"}, "0\n");
        ASSERT_TRUE(shows({})) << key;
        EXPECT_TRUE(QTest::qWaitFor([&] { return saysEmpty(content); })) << key;
    }
}

// A plain empty folder says nothing: the text belongs to the Trash.
TEST_F(VKLTrashViewTest, AnEmptyFolderSaysNothing)
{
    ASSERT_NO_FATAL_FAILURE(openPane(home() + "/docs", QSize(900, 500)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(saysEmpty(*pane->contentView()));
}

// The original folder has room for a path in a pane of common widths; a width the user gives
// it by dragging the header's edge is kept, even below that room, when the Trash shows again.
TEST_F(VKLTrashViewTest, TheOriginalLocationHasRoomAndKeepsTheWidthTheUserGaveIt)
{
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/report.txt"));
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"report.txt"}));
    QHeaderView* header = list()->outlineView()->header();
    const int section = VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::originalLocation);
    // 30 average characters: "/home/someone/Documents/Projec" and more in a wide pane.
    const int room = 30 * header->fontMetrics().averageCharWidth();
    EXPECT_GE(header->sectionSize(section), std::min(room, 180)) << header->sectionSize(section);
    // Less in a narrow pane, where the name needs its own room, and no sideways scrolling.
    for (const auto& [width, least] : {std::pair{1200, 180}, {600, 150}, {450, 120}}) {
        pane->resize(width, 500);
        EXPECT_TRUE(QTest::qWaitFor([&] { return header->sectionSize(section) >= least; }))
            << width << ": " << header->sectionSize(section);
        EXPECT_GE(header->sectionSize(0), 124) << width;
        QScrollBar* sideways = list()->outlineView()->horizontalScrollBar();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sideways->isVisible(); }))
            << width << ": " << header->length() << " in "
            << list()->outlineView()->viewport()->width();
    }
    pane->resize(900, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->sectionSize(section) >= 180; }));

    const int edge = header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
    const QPoint from(edge, header->height() / 2);
    const QPoint to = from - QPoint(header->sectionSize(section) - 100, 0);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header->viewport(), to);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    const int given = header->sectionSize(section);
    ASSERT_NEAR(given, 100, 6);

    pane->go(home());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->root() == pane->root(); }));
    ASSERT_NO_FATAL_FAILURE(openTrashInPane());
    ASSERT_TRUE(shows({"report.txt"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !header->isSectionHidden(section); }));
    EXPECT_EQ(header->sectionSize(section), given);
}

// Items trashed in the same second from the same folder, in an order unlike their names: sorted
// by Date Deleted or Original Location by a click on the header, they go by name, natural and
// without regard to case, and a second click reverses them. (The other columns keep the order
// of the sort before, as a folder's do.)
TEST_F(VKLTrashViewTest, ItemsOfEqualKeysGoByNameWhicheverColumnSortsThem)
{
    const QStringList names{"c.txt", "B10.txt", "a.txt", "b9.txt"};
    QDir().mkpath(homeTrash() + "/files");
    QDir().mkpath(homeTrash() + "/info");
    for (const QString& name : names) {
        writeFile(homeTrash() + "/files/" + name, "x");
        writeFile(homeTrash() + "/info/" + name + ".trashinfo",
                  "[Trash Info]\nPath=" + (home() + "/docs/" + name).toUtf8() +
                      "\nDeletionDate=2026-03-01T10:00:00\n");
    }
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows(names));
    QHeaderView* header = list()->outlineView()->header();
    const auto rowOrder = [&] {
        QStringList shown;
        const QAbstractItemModel* model = list()->outlineView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        return shown;
    };
    const QStringList byName{"a.txt", "b9.txt", "B10.txt", "c.txt"};
    QStringList reversed = byName;
    std::reverse(reversed.begin(), reversed.end());
    for (const VKLSpaceViewColumnId column :
         {VKLSpaceViewColumnId::dateDeleted, VKLSpaceViewColumnId::originalLocation}) {
        const int section = VKLSpaceListModel::columnOf(column);
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return trash().sortColumn == column; })) << int(column);
        const bool ascend = trash().sortAscend;
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowOrder() == (ascend ? byName : reversed); }))
            << int(column) << " " << ascend << ": " << rowOrder().join('|').toStdString();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return trash().sortAscend != ascend; })) << int(column);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowOrder() == (ascend ? reversed : byName); }))
            << int(column) << " " << !ascend << ": " << rowOrder().join('|').toStdString();
    }
}

// Items come and go while the Trash shows: trashed by gio, restored by trash-restore.
TEST_F(VKLTrashViewTest, FollowsOtherProgramsWhileShown)
{
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({}));
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/late.txt"));
    EXPECT_TRUE(shows({"late.txt"}));
    run("trash-restore", {home() + "/docs"}, "0\n");
    EXPECT_TRUE(QFile::exists(home() + "/docs/late.txt"));
    EXPECT_TRUE(shows({}));
}

// Every change of a shown model's rows, as the names it shows after each: whether it was ever
// reset, showed a name twice, or showed again a name that had gone.
class RowWatch {
public:
    RowWatch(QAbstractItemModel* model, std::function<QStringList()> names)
        : m_names(std::move(names))
    {
        m_shown = m_names();
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &m_watch,
                         [this] { ++resets; });
        for (const auto signal :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
            QObject::connect(model, signal, &m_watch,
                             [this](const QModelIndex&, int, int) { look(); });
        }
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_watch, [this] { look(); });
        QObject::connect(
            model, &QAbstractItemModel::rowsInserted, &m_watch,
            [this](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    }

    int resets = 0;
    int inserted = 0;
    QStringList doubled;
    QStringList returned;

private:
    void look()
    {
        const QStringList now = m_names();
        const QSet<QString> unique(now.begin(), now.end());
        if (unique.size() != now.size())
            doubled << now.join('|');
        for (const QString& name : m_shown) {
            if (!unique.contains(name))
                m_gone.insert(name);
        }
        for (const QString& name : now) {
            if (m_gone.contains(name))
                returned << name;
        }
        m_shown = now;
    }

    std::function<QStringList()> m_names;
    QStringList m_shown;
    QSet<QString> m_gone;
    QObject m_watch;
};

// In each view type, while the Trash shows: gio trashes an item and trash-restore restores
// another, each row coming or going on its own (never a reset, no row twice or lost), and the
// item the user selected by typing its name stays selected.
TEST_F(VKLTrashViewTest, OtherProgramsChangeOnlyTheirOwnRowsInEveryViewType)
{
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({}));
    for (const Qt::Key kind : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        QStringList names{"chosen.txt"};
        for (int i = 0; i < 20; ++i)
            names << QStringLiteral("other %1.txt").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString& name : std::as_const(names))
            ASSERT_NO_FATAL_FAILURE(trashDirectly("docs/" + name));
        ASSERT_NO_FATAL_FAILURE(trashDirectly("restored/back.txt"));
        QTest::keyClick(QApplication::focusWidget(), kind, Qt::ControlModifier);
        ASSERT_TRUE(shows(names + QStringList{"back.txt"})) << kind;
        QTest::keyClicks(QApplication::focusWidget(), "chosen");
        const auto chosen = [&] {
            const auto selected = pane->contentView()->selectedItems();
            return selected.size() == 1 && selected.front()->name == "chosen.txt";
        };
        ASSERT_TRUE(QTest::qWaitFor(chosen)) << kind;
        const RowWatch rows(shownControl()->model(), [this] { return shownNames(); });

        ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/new.txt"));
        EXPECT_TRUE(shows(names + QStringList{"back.txt", "new.txt"}))
            << kind << ": " << shownNames().join('|').toStdString();
        run("trash-restore", {home() + "/restored"}, "0\n");
        ASSERT_TRUE(QFile::exists(home() + "/restored/back.txt")) << kind;
        EXPECT_TRUE(shows(names + QStringList{"new.txt"}))
            << kind << ": " << shownNames().join('|').toStdString();
        EXPECT_EQ(rows.resets, 0) << kind;
        EXPECT_EQ(rows.inserted, 1) << kind;
        EXPECT_TRUE(rows.doubled.isEmpty())
            << kind << ": " << rows.doubled.join('\n').toStdString();
        EXPECT_TRUE(chosen()) << kind;

        ASSERT_NO_FATAL_FAILURE(emptyTrashDirectly());
        ASSERT_TRUE(shows({})) << kind;
        QFile::remove(home() + "/restored/back.txt");
    }
}

// Another program trashes one item after another while the user puts back every row of a big
// Trash: the rows of the items put back go, those of the other program's items come, each once;
// the records a put back has not yet taken out after their items went never show as rows of
// missing items.
TEST_F(VKLTrashViewTest, AnotherProgramTrashesWhileAPutBackRuns)
{
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({}));
    const QString scratch = home() + "/scratch";
    for (const Qt::Key kind : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        QStringList back;
        for (int i = 0; i < 400; ++i) {
            back << QStringLiteral("back %1.txt").arg(i, 3, 10, QLatin1Char('0'));
            ASSERT_NO_FATAL_FAILURE(trashDirectly("docs/" + back.back()));
        }
        QTest::keyClick(QApplication::focusWidget(), kind, Qt::ControlModifier);
        ASSERT_TRUE(shows(back)) << kind;
        const RowWatch rows(shownControl()->model(), [this] { return shownNames(); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return pane->contentView()->selectedItems().size() == size_t(back.size());
        })) << kind;

        // gio trashes a new file again and again, from before the put back until after it.
        makeDir(scratch);
        QProcess other;
        other.start("sh", {"-c",
                           "i=0; while [ ! -e \"$1/stop\" ]; do i=$((i+1)); "
                           "echo x > \"$1/meanwhile $i.txt\"; "
                           "gio trash \"$1/meanwhile $i.txt\" || exit 1; echo $i; done",
                           "sh", scratch});
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.canReadLine(); }, 10000)) << kind;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return VKLFileOperationManager::shared().tasks()->empty(); }, 20000));
        writeFile(scratch + "/stop", "");
        ASSERT_TRUE(other.waitForFinished(10000)) << kind;
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        const int trashed =
            QString(other.readAllStandardOutput()).trimmed().split('\n').last().toInt();
        QStringList meanwhile;
        for (int i = 1; i <= trashed; ++i)
            meanwhile << QStringLiteral("meanwhile %1.txt").arg(i);
        EXPECT_TRUE(shows(meanwhile)) << kind << ": " << shownNames().join('|').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return filesIn(homeTrash() + "/info").size() == meanwhile.size();
        })) << kind;
        EXPECT_EQ(rows.resets, 0) << kind;
        EXPECT_TRUE(rows.doubled.isEmpty())
            << kind << ": " << rows.doubled.join('\n').toStdString();
        EXPECT_TRUE(rows.returned.isEmpty())
            << kind << ": " << rows.returned.join('|').toStdString();
        EXPECT_EQ(filesIn(home() + "/docs"), back) << kind;
        ASSERT_NO_FATAL_FAILURE(emptyTrashDirectly());
        ASSERT_TRUE(shows({})) << kind;
        ASSERT_TRUE(QDir(scratch).removeRecursively());
        for (const QString& name : std::as_const(back))
            QFile::remove(home() + "/docs/" + name);
    }
}

// The key that trashes puts back in the Trash: the item returns to its folder, made again when
// it went meanwhile, its record goes with it, and trash-list no longer names it.
TEST_F(VKLTrashViewTest, PutBackByKeyRemakesTheFolderAndTakesTheRecord)
{
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/deep/er/plan.txt", "plan"));
    ASSERT_TRUE(QDir(home() + "/docs/deep").removeRecursively());
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"plan.txt"}));
    ASSERT_NO_FATAL_FAILURE(clickRow("plan.txt"));
    QTest::keyClick(keyTarget(), Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(home() + "/docs/deep/er/plan.txt"); }, 10000));
    EXPECT_TRUE(filesIn(homeTrash() + "/files").isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return filesIn(homeTrash() + "/info").isEmpty(); }, 10000));
    // Set aside first, then removed once the put back has ended.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return filesIn(homeTrash() + "/expunged").isEmpty(); }, 10000));
    EXPECT_TRUE(run("trash-list", {}).trimmed().isEmpty());
    EXPECT_TRUE(shows({}));
}

// Put Back from the context menu into a name that is taken asks the usual question; Keep Both
// puts the item beside the other one.
TEST_F(VKLTrashViewTest, PutBackFromTheMenuAsksWhenTheNameIsTaken)
{
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/same.txt", "old"));
    writeFile(home() + "/docs/same.txt", "new");
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"same.txt"}));
    ASSERT_NO_FATAL_FAILURE(clickRow("same.txt"));
    QMenu* menu = contextMenuAt(rowCentre("same.txt"));
    ASSERT_TRUE(menu);
    const QStringList items = titles(menu);
    EXPECT_TRUE(items.contains("Delete Permanently…")) << items.join('|').toStdString();
    EXPECT_FALSE(items.contains("Rename")) << items.join('|').toStdString();
    EXPECT_FALSE(items.contains("Move to Trash"));
    clickItem(menu, "Put Back");
    VKLFileOperationConflictViewController* question = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = widget->findChild<VKLFileOperationConflictViewController*>();
                    found && found->isVisible())
                    question = found;
            }
            return question != nullptr;
        },
        10000));
    question->button(VKLFileOperationConflictAction::keepBoth)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filesIn(home() + "/docs").size() == 2; }, 10000));
    // The record goes once the item is back, not with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return filesIn(homeTrash() + "/info").isEmpty(); }, 10000));
    QFile kept(home() + "/docs/same.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "new");
}

// A folder that became read-only keeps the item in the Trash with its record, and says why.
TEST_F(VKLTrashViewTest, PutBackIntoAReadOnlyFolderKeepsTheItemTrashed)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/locked/a.txt"));
    ::chmod(QFile::encodeName(home() + "/docs/locked").constData(), 0555);
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"a.txt"}));
    ASSERT_NO_FATAL_FAILURE(clickRow("a.txt"));
    auto sink = std::make_shared<tarnix::test::RecordingMessageSink>();
    VKLFileOperationManager::shared().setMessageSink(sink);
    QTest::keyClick(keyTarget(), Qt::Key_Backspace, Qt::ControlModifier);
    // The move fails and says so; the task ends having moved nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink->alerts.empty(); }, 10000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return VKLFileOperationManager::shared().tasks()->empty(); }, 10000));
    ::chmod(QFile::encodeName(home() + "/docs/locked").constData(), 0755);
    EXPECT_EQ(filesIn(homeTrash() + "/files"), QStringList{"a.txt"});
    EXPECT_EQ(filesIn(homeTrash() + "/info"), QStringList{"a.txt.trashinfo"});
    EXPECT_FALSE(QFile::exists(home() + "/docs/locked/a.txt"));
    // Its row stays too, with its facts: only an item that went back takes its row along, and
    // one the put back held is read again at its end.
    EXPECT_TRUE(shows({"a.txt"})) << shownNames().join('|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return cellText("a.txt", VKLSpaceViewColumnId::size) == fileSizeText(1);
    })) << cellText("a.txt", VKLSpaceViewColumnId::size).toStdString();
}

// Put Back of every row of a shown Trash, in each view type: the rows leave as runs while the
// items go back (the view is never reset), and the items and their records are back.
TEST_F(VKLTrashViewTest, PutBackTakesOutTheRowsAsRunsInEveryViewType)
{
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({}));
    for (const Qt::Key kind : {Qt::Key_2, Qt::Key_1, Qt::Key_3}) {
        QStringList back;
        for (int i = 0; i < 12; ++i) {
            back << QStringLiteral("back %1.txt").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_NO_FATAL_FAILURE(trashDirectly("docs/" + back.back()));
        }
        QTest::keyClick(QApplication::focusWidget(), kind, Qt::ControlModifier);
        ASSERT_TRUE(shows(back)) << kind;
        QAbstractItemModel* model = shownControl()->model();
        int resets = 0;
        int removed = 0;
        QObject watch;
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &watch,
                         [&] { ++resets; });
        QObject::connect(
            model, &QAbstractItemModel::rowsAboutToBeRemoved, &watch,
            [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return pane->contentView()->selectedItems().size() == size_t(back.size());
        })) << kind;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace, Qt::ControlModifier);
        EXPECT_TRUE(shows({})) << kind << ": " << shownNames().join('|').toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return VKLFileOperationManager::shared().tasks()->empty(); }, 10000));
        EXPECT_EQ(resets, 0) << kind;
        EXPECT_EQ(removed, back.size()) << kind;
        EXPECT_EQ(filesIn(home() + "/docs"), back) << kind;
        EXPECT_TRUE(filesIn(homeTrash() + "/files").isEmpty())
            << kind << ": " << filesIn(homeTrash() + "/files").join('|').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return filesIn(homeTrash() + "/info").isEmpty(); }))
            << kind;
        for (const QString& name : std::as_const(back))
            QFile::remove(home() + "/docs/" + name);
    }
}

// An item lands in "files" before its record in "info" (another program trashing, or the
// program's own trash of many items): its row shows the original location unknown until the
// Trash reads the record. A key pressed once the record is on disk, before the Trash has read it,
// puts the item back all the same; only the rows whose record really is missing or damaged are
// refused, and the alert counts those alone.
TEST_F(VKLTrashViewTest, PutBackReadsAgainTheRecordsThatCameAfterTheirItems)
{
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({}));
    for (const QString name : {"late.txt", "lost.txt", "torn.txt"})
        writeFile(homeTrash() + "/files/" + name, "x");
    writeFile(homeTrash() + "/info/torn.txt.trashinfo",
              "[Trash Info]\nDeletionDate=2026-03-10T09:20:00\n");
    ASSERT_TRUE(shows({"late.txt", "lost.txt", "torn.txt"}));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return cellText("torn.txt", VKLSpaceViewColumnId::originalLocation) ==
               "Unknown (damaged record)";
    }));
    EXPECT_EQ(cellText("late.txt", VKLSpaceViewColumnId::originalLocation), "Unknown");
    QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->selectedItems().size() == 3; }));

    // The record lands with no turn of the event loop before the key: the Trash still shows
    // the row as it read it.
    ASSERT_NO_FATAL_FAILURE(trashDirectly("docs/late.txt"));
    EXPECT_EQ(cellText("late.txt", VKLSpaceViewColumnId::originalLocation), "Unknown");
    QTest::keyClick(keyTarget(), Qt::Key_Backspace, Qt::ControlModifier);

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(home() + "/docs/late.txt"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts->messages.empty(); }, 10000));
    EXPECT_EQ(alerts->messages.front().text,
              "2 items can’t be put back because their original locations are unknown.");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return VKLFileOperationManager::shared().tasks()->empty(); }, 10000));
    EXPECT_EQ(alerts->messages.size(), 1u);
    EXPECT_TRUE(shows({"lost.txt", "torn.txt"})) << shownNames().join('|').toStdString();
    EXPECT_EQ(filesIn(homeTrash() + "/files"), (QStringList{"lost.txt", "torn.txt"}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return filesIn(homeTrash() + "/info") == QStringList{"torn.txt.trashinfo"}; }));
}

// Put Back of many items whose records are half damaged puts the sound half back and says in
// one alert which items stayed in the Trash and why, each by the name its row shows.
TEST_F(VKLTrashViewTest, PutBackNamesEachItemThatStaysAndWhy)
{
    ASSERT_NO_FATAL_FAILURE(trashDirectly("docs/sound-1.txt"));
    ASSERT_NO_FATAL_FAILURE(trashDirectly("docs/sound-2.txt"));
    const QString info = homeTrash() + "/info/";
    const struct {
        const char* name;
        QByteArray record; // none: the item has no record
        const char* reason;
    } damaged[] = {
        {"lost.txt", {}, "its record is missing"},
        {"cut.txt", "[Trash Info]\nPa", "its record is damaged"},
        {"noise.txt", QByteArray("\x00\xff\x13[Trash\x7f\n=\n", 12), "its record is damaged"},
        {"empty.txt", "[Trash Info]\nPath=\nDeletionDate=2026-03-10T09:20:00\n",
         "its record names no usable place"},
        {"relative.txt", "[Trash Info]\nPath=docs/relative.txt\n",
         "its record names no usable place"},
        {"climbs.txt", "[Trash Info]\nPath=" + QFile::encodeName(home()) + "/docs/../../out.txt\n",
         "its record names no usable place"},
    };
    QStringList names{"sound-1.txt", "sound-2.txt"};
    for (const auto& each : damaged) {
        writeFile(homeTrash() + "/files/" + each.name, "x");
        if (!each.record.isNull())
            writeFile(info + each.name + ".trashinfo", each.record);
        names << each.name;
    }
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows(names)) << shownNames().join('|').toStdString();
    QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->selectedItems().size() == 8; }));
    QTest::keyClick(keyTarget(), Qt::Key_Backspace, Qt::ControlModifier);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts->messages.empty(); }, 10000));
    const platform::AlertMessage& alert = alerts->messages.front();
    EXPECT_EQ(alert.text,
              "6 items can’t be put back because their original locations are unknown.");
    for (const auto& each : damaged) {
        const QString line =
            QString("“%1”: %2").arg(QString::fromUtf8(each.name), QString::fromUtf8(each.reason));
        EXPECT_TRUE(alert.informativeText.split('\n').contains(line))
            << line.toStdString() << " not in:\n"
            << alert.informativeText.toStdString();
    }
    EXPECT_FALSE(alert.informativeText.contains("sound-")) << alert.informativeText.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QFile::exists(home() + "/docs/sound-1.txt") &&
                   QFile::exists(home() + "/docs/sound-2.txt") &&
                   VKLFileOperationManager::shared().tasks()->empty();
        },
        10000));
    EXPECT_EQ(alerts->messages.size(), 1u);
    QStringList stayed = names.mid(2);
    stayed.sort();
    EXPECT_TRUE(shows(stayed)) << shownNames().join('|').toStdString();
    EXPECT_EQ(filesIn(homeTrash() + "/files"), stayed);
    EXPECT_FALSE(QFile::exists(root() + "/out.txt"));
}

// A record that cannot be removed once its item is back (here another program put a folder in
// its place after the Trash was listed) is named in the operation's alert instead of passing for
// success; both items are back, the other record is gone and the folder stays as it was.
TEST_F(VKLTrashViewTest, PutBackSaysWhichRecordCouldNotGo)
{
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/kept.txt"));
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/stuck.txt"));
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"kept.txt", "stuck.txt"}));
    QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->selectedItems().size() == 2; }));
    auto sink = std::make_shared<tarnix::test::RecordingMessageSink>();
    VKLFileOperationManager::shared().setMessageSink(sink);
    const QString stuck = homeTrash() + "/info/stuck.txt.trashinfo";
    ASSERT_TRUE(QFile::remove(stuck));
    ASSERT_TRUE(QDir().mkdir(stuck));
    QTest::keyClick(keyTarget(), Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink->alerts.empty(); }, 10000));
    EXPECT_TRUE(sink->alerts.front().message.contains(stuck))
        << sink->alerts.front().message.toStdString();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return VKLFileOperationManager::shared().tasks()->empty(); }, 10000));
    EXPECT_EQ(sink->alerts.size(), 1u);
    EXPECT_EQ(filesIn(home() + "/docs"), (QStringList{"kept.txt", "stuck.txt"}));
    EXPECT_TRUE(filesIn(homeTrash() + "/files").isEmpty());
    EXPECT_EQ(filesIn(homeTrash() + "/info"), QStringList{"stuck.txt.trashinfo"});
    EXPECT_TRUE(QFileInfo(stuck).isDir());
}

// An item whose folder lies on another file system (a tmpfs under /dev/shm) is copied back and
// its record goes with it; when its record cannot go, the item is back all the same and the
// alert names the record.
TEST_F(VKLTrashViewTest, PutBackAcrossFileSystemsTakesTheRecordOrNamesIt)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/tarnix-put-back-XXXXXX"));
    ASSERT_TRUE(shm.isValid()) << "the test needs /dev/shm, another file system than its home";
    for (const QString name : {"far.txt", "stuck.txt"}) {
        writeFile(homeTrash() + "/files/" + name, name.toUtf8());
        writeFile(homeTrash() + "/info/" + name + ".trashinfo",
                  "[Trash Info]\nPath=" + QFile::encodeName(shm.path() + "/" + name) +
                      "\nDeletionDate=2026-01-02T03:04:05\n");
    }
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"far.txt", "stuck.txt"}));
    auto sink = std::make_shared<tarnix::test::RecordingMessageSink>();
    VKLFileOperationManager::shared().setMessageSink(sink);

    ASSERT_NO_FATAL_FAILURE(clickRow("far.txt"));
    QTest::keyClick(keyTarget(), Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(shm.path() + "/far.txt"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return filesIn(homeTrash() + "/info") == QStringList{"stuck.txt.trashinfo"}; },
        10000));
    ASSERT_TRUE(shows({"stuck.txt"}));

    // Another program puts a folder in the record's place after the Trash was listed.
    const QString stuck = homeTrash() + "/info/stuck.txt.trashinfo";
    ASSERT_TRUE(QFile::remove(stuck));
    ASSERT_TRUE(QDir().mkdir(stuck));
    ASSERT_NO_FATAL_FAILURE(clickRow("stuck.txt"));
    QTest::keyClick(keyTarget(), Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink->alerts.empty(); }, 10000));
    EXPECT_TRUE(sink->alerts.front().message.contains(stuck))
        << sink->alerts.front().message.toStdString();
    EXPECT_EQ(sink->alerts.size(), 1u);
    EXPECT_EQ(filesIn(shm.path()), (QStringList{"far.txt", "stuck.txt"}));
    EXPECT_TRUE(filesIn(homeTrash() + "/files").isEmpty());
    EXPECT_TRUE(QFileInfo(stuck).isDir());
}

// Shift+Delete asks once, naming the count, then erases the items and their records; a record
// whose item is gone is shown, marked, and erased the same way.
TEST_F(VKLTrashViewTest, DeletePermanentlyAsksThenErasesItemsAndRecords)
{
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/one.txt"));
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/two.txt"));
    writeFile(homeTrash() + "/info/ghost.txt.trashinfo",
              "[Trash Info]\nPath=/nowhere/ghost.txt\nDeletionDate=2026-01-02T03:04:05\n");
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"ghost.txt", "one.txt", "two.txt"}));
    EXPECT_TRUE(cellText("ghost.txt", VKLSpaceViewColumnId::originalLocation).contains("missing"));
    QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->selectedItems().size() == 3; }));
    QTest::keyClick(keyTarget(), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts->openQuestions() == 1; }));
    EXPECT_TRUE(alerts->questions.back().text.contains("3"))
        << alerts->questions.back().text.toStdString();
    ASSERT_TRUE(alerts->answer(true));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return filesIn(homeTrash() + "/files").isEmpty() &&
                   filesIn(homeTrash() + "/info").isEmpty();
        },
        10000));
    EXPECT_TRUE(shows({}));
}

// An item erased for good whose record cannot go (a folder stands in its place) is gone all the
// same, and the alert names the record that stayed.
TEST_F(VKLTrashViewTest, DeletePermanentlyNamesTheRecordThatCouldNotGo)
{
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/stuck.txt"));
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"stuck.txt"}));
    auto sink = std::make_shared<tarnix::test::RecordingMessageSink>();
    VKLFileOperationManager::shared().setMessageSink(sink);
    const QString stuck = homeTrash() + "/info/stuck.txt.trashinfo";
    ASSERT_NO_FATAL_FAILURE(clickRow("stuck.txt"));
    ASSERT_TRUE(QFile::remove(stuck));
    ASSERT_TRUE(QDir().mkdir(stuck));
    QTest::keyClick(keyTarget(), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts->openQuestions() == 1; }));
    ASSERT_TRUE(alerts->answer(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink->alerts.empty(); }, 10000));
    EXPECT_TRUE(sink->alerts.front().message.contains(stuck))
        << sink->alerts.front().message.toStdString();
    EXPECT_TRUE(filesIn(homeTrash() + "/files").isEmpty());
    EXPECT_TRUE(QFileInfo(stuck).isDir());
}

// The background menu of the Trash empties it after the usual question.
TEST_F(VKLTrashViewTest, EmptyTrashFromTheBackgroundMenu)
{
    ASSERT_NO_FATAL_FAILURE(trashWithGio("docs/one.txt"));
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(shows({"one.txt"}));
    QWidget* viewport = list()->outlineView()->viewport();
    QMenu* menu = contextMenuAt(QPoint(20, viewport->height() - 5));
    ASSERT_TRUE(menu);
    EXPECT_FALSE(titles(menu).contains("New Folder")) << titles(menu).join('|').toStdString();
    EXPECT_FALSE(titles(menu).contains("Paste"));
    clickItem(menu, "Empty Trash…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts->openQuestions() == 1; }));
    ASSERT_TRUE(alerts->answer(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return filesIn(homeTrash() + "/files").isEmpty(); }, 10000));
    EXPECT_TRUE(shows({}));
}

} // namespace
