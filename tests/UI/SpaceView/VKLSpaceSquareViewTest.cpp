#include "Core/VKLSettingsChanges.h"
#include "Support/EventDrain.h"
#include "UI/SpaceView/SpaceSquareFixture.h"
#include "UI/SpaceView/VKLFilePreviewView.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryPreviewView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"

namespace {

using namespace tarnix::test;

class VKLSpaceSquareViewTest : public SpaceSquareFixture {};

TEST_F(VKLSpaceSquareViewTest, APaneMadeWithAPathShowsItsRowsInTheViewTypeChosenNext)
{
    // The rows an item view of the shown content view holds at its top level.
    const auto shownRows = [](const VKLSpaceSquareView& pane) {
        int rows = 0;
        for (QAbstractItemView* view : pane.contentView()->findChildren<QAbstractItemView*>()) {
            if (!qobject_cast<QHeaderView*>(view) && view->model())
                rows = std::max(rows, view->model()->rowCount(view->rootIndex()));
        }
        return rows;
    };
    for (const Type type : {Type::list, Type::icons, Type::columns}) {
        SCOPED_TRACE(int(type));
        auto pane = makePane(path("top"));
        pane->switchViewType(type);
        waitLoaded(*pane);
        // a, d and file.txt; the hidden ones stay out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownRows(*pane) == 3; })) << shownRows(*pane);
        EXPECT_EQ(historyPaths(*pane), QStringList{path("top")});
    }
}

TEST_F(VKLSpaceSquareViewTest, ViewTypesAreMadeOnceAndCarryTheColumnFolder)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::columns);
    waitLoaded(*pane);
    VKLSpaceView* columns = pane->contentView();
    // The column view shows a folder three levels below the root.
    const VKLFileEntryPtr deep = pane->root()->loadChildrenToPath(path("top/a/b/c/deep.txt"));
    ASSERT_TRUE(deep);
    columns->setSelectedItems({deep->parent()});
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top/a/b/c"));
    EXPECT_EQ(historyPaths(*pane).last(), path("top/a/b/c"));
    VKLSpaceView* list = pane->contentView();
    pane->switchViewType(Type::icons);
    pane->switchViewType(Type::list);
    EXPECT_EQ(pane->contentView(), list);
    pane->switchViewType(Type::columns);
    EXPECT_EQ(pane->contentView(), columns);
    EXPECT_TRUE(columns->isVisible() || !pane->isVisible());
    EXPECT_FALSE(list->isVisibleTo(pane.get()));
}

TEST_F(VKLSpaceSquareViewTest, RecordRoundTripAndItsOutOfRangeValues)
{
    VKLConf::defaultView().set(0);
    auto pane = makePane(std::nullopt);
    VKLSpaceData record;
    record.viewType = 0; // none is never made current
    record.lod = 5;
    record.histories = {path("top"), path("top/a"), path("top/d")};
    record.historyIndex = 9;
    record.root = path("top/d");
    record.startPath = path("top/a");
    record.sortColumn = "Size";
    record.sortAscend = true;
    record.columnWidths = QMap<QString, double>{};
    pane->restore(record);
    waitLoaded(*pane);
    EXPECT_EQ(pane->viewType(), Type::list);
    EXPECT_EQ(pane->root()->path(), path("top/a"));
    // The saved index stood on the saved root; the start path is shown, so it is recorded.
    EXPECT_EQ(pane->history().index(), 3);

    const std::optional<VKLSpaceData> saved = pane->currentSpaceData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->viewType, 2);
    EXPECT_EQ(saved->lod, 1); // the list has two sizes
    EXPECT_EQ(saved->root, path("top/a"));
    EXPECT_EQ(saved->startPath, path("top/a"));
    EXPECT_EQ(saved->sortColumn, "Size");
    EXPECT_EQ(saved->sortAscend, true);
    EXPECT_EQ(saved->columnWidths, std::nullopt);
    EXPECT_EQ(saved->histories,
              QStringList({path("top"), path("top/a"), path("top/d"), path("top/a")}));
    EXPECT_EQ(saved->historyIndex, 3);

    EXPECT_FALSE(makePane(std::nullopt)->currentSpaceData());
}

TEST_F(VKLSpaceSquareViewTest, DefaultViewTypeReachesOnlyPanesWithoutARoot)
{
    auto empty = makePane(std::nullopt);
    auto shown = makePane(path("top"));
    shown->switchViewType(Type::icons);
    for (const auto& [setting, expected] :
         std::vector<std::pair<qlonglong, Type>>{{3, Type::columns}, {0, Type::list}}) {
        VKLConf::defaultView().set(setting);
        Q_EMIT VKLSettingsChanges::shared().defaultViewChanged();
        EXPECT_EQ(empty->viewType(), expected) << setting;
        EXPECT_EQ(shown->viewType(), Type::icons);
    }
}

TEST_F(VKLSpaceSquareViewTest, HidingHiddenFilesKeepsOnlySelectedEntriesStillShown)
{
    auto pane = makePane(path("top"));
    pane->setHiddenVisible(true);
    pane->switchViewType(Type::columns);
    waitLoaded(*pane);
    const VKLFileEntryPtr inner = pane->root()->loadChildrenToPath(path("top/.secret/inner.txt"));
    ASSERT_TRUE(inner);
    const VKLFileEntryPtr file = pane->root()->childNamed("file.txt");
    pane->contentView()->setSelectedItems({inner});
    pane->setHiddenVisible(false);
    EXPECT_TRUE(pane->contentView()->selectedItems().empty());

    pane->setHiddenVisible(true);
    pane->contentView()->setSelectedItems({pane->root()->childNamed(".dotfile")});
    pane->setHiddenVisible(true); // showing again keeps the selection
    ASSERT_EQ(pane->contentView()->selectedItems().size(), 1u);
    pane->contentView()->setSelectedItems({pane->root()->childNamed("file.txt")});
    pane->setHiddenVisible(false);
    ASSERT_EQ(pane->contentView()->selectedItems().size(), 1u);
    EXPECT_EQ(pane->contentView()->selectedItems().front()->name, "file.txt");
    EXPECT_NE(file, nullptr);
}

// Switching the view type keeps the keyboard in the pane: hiding the view that holds it never
// asks the container for the next pane.
TEST_F(VKLSpaceSquareViewTest, SwitchingTheViewTypeKeepsTheKeyboardInThePane)
{
    TabCountingContainer container;
    VKLSpaceSquareView* square = container.showAlone(makePane(path("top")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
    waitLoaded(*square);
    for (const Type type : {Type::icons, Type::columns, Type::list}) {
        square->contentView()->focus();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return square->contentView()->isAncestorOf(QApplication::focusWidget()) ||
                   square->contentView() == QApplication::focusWidget();
        }));
        square->switchViewType(type);
        EXPECT_EQ(container.steps, 0) << int(type);
        EXPECT_TRUE(square->isAncestorOf(QApplication::focusWidget())) << int(type);
    }
}

TEST_F(VKLSpaceSquareViewTest, SpaceInEveryViewOpensThePreviewAndALoadClosesIt)
{
    auto pane = makePane(std::nullopt);
    pane->show();
    auto& panel = VKLQuickLookPanelWindow::shared();
    for (const Type type : {Type::list, Type::icons, Type::columns}) {
        SCOPED_TRACE(int(type));
        pane->switchViewType(type);
        pane->go(path("top"));
        waitLoaded(*pane);
        EXPECT_FALSE(panel.isVisible());
        selectChild(*pane, "file.txt");
        // The key goes where the user types: the item view showing the selection.
        QAbstractItemView* items = nullptr;
        for (QAbstractItemView* view : pane->contentView()->findChildren<QAbstractItemView*>()) {
            if (!qobject_cast<QHeaderView*>(view) && view->selectionModel()->hasSelection())
                items = view;
        }
        ASSERT_TRUE(items);
        QTest::keyClick(items, Qt::Key_Space);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.shownPath(), path("top/file.txt"));
        pane->go(path("top/d"));
        EXPECT_FALSE(panel.isVisible());
    }
}

// Escape typed into the view closes an open preview and nothing else: the selection stays (the
// column browser would otherwise climb to the parent folder and show it in the preview).
// Ctrl+Alt+Y shows the selection as a slideshow: an ordinary full-screen window, which becomes
// the small tool panel again when Space brings the preview back.
TEST_F(VKLSpaceSquareViewTest, EscapeClosesThePreviewAloneAndTheSlideshowFillsTheScreen)
{
    auto pane = makePane(std::nullopt);
    pane->show();
    auto& panel = VKLQuickLookPanelWindow::shared();
    for (const Type type : {Type::list, Type::icons, Type::columns}) {
        SCOPED_TRACE(int(type));
        pane->switchViewType(type);
        pane->go(path("top"));
        waitLoaded(*pane);
        selectChild(*pane, "file.txt");
        QAbstractItemView* items = nullptr;
        for (QAbstractItemView* view : pane->contentView()->findChildren<QAbstractItemView*>()) {
            if (!qobject_cast<QHeaderView*>(view) && view->selectionModel()->hasSelection())
                items = view;
        }
        ASSERT_TRUE(items);
        QTest::keyClick(items, Qt::Key_Space);
        ASSERT_TRUE(panel.isVisible());
        QTest::keyClick(items, Qt::Key_Escape);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(pane->contentView()->selectedItems(),
                  std::vector{pane->root()->childNamed("file.txt")});

        QTest::keyClick(items, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible(); }));
        EXPECT_EQ(panel.windowType(), Qt::Window);
        EXPECT_TRUE(panel.windowState().testFlag(Qt::WindowFullScreen));
        QTest::keyClick(&panel, Qt::Key_Escape);
        EXPECT_FALSE(panel.isVisible());
        QTest::keyClick(items, Qt::Key_Space);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.windowType(), Qt::Tool);
        EXPECT_FALSE(panel.windowState().testFlag(Qt::WindowFullScreen));
        panel.close();
    }
}

// --- Coming back after a restart -----------------------------------------------------------------

// The pane's record written to a workspace file and read back, as a restart does; the new pane
// is restored from it.
std::unique_ptr<VKLSpaceSquareView> restartedFrom(const VKLSpaceSquareView& before,
                                                  VKLSpaceSquareViewDelegate& window,
                                                  const QString& file)
{
    VKLTarnixData saved;
    saved.panes[0] = before.currentSpaceData();
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(saved.encode()) < 0)
        return nullptr;
    out.close();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    QString error;
    const std::optional<VKLTarnixData> read = VKLTarnixData::decode(in.readAll(), &error);
    if (!read || !read->panes[0])
        return nullptr;
    auto pane = std::make_unique<VKLSpaceSquareView>(std::nullopt, false);
    pane->setSquareDelegate(&window);
    pane->resize(700, 400);
    pane->restore(*read->panes[0]);
    return pane;
}

TEST_F(VKLSpaceSquareViewTest, BackAndForwardIntoARestoredHistoryShowTheFolders)
{
    auto first = makePane(path("top"));
    first->switchViewType(Type::list);
    waitLoaded(*first);
    first->go(path("top/a"));
    waitLoaded(*first);
    first->go(path("top/d"));
    waitLoaded(*first);
    auto pane = restartedFrom(*first, window, path("saved.tn"));
    ASSERT_TRUE(pane);
    pane->show();
    waitLoaded(*pane);
    for (const char* folder : {"top/a", "top"}) {
        QTest::mouseClick(pane->backButton(), Qt::LeftButton);
        waitLoaded(*pane);
        EXPECT_EQ(pane->root()->path(), path(folder));
        EXPECT_EQ(pane->contentView()->spaceStatus(), VKLSpaceStatus::normal) << folder;
        EXPECT_FALSE(pane->messageView()->isVisible()) << folder;
    }
    QTest::mouseClick(pane->forwardButton(), Qt::LeftButton);
    waitLoaded(*pane);
    EXPECT_EQ(pane->contentView()->spaceStatus(), VKLSpaceStatus::normal);

    // A folder shown before and deleted since is missing, not refused.
    QTest::mouseClick(pane->forwardButton(), Qt::LeftButton);
    waitLoaded(*pane);
    ASSERT_TRUE(QDir(path("top/a")).removeRecursively());
    QTest::mouseClick(pane->backButton(), Qt::LeftButton);
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top/a"));
    EXPECT_TRUE(pane->messageView()->isVisible());
    EXPECT_EQ(pane->messageView()->messageLabel()->text(), "Directory not found.");
}

TEST_F(VKLSpaceSquareViewTest, ARestoredListOpensItsFoldersAsTheirRowsArrive)
{
    auto first = makePane(path("top"));
    first->switchViewType(Type::list);
    first->show();
    waitLoaded(*first);
    first->contentView()->setExpandedPaths(QStringList{path("top/a/b")});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto expands = first->currentSpaceData()->expands.value_or(QStringList());
        return expands.contains(path("top/a")) && expands.contains(path("top/a/b"));
    }));
    auto pane = restartedFrom(*first, window, path("saved.tn"));
    ASSERT_TRUE(pane);
    pane->show();
    auto* list = qobject_cast<VKLSpaceListView*>(pane->contentView());
    ASSERT_TRUE(list);
    const auto expanded = [&](const QString& folder) {
        const VKLFileEntryPtr entry = pane->root()->descendantForPath(folder);
        return entry && list->outlineView()->isExpanded(list->model()->indexOf(*entry));
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return expanded(path("top/a")) && expanded(path("top/a/b")); }));
    // The next save keeps them.
    auto again = restartedFrom(*pane, window, path("saved-again.tn"));
    ASSERT_TRUE(again);
    again->show();
    waitLoaded(*again);
    const QStringList expands = again->currentSpaceData()->expands.value_or(QStringList());
    EXPECT_TRUE(expands.contains(path("top/a/b"))) << expands.join(',').toStdString();
}

TEST_F(VKLSpaceSquareViewTest, ARestoredColumnPaneSelectsAndBuildsItsColumns)
{
    auto first = makePane(path("top"));
    first->switchViewType(Type::columns);
    waitLoaded(*first);
    const VKLFileEntryPtr b = first->root()->loadChildrenToPath(path("top/a/b"));
    ASSERT_TRUE(b);
    first->contentView()->setSelectedItems({b});
    auto pane = restartedFrom(*first, window, path("saved.tn"));
    ASSERT_TRUE(pane);
    pane->show();
    auto* columns = qobject_cast<VKLSpaceColumnsView*>(pane->contentView());
    ASSERT_TRUE(columns);
    // Saved at once, before the folders were listed, the selection is not lost either.
    EXPECT_EQ(pane->currentSpaceData()->selections, QStringList{path("top/a/b")});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto selection = columns->selectedItems();
        return selection.size() == 1 && selection.front()->path() == path("top/a/b");
    }));
    QStringList folders;
    for (auto* column : columns->findChildren<VKLSpaceColumnsEntryTableView*>())
        if (column->isVisibleTo(columns) && column->entry())
            folders << column->entry()->path();
    folders.sort();
    EXPECT_EQ(folders, QStringList({path("top"), path("top/a"), path("top/a/b")}));
}

// A file two levels down comes back selected where a link to its folder is listed before the
// folder: the last column lists the folder itself with the file's row selected, and the preview
// column shows the file, also once the columns' own delayed listings have come in.
TEST_F(VKLSpaceSquareViewTest, ARestoredColumnPaneSelectsItsFilePastALinkToItsFolder)
{
    // By name, "link-to-m" is listed before "m".
    VKLConf::defaultSortColumn().set(QStringLiteral("Name"));
    VKLConf::defaultSortAscend().set(true);
    writeFile(path("top/m/memo.txt"), "x");
    ASSERT_TRUE(QFile::link(QStringLiteral("m"), path("top/link-to-m")));
    auto first = makePane(path("top"));
    first->switchViewType(Type::columns);
    waitLoaded(*first);
    const VKLFileEntryPtr memo = first->root()->loadChildrenToPath(path("top/m/memo.txt"));
    ASSERT_TRUE(memo);
    first->contentView()->setSelectedItems({memo});
    ASSERT_EQ(first->currentSpaceData()->selections, QStringList{path("top/m/memo.txt")});
    auto pane = restartedFrom(*first, window, path("saved.tn"));
    ASSERT_TRUE(pane);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    auto* columns = qobject_cast<VKLSpaceColumnsView*>(pane->contentView());
    ASSERT_TRUE(columns);
    // What the last column shows selected, as "folder: rows".
    const auto lastColumn = [&] {
        const auto& shown = columns->columnViews();
        if (shown.empty() || !shown.back()->entry() || !shown.back()->isVisible())
            return QString();
        QStringList rows;
        for (const QModelIndex& row : shown.back()->tableView().selectionModel()->selectedRows())
            rows << row.data().toString();
        return shown.back()->entry()->path() + ": " + rows.join(',');
    };
    const QString wanted = path("top/m") + ": memo.txt";
    const VKLFilePreviewView& preview = columns->columnPreview().preview();
    const auto previewed = [&] {
        return preview.entry() && preview.entry()->path() == path("top/m/memo.txt") &&
               preview.isVisible() && preview.title() == "memo.txt";
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastColumn() == wanted && previewed(); }))
        << lastColumn().toStdString();
    // Every column has answered its own listing by now; the selection is still the file.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(columns->columnViews().begin(), columns->columnViews().end(),
                           [](auto* column) { return column->hasLoadAnswer(); });
    }));
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(lastColumn(), wanted);
    EXPECT_TRUE(previewed());
    const auto selection = columns->selectedItems();
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.front()->path(), path("top/m/memo.txt"));
}

// In a narrow pane the column strip shows the active column: after the view type comes back
// with a folder of its own, and when a rename opens in a column scrolled out of sight.
TEST_F(VKLSpaceSquareViewTest, TheColumnStripScrollsToTheActiveColumn)
{
    auto pane = makePane(path("top"));
    pane->resize(320, 300);
    pane->switchViewType(Type::columns);
    pane->show();
    waitLoaded(*pane);
    auto* columns = qobject_cast<VKLSpaceColumnsView*>(pane->contentView());
    ASSERT_TRUE(columns);
    QScrollBar* bar = columns->scrollView().horizontalScrollBar();
    const VKLFileEntryPtr deep = pane->root()->loadChildrenToPath(path("top/a/b/c"));
    ASSERT_TRUE(deep);
    pane->contentView()->setSelectedItems({deep});
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }));

    // The user scrolled back to the start; the rename of the selection opens where it is seen.
    bar->setValue(0);
    QApplication::processEvents();
    pane->renameSelection();
    QWidget* viewport = columns->scrollView().viewport();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* field = columns->findChild<QLineEdit*>();
        return field && field->isVisible() &&
               viewport->rect().contains(field->mapTo(viewport, field->rect().center()));
    }));
    QTest::keyClick(columns->findChild<QLineEdit*>(), Qt::Key_Escape);

    // Scrolled to the end, then the pane shows the selected folder as a list and back as
    // columns: its one column is in view.
    bar->setValue(bar->maximum());
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    pane->switchViewType(Type::columns);
    QApplication::processEvents();
    VKLSpaceColumnsEntryTableView* first = nullptr;
    for (auto* column : columns->findChildren<VKLSpaceColumnsEntryTableView*>())
        if (column->entry() == pane->root())
            first = column;
    ASSERT_TRUE(first);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return bar->value() <= first->mapTo(columns->scrollView().widget(), QPoint(0, 0)).x();
    }));
}

// A look under a real X server: TARNIX_TEST_SCREENSHOTS=folder, run with the disabled tests.
TEST_F(VKLSpaceSquareViewTest, DISABLED_ALookAtAPaneInAWindow)
{
    auto pane = makePane(path("top/a/b"));
    pane->switchViewType(Type::columns);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    waitLoaded(*pane);
    tarnix::test::saveScreenshot(tarnix::test::screenArea(*pane), "pane-columns");
    pane->setPathSegmentsVisible(false);
    QTest::keyClicks(pane->pathView()->textField(), path("top/"));
    tarnix::test::saveScreenshot(tarnix::test::screenArea(*pane, 80), "pane-path-field");
}

} // namespace
