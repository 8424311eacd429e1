#include "UI/SpaceView/VKLSpaceListView.h"

#include "Core/VKLConf.h"
#include "Model/EntryTestSupport.h"
#include "Model/VKLBackgroundAnswers.h"
#include "Operations/VKLFileOperationRecorder.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/WallClock.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "Support/EventDrain.h"
#include "Support/InstallFake.h"
#include "Support/LoadScaled.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Basic/ToastView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceStatusBar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimeZone>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>
#include <atomic>
#include <functional>

namespace {

using Id = VKLSpaceViewColumnId;

// The pane, as far as the list asks it anything.
class RecordingPane : public VKLSpaceViewDelegate {
public:
    void showPrepareError(VKLSpaceStatus) override {}
    void updateTouchBarItems() override { ++touchBarUpdates; }
    bool perform(VKLActionType action, const std::vector<VKLFileEntryPtr>*) override
    {
        actions.push_back(action);
        return true;
    }
    bool handleKeyDown(const platform::KeyEvent& event) override
    {
        return takenKeys.contains(event.keyCode);
    }
    void open(const std::vector<VKLFileEntryPtr>& entries) override { opened = entries; }
    void showPathEntry(const VKLFileEntryPtr&) override {}
    void activatePane() override { ++activations; }

    int touchBarUpdates = 0;
    int activations = 0;
    QSet<int> takenKeys;
    std::vector<VKLActionType> actions;
    std::vector<VKLFileEntryPtr> opened;
};

class VKLSpaceListViewTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        for (const char* name : {"a.txt", "b.txt", "c.txt", "e.txt"})
            writeFile(path(QString("root/") + name), "x");
        writeFile(path("root/d/inner.txt"), "x");
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        root->sortChildren(Id::name, true, false);
        view = std::make_unique<VKLSpaceListView>();
        view->resize(600, 400);
        view->setupOutline(&pane);
        view->setRoot(root, false);
    }

    VKLFileEntryPtr child(const QString& name) { return root->childNamed(name); }

    tarnix::test::RecordingAlertPresenter* alerts = nullptr;
    RecordingPane pane;
    VKLFileEntryPtr root;
    std::unique_ptr<VKLSpaceListView> view;
};

TEST_F(VKLSpaceListViewTest, RightArrowGoesToTheNextFolderAmongTheSiblings)
{
    const auto target = [&](std::vector<VKLFileEntryPtr> selected) {
        return VKLSpaceListView::rightArrowTarget(selected);
    };
    EXPECT_EQ(target({child("a.txt")}), child("d"));
    EXPECT_EQ(target({child("e.txt")}), nullptr); // the last child
    EXPECT_EQ(target({child("a.txt"), child("b.txt")}), nullptr);
    EXPECT_EQ(target({child("d")}), nullptr); // a folder expands instead
    writeFile(path("root/f.txt"), "x");
    root->addChildForPath(path("root/f.txt"));
    EXPECT_EQ(target({child("e.txt")}), child("f.txt")); // only files follow: the last one

    // Through the outline: the pane is asked first, and a taken key goes no further.
    view->setSelectedItems({child("a.txt")});
    pane.takenKeys = {124};
    QTest::keyClick(view->outlineView(), Qt::Key_Right);
    EXPECT_EQ(view->selectedItems(), std::vector{child("a.txt")});
    pane.takenKeys.clear();
    QTest::keyClick(view->outlineView(), Qt::Key_Right);
    EXPECT_EQ(view->selectedItems(), std::vector{child("d")});
}

TEST_F(VKLSpaceListViewTest, ColumnsFollowTheDefaultThePanesListAndSavedWidths)
{
    QHeaderView* header = view->outlineView()->header();
    const auto visibleOrder = [&] {
        QList<Id> order;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (!header->isSectionHidden(section))
                order << VKLSpaceListModel::columnIds()[size_t(section)];
        }
        return order;
    };
    EXPECT_EQ(visibleOrder(), (QList<Id>{Id::name, Id::modified, Id::size, Id::kind}));
    // The name column keeps at least half the list; the data columns give way first.
    const auto nameKeepsHalf = [&] {
        return header->sectionSize(0) >= view->outlineView()->viewport()->width() / 2;
    };
    EXPECT_LE(header->sectionSize(VKLSpaceListModel::columnOf(Id::size)), 80);
    EXPECT_TRUE(nameKeepsHalf());
    // The name column follows the view's width, never below its least.
    view->show();
    view->resize(900, 400);
    EXPECT_EQ(header->sectionSize(0), 560);
    view->resize(300, 400);
    EXPECT_EQ(header->sectionSize(0), 124);
    view->resize(600, 400);

    view->toggleColumn(5); // "Tags"
    EXPECT_EQ(visibleOrder(), (QList<Id>{Id::name, Id::modified, Id::size, Id::kind, Id::tags}));
    EXPECT_GT(header->sectionSize(VKLSpaceListModel::columnOf(Id::tags)), 0);
    EXPECT_LE(header->sectionSize(VKLSpaceListModel::columnOf(Id::tags)), 160);
    EXPECT_TRUE(nameKeepsHalf());
    EXPECT_EQ(view->visibleColumns(), (QStringList{"Date Modified", "Size", "Kind", "Tags"}));

    header->resizeSection(VKLSpaceListModel::columnOf(Id::kind), 150);
    EXPECT_EQ(view->columnWidths()->value("Kind"), 150);
    view->setColumnWidths(QHash<QString, double>{{"Size", 99}, {"Date Last Opened", 50}});
    EXPECT_EQ(view->columnWidths()->value("Size"), 99);
    EXPECT_LE(header->sectionSize(VKLSpaceListModel::columnOf(Id::size)), 99);

    view->saveColumnsAsDefault();
    EXPECT_FALSE(view->visibleColumns());
    EXPECT_EQ(VKLConf::spaceviewColumns().value(),
              (QStringList{"Date Modified", "Size", "Kind", "Tags"}));
    view->restoreDefaultColumns();
    EXPECT_EQ(visibleOrder().size(), 5);
}

// The header's titles are measured in the font they are painted in (Qt's own header measures
// them in bold, for headers that show a selected column bold, which a list never does): it
// stands as high as a plain tree view's header, left-aligned like it, and each title fits.
TEST_F(VKLSpaceListViewTest, TheHeaderFitsItsTitlesInTheFontItPaintsThem)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QHeaderView* header = view->outlineView()->header();
    QTreeView plain;
    plain.setModel(view->outlineView()->model());
    plain.header()->setSortIndicatorShown(true);
    plain.resize(600, 400);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_GT(header->height(), 0);
    EXPECT_EQ(header->height(), plain.header()->height());
    EXPECT_EQ(header->defaultAlignment(), plain.header()->defaultAlignment());
    const QFontMetrics metrics(header->font());
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString title =
            header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GT(header->sectionSizeHint(section), metrics.horizontalAdvance(title)) << section;
    }
}

TEST_F(VKLSpaceListViewTest, SizePresetsClampAndSetTheRowHeight)
{
    // A text size the smaller preset's row holds (a larger one makes the row taller).
    VKLConf::filenameFontsize().set(9.0);
    view->setLod(5);
    EXPECT_EQ(view->lod(), 1);
    EXPECT_EQ(view->outlineView()->visualRect(view->model()->index(0, 0)).height(), 34);
    view->setLod(-1);
    EXPECT_EQ(view->lod(), 0);
    EXPECT_EQ(view->outlineView()->visualRect(view->model()->index(0, 0)).height(), 17);
}

TEST_F(VKLSpaceListViewTest, MidnightAlarmAtTheStartOfTheNextCalendarDay)
{
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QTimeZone berlin("Europe/Berlin");
    const struct {
        QDateTime now;
        QDateTime alarm;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(23, 59, 30), berlin),
         QDateTime(QDate(2026, 3, 11), QTime(0, 0), berlin)},
        {QDateTime(QDate(2026, 3, 11), QTime(0, 0, 10), berlin),
         QDateTime(QDate(2026, 3, 12), QTime(0, 0), berlin)},
        // A day of 25 hours: a day after 00:00:10 is still the same calendar day.
        {QDateTime(QDate(2026, 10, 25), QTime(0, 0, 10), berlin),
         QDateTime(QDate(2026, 10, 26), QTime(0, 0), berlin)},
    };
    for (const auto& c : cases) {
        view->setClock([&] { return c.now; });
        view->attach();
        ASSERT_TRUE(view->midnightAlarm());
        EXPECT_EQ(view->midnightAlarm()->toMSecsSinceEpoch(), c.alarm.toMSecsSinceEpoch())
            << c.now.toString(Qt::ISODate).toStdString();
    }
    view->detach();
    EXPECT_FALSE(view->midnightAlarm());
    qputenv("TZ", oldZone);
    tzset();
}

class VKLSpaceListRenameTest : public VKLSpaceListViewTest {
protected:
    QLineEdit* openEditor(const VKLFileEntryPtr& entry)
    {
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // A closed editor goes on a later turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->beginRename(entry);
        auto* editor = view->outlineView()->findChild<QLineEdit*>();
        EXPECT_TRUE(editor);
        EXPECT_TRUE(view->editingFilename());
        QCoreApplication::processEvents();
        return editor;
    }
    // Return commits on the next turn of the event loop.
    void confirm(QLineEdit* editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->editingFilename(); }, 2000));
    }
    size_t undoGroups() const { return VKLFileOperationRecorder::shared().records.size(); }
};

TEST_F(VKLSpaceListRenameTest, EditorSelectsTheBaseNameAndCommitsAChange)
{
    QLineEdit* editor = openEditor(child("b.txt"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedText(), "b");
    editor->setText("z.txt");
    confirm(editor);
    EXPECT_TRUE(QFile::exists(path("root/z.txt")));
    EXPECT_EQ(undoGroups(), 1u);
    // The row moved to its sorted place.
    const QModelIndex last = view->model()->index(view->model()->rowCount() - 1, 0);
    EXPECT_EQ(view->model()->entryAt(last)->name, "z.txt");
}

// On a busy machine the keys typed as the editor appears come in the turn that opened it: the
// base name, chosen after that turn, no longer takes what they typed for the next key to replace.
TEST_F(VKLSpaceListRenameTest, KeysTypedAsTheEditorOpensAreKept)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->beginRename(child("b.txt"));
    auto* editor = view->outlineView()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "ne");
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    QTest::keyClicks(editor, "w.txt");
    confirm(editor);
    EXPECT_TRUE(QFile::exists(path("root/new.txt")));
}

TEST_F(VKLSpaceListRenameTest, EscapeAndAnUnchangedNameRenameNothing)
{
    QLineEdit* editor = openEditor(child("b.txt"));
    ASSERT_TRUE(editor);
    editor->setText("other.txt");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(view->editingFilename());
    editor = openEditor(child("b.txt"));
    ASSERT_TRUE(editor);
    confirm(editor);
    EXPECT_TRUE(QFile::exists(path("root/b.txt")));
    EXPECT_EQ(undoGroups(), 0u);
    EXPECT_TRUE(alerts->messages.empty());

    editor = openEditor(child("b.txt"));
    ASSERT_TRUE(editor);
    editor->setText("c.txt"); // taken
    confirm(editor);
    EXPECT_EQ(alerts->messages.size(), 1u);
    EXPECT_TRUE(QFile::exists(path("root/b.txt")));
}

TEST_F(VKLSpaceListViewTest, SelectionSurvivesAHeaderSortAndDoubleClicksOpen)
{
    view->setSelectedItems({child("b.txt"), child("d")});
    EXPECT_EQ(view->outlineView()->selectionModel()->selectedRows().size(), 2);
    const int kind = VKLSpaceListModel::columnOf(Id::kind);
    view->outlineView()->header()->sectionClicked(0); // name, now descending
    EXPECT_FALSE(root->sortAscend);
    EXPECT_EQ(view->model()->entryAt(view->model()->index(0, 0))->name, "e.txt");
    EXPECT_EQ(view->outlineView()->selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(view->selectedItems(), (std::vector{child("b.txt"), child("d")}));
    Q_UNUSED(kind);

    view->openClickedRow(view->model()->indexOf(*child("d")));
    EXPECT_EQ(pane.opened, (std::vector{child("b.txt"), child("d")}));
    view->openClickedRow(view->model()->indexOf(*child("a.txt")));
    EXPECT_EQ(pane.opened, std::vector{child("a.txt")});
    view->openClickedRow({});
    EXPECT_TRUE(pane.actions.empty()); // the blank-space setting is off
    VKLConf::doubleClickBlankAction().set(1);
    view->openClickedRow({});
    EXPECT_EQ(pane.actions, std::vector{VKLActionType::GoEnclosingFolder});
}

TEST_F(VKLSpaceListViewTest, FreeSpaceIsMeasuredOnAWorkerAndNotForAHiddenStatusBar)
{
    // A hung network mount must not freeze the window through the status bar's free space.
    std::atomic<int> measured{0};
    std::atomic<bool> onMainThread{false};
    VKLSpaceContent::setFreeSpaceMeasure([&](const QString&) -> std::optional<qint64> {
        ++measured;
        onMainThread = onMainThread || platform::isMainThread();
        return qint64(5) << 30;
    });
    view->show();
    view->setBottomStatusVisible(true);
    auto* bar = view->findChild<VKLSpaceStatusBar*>();
    ASSERT_NE(bar, nullptr);
    QTreeView* outline = view->outlineView();
    const auto click = [&](const QString& name) {
        const QRect row = outline->visualRect(view->model()->indexOf(*child(name)));
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, row.center());
    };
    click("a.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->text().contains("available"); }));
    EXPECT_FALSE(onMainThread);

    view->setBottomStatusVisible(false);
    // Measures asked for while the bar showed may still follow one another: each answer starts
    // the one asked for meanwhile. Only those that start after the bar hid count.
    // The measures run on the answers' own workers, which Qt's global pool knows nothing of.
    int before = -1;
    while (before != measured) {
        before = measured;
        QCoreApplication::processEvents();
        backgroundAnswerWorkers().join();
    }
    click("b.txt");
    ASSERT_EQ(view->selectedItems(), std::vector{child("b.txt")});
    QCoreApplication::processEvents();
    backgroundAnswerWorkers().join();
    EXPECT_EQ(measured, before);
    VKLSpaceContent::setFreeSpaceMeasure({});
}

class VKLSpaceListShownTest : public VKLSpaceListViewTest {
protected:
    void SetUp() override
    {
        VKLSpaceListViewTest::SetUp();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QWidget* viewport() const { return view->outlineView()->viewport(); }
    QPoint rowCentre(const QString& name)
    {
        return view->outlineView()->visualRect(view->model()->indexOf(*child(name))).center();
    }
    void clickRow(const QString& name)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowCentre(name));
    }
    QString labelTexts() const
    {
        QStringList texts;
        for (QLabel* label : view->findChildren<QLabel*>())
            texts << QString("%1:%2").arg(label->isVisible()).arg(label->text());
        return texts.join(" | ") + " want " + view->statusText(1, 6);
    }
    bool statusShows(const QString& text) const
    {
        for (QLabel* label : view->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == text)
                return true;
        }
        return false;
    }
};

// A name of underscores shows them whole at every text size: the row leaves the text room for
// what hangs below the line, as much ink as the text has drawn on its own.
TEST_F(VKLSpaceListShownTest, UnderscoresInNamesShowWhole)
{
    writeFile(path("root/___"), "x");
    // The ink of an area: how much darker than white its pixels are, summed.
    const auto ink = [](const QImage& image, const QRect& area) {
        int sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                sum += 255 - image.pixelColor(x, y).lightness();
        }
        return sum;
    };
    for (const double points : {12.0, 18.0}) {
        VKLConf::filenameFontsize().set(points);
        VKLFileEntryPtr fresh = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        fresh->sortChildren(Id::name, true, false);
        view->setRoot(fresh, true);
        view->setLod(0);
        QApplication::processEvents();
        const QModelIndex row = view->model()->indexOf(*fresh->childNamed("___"));
        ASSERT_TRUE(row.isValid());
        QRect cell = view->outlineView()->visualRect(row);
        cell.setLeft(cell.left() + 22); // past the icon
        const QImage shown = viewport()->grab().toImage();
        // The same text drawn on its own, unclipped.
        QFont font = view->outlineView()->font();
        font.setPointSizeF(points);
        QImage alone(200, 100, QImage::Format_ARGB32);
        alone.fill(Qt::white);
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(10, 50), "___");
        painter.end();
        EXPECT_GE(ink(shown, cell), ink(alone, alone.rect()) * 8 / 10) << points << " pt";
        EXPECT_GE(cell.height(), QFontMetrics(font).height()) << points << " pt";
    }
}

// A folder the user opens while the view's drain cycle rests is followed all the same: a file
// made in it comes in as a row.
TEST_F(VKLSpaceListShownTest, AFolderOpenedWhileTheViewRestsFollowsItsChanges)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->drainCycleRunning(); }));
    clickRow("d");
    QTest::keyClick(view->outlineView(), Qt::Key_Right);
    const VKLFileEntryPtr d = child("d");
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->childNamed("inner.txt") != nullptr; }));
    writeFile(path("root/d/new.txt"), "x");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const VKLFileEntryPtr made = d->childNamed("new.txt");
            return made && view->model()->indexOf(*made).isValid();
        },
        5000));
}

// Another program writes more files into the shown folder than the watcher's queue holds, and
// removes one: the events are lost, and reading the folder again brings the rows in step while
// the rows the user selected and the place scrolled to stay.
TEST_F(VKLSpaceListShownTest, LostWatcherEventsBringTheFolderBackKeepingSelectionAndScroll)
{
    for (int i = 0; i < 60; ++i)
        writeFile(path(QString("root/m-%1").arg(i, 2, 10, QChar('0'))), "x");
    QAbstractItemModel* model = view->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 65; }, 5000));
    clickRow("a.txt");
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre("b.txt"));
    const QPoint inside = viewport()->rect().center();
    QWheelEvent wheel(inside, viewport()->mapToGlobal(inside), {}, {0, -120 * 5}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport(), &wheel);
    QScrollBar* bar = view->outlineView()->verticalScrollBar();
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // Two events a file (made, written): the queue overflows and the rest are dropped.
    QFile limit("/proc/sys/fs/inotify/max_queued_events");
    const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
    ASSERT_GT(queued, 0) << "the kernel's inotify queue length cannot be read";
    const int flood = queued / 2 + 500;
    for (int i = 0; i < flood; ++i)
        writeFile(path(QString("root/z-%1").arg(i, 6, 10, QChar('0'))), {});
    ASSERT_TRUE(QFile::remove(path("root/c.txt")));

    // Reading thousands of files again takes the longer the busier the machine is.
    const int expected = 65 - 1 + flood;
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == expected; },
                                tarnix::test::loadScaled(20000)))
        << model->rowCount() << " rows of " << expected;
    EXPECT_EQ(child("c.txt"), nullptr);
    EXPECT_EQ(view->selectedItems(), (std::vector{child("a.txt"), child("b.txt")}));
    EXPECT_EQ(view->outlineView()->selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(bar->value(), scrolled);
}

// The day turns over, or the system clock is set, while the user is scrolled away from the rows
// they selected: the dates read anew and the next midnight is looked for from the new time, and
// the list stays where the user left it, the same rows selected.
TEST_F(VKLSpaceListShownTest, ANewDayOrTheClockSetKeepsTheSelectionAndTheScroll)
{
    for (int i = 0; i < 60; ++i)
        writeFile(path(QString("root/m-%1").arg(i, 2, 10, QChar('0'))), "x");
    QAbstractItemModel* model = view->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 65; }, 5000));
    clickRow("a.txt");
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre("b.txt"));
    QScrollBar* bar = view->outlineView()->verticalScrollBar();
    const QDateTime real = QDateTime::currentDateTime();
    // Shared with the view, which may read it until it goes.
    const auto clock = std::make_shared<QDateTime>(real);
    view->setClock([clock] { return *clock; });

    enum class Change { midnight, clockSet };
    for (const Change change : {Change::midnight, Change::clockSet}) {
        SCOPED_TRACE(change == Change::midnight ? "midnight" : "clock set");
        const QPoint inside = viewport()->rect().center();
        QWheelEvent wheel(inside, viewport()->mapToGlobal(inside), {}, {0, -120 * 3}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &wheel);
        const int scrolled = bar->value();
        ASSERT_GT(scrolled, 0);
        if (change == Change::midnight) {
            // Shown since yesterday: the midnight it waits for is past, and its alarm rings.
            *clock = real.addDays(-1);
            view->attach();
            *clock = real;
        } else {
            // The system clock is not set from a test: the clock's own report of it stands in.
            *clock = real.addDays(1);
            Q_EMIT view->findChild<platform::WallClock*>()->clockChanged();
        }
        const QDateTime next = platform::WallClock::nextMidnight(*clock);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->midnightAlarm() == next; }))
            << "the next midnight looked for: "
            << view->midnightAlarm().value_or(QDateTime()).toString(Qt::ISODate).toStdString();
        EXPECT_EQ(bar->value(), scrolled);
        EXPECT_EQ(view->selectedItems(), (std::vector{child("a.txt"), child("b.txt")}));
        EXPECT_EQ(view->outlineView()->selectionModel()->selectedRows().size(), 2);
    }
}

// Another program removes hundreds of files from the shown folder and writes a thousand more,
// more than the view puts into its tree in one turn: every file ends up a row once, in name
// order, the rows change as ranges or a layout change, never a reset, and the rows the user
// selected stay selected, a selected row that went leaving the selection.
TEST_F(VKLSpaceListShownTest, HundredsOfChangesAtOnceKeepEveryRowItsOrderAndTheSelection)
{
    const auto named = [](const char* prefix, int number) {
        return QString("root/%1-%2").arg(prefix).arg(number, 4, 10, QChar('0'));
    };
    for (int i = 0; i < 400; ++i)
        writeFile(path(named("old", i)), "x");
    VKLSpaceListModel* model = view->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 405; }, 10000));
    clickRow("a.txt");
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre("c.txt"));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre("e.txt"));
    ASSERT_EQ(view->selectedItems().size(), 3u);
    int resets = 0;
    QObject::connect(model, &QAbstractItemModel::modelReset, view.get(), [&] { ++resets; });

    ASSERT_TRUE(QFile::remove(path("root/c.txt")));
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(QFile::remove(path(named("old", i))));
    for (int i = 0; i < 1000; ++i)
        writeFile(path(named("new", i)), "x");

    QStringList onDisk = QDir(path("root")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    onDisk.sort();
    ASSERT_EQ(onDisk.size(), 405 - 301 + 1000);
    const auto rows = [&] {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->entryAt(model->index(row, 0))->name);
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows() == onDisk; }, 20000))
        << model->rowCount() << " rows of " << onDisk.size();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(view->selectedItems(), (std::vector{child("a.txt"), child("e.txt")}));
    EXPECT_EQ(view->outlineView()->selectionModel()->selectedRows().size(), 2);
}

// Files come in waves, after the last row and between rows the user selected, and a file
// changes: each click still lands on the row under the pointer, the selected files stay
// selected whatever rows came before them, and the changed file's own row is the one redrawn.
TEST_F(VKLSpaceListShownTest, RowsComingInWavesKeepClicksSelectionAndRedrawsOnTheirOwnRows)
{
    VKLSpaceListModel* model = view->model();
    const auto selectedNames = [&] {
        QStringList names;
        for (const VKLFileEntryPtr& entry : view->selectedItems())
            names.append(entry->name);
        names.sort();
        return names;
    };
    const QStringList chosen{"b-05", "b.txt", "c.txt"};
    const auto wave = [&](const char* prefix, int count) {
        const int before = model->rowCount();
        for (int i = 0; i < count; ++i)
            writeFile(path(QString("root/%1-%2").arg(prefix).arg(i, 2, 10, QChar('0'))), "x");
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == before + count; }, 10000))
            << prefix << ": " << model->rowCount() << " rows";
    };
    wave("f", 30);
    clickRow("b.txt");
    wave("b", 10);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre("b-05"));
    wave("a", 4);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre("c.txt"));
    EXPECT_EQ(selectedNames(), chosen);
    EXPECT_EQ(view->outlineView()->selectionModel()->selectedRows().size(), 3);

    std::vector<QString> redrawn;
    QObject::connect(model, &QAbstractItemModel::dataChanged, view.get(),
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         for (int row = first.row(); row <= last.row(); ++row)
                             redrawn.push_back(model->entryAt(model->index(row, 0))->name);
                     });
    wave("ab", 3);
    writeFile(path("root/b-05"), "longer than before");
    const VKLFileEntryPtr changed = child("b-05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed->size == 18; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::count(redrawn.begin(), redrawn.end(), "b-05") > 0;
    })) << "rows redrawn: "
        << QStringList(redrawn.begin(), redrawn.end()).join(' ').toStdString();
    EXPECT_EQ(selectedNames(), chosen);
    EXPECT_EQ(view->outlineView()->selectionModel()->selectedRows().size(), 3);
}

// Another program removes every other file of the folder, a selected one among them: the rows
// go in one layout change (too many runs for ranges), and the selection lets go of the file
// that went while it keeps the one that stays.
TEST_F(VKLSpaceListShownTest, ASelectedFileRemovedAmongManyLeavesTheSelection)
{
    for (int i = 0; i < 40; ++i)
        writeFile(path(QString("root/f-%1").arg(i, 2, 10, QChar('0'))), "x");
    VKLSpaceListModel* model = view->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 45; }, 10000));
    int layouts = 0;
    QObject::connect(model, &QAbstractItemModel::layoutChanged, view.get(), [&] { ++layouts; });
    clickRow("f-04");
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre("f-05"));
    ASSERT_EQ(view->selectedItems().size(), 2u);
    for (int i = 1; i < 40; i += 2)
        ASSERT_TRUE(QFile::remove(path(QString("root/f-%1").arg(i, 2, 10, QChar('0')))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 25; }, 10000));
    EXPECT_GE(layouts, 1) << "the rows went as ranges: the layout change is not reached";
    EXPECT_EQ(view->selectedItems(), std::vector{child("f-04")});
    EXPECT_EQ(view->outlineView()->selectionModel()->selectedRows().size(), 1);
}

// The bar counts the rows the user sees, an open folder's children included, and follows a
// selection the program makes as well as the user's.
TEST_F(VKLSpaceListShownTest, TheStatusBarCountsTheVisibleRowsAndEverySelection)
{
    view->setBottomStatusVisible(true);
    clickRow("d");
    QTest::keyClick(view->outlineView(), Qt::Key_Plus);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->model()->rowCount(view->model()->indexOf(*child("d"))) == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusShows(view->statusText(1, 6)); }, 3000))
        << labelTexts().toStdString();
    view->setSelectedItems({child("a.txt"), child("b.txt")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusShows(view->statusText(2, 6)); }, 3000));
}

// A right click on a row or on the background offers the same column choice as the header.
TEST_F(VKLSpaceListShownTest, ContextMenusOfferTheVisibleColumns)
{
    const QPoint below(20, viewport()->height() - 5);
    for (const QPoint& at : {rowCentre("b.txt"), below}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport()->mapToGlobal(at));
        QApplication::sendEvent(viewport(), &event);
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        QAction* columns = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == "Visible Columns")
                columns = action;
        }
        ASSERT_TRUE(columns && columns->menu()) << at.y();
        EXPECT_EQ(columns->menu()->actions().size(), 8);
        QAction* kind = columns->menu()->actions().at(0);
        EXPECT_TRUE(kind->isCheckable());
        menu->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    }
}

// A folder that cannot be listed does not stand open and empty: it closes again and the
// system's reason shows over the list, whether its triangle was clicked or the key pressed; no
// alert waits to be dismissed. The row keeps the reason: its triangle turns into a lock whose
// tool tip says it, until the folder opens.
TEST_F(VKLSpaceListShownTest, AnUnreadableFolderSaysWhyInTheListAndStaysClosed)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    ASSERT_TRUE(QFile::setPermissions(path("root/d"), QFileDevice::WriteOwner));
    QTreeView* outline = view->outlineView();
    const QModelIndex folder = view->model()->indexOf(*child("d"));
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"triangle",
         [&] {
             const QRect row = outline->visualRect(folder);
             QTest::mouseClick(viewport(), Qt::LeftButton, {},
                               QPoint(row.left() - outline->indentation() / 2, row.center().y()));
         }},
        {"key",
         [&] {
             clickRow("d");
             QTest::keyClick(outline, Qt::Key_Plus);
         }},
    };
    const auto markArea = [&] {
        const QRect row = outline->visualRect(folder);
        return QRect(row.left() - outline->indentation(), row.top(), outline->indentation(),
                     row.height());
    };
    const auto markPixels = [&] { return outline->viewport()->grab(markArea()).toImage(); };
    const QImage triangle = markPixels();
    QString reason;
    for (const auto& [way, open] : ways) {
        SCOPED_TRACE(way);
        const qsizetype before = view->findChildren<ToastView*>().size();
        open();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view->findChildren<ToastView*>().size() > before; }, 5000));
        const ToastView* toast = view->findChildren<ToastView*>().last();
        EXPECT_TRUE(toast->message().contains(path("root/d"))) << toast->message().toStdString();
        EXPECT_TRUE(toast->isVisible());
        EXPECT_TRUE(alerts->messages.empty());
        EXPECT_FALSE(outline->isExpanded(folder));
        EXPECT_TRUE(QTest::qWaitFor([&] { return markPixels() != triangle; }))
            << "the triangle stays as it was";
        // The pointer resting on the mark: the platform's help event asks for its tool tip.
        const QPoint onMark = markArea().center();
        QHelpEvent help(QEvent::ToolTip, onMark, viewport()->mapToGlobal(onMark));
        QApplication::sendEvent(viewport(), &help);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QToolTip::isVisible() && QToolTip::text().contains(path("root/d"));
        })) << QToolTip::text().toStdString();
        reason = QToolTip::text();
        QToolTip::hideText();
    }
    // Readable again: the next click on the lock opens the folder and the triangle comes back.
    QFile::setPermissions(path("root/d"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QRect row = outline->visualRect(folder);
    QTest::mouseClick(viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - outline->indentation() / 2, row.center().y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return outline->isExpanded(folder); }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QHelpEvent again(QEvent::ToolTip, markArea().center(),
                         viewport()->mapToGlobal(markArea().center()));
        QApplication::sendEvent(viewport(), &again);
        // The row's own tip (its path) may show; the reason does not.
        return !QToolTip::isVisible() || QToolTip::text() != reason;
    }));
}

// In a pane narrower than the reason a refused folder gives, the reason wraps inside the pane:
// nothing of it is cut at either side.
TEST_F(VKLSpaceListShownTest, AnUnreadableFoldersReasonFitsANarrowPane)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    ASSERT_TRUE(QFile::setPermissions(path("root/d"), QFileDevice::WriteOwner));
    view->resize(220, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() == 220; }));
    clickRow("d");
    QTest::keyClick(view->outlineView(), Qt::Key_Plus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->findChildren<ToastView*>().isEmpty(); }, 5000));
    const ToastView* toast = view->findChildren<ToastView*>().last();
    const QRect box =
        toast->boxRect().toAlignedRect().translated(toast->mapTo(view.get(), QPoint()));
    EXPECT_TRUE(view->rect().contains(box))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    const QString shown = toast->lines().join(QString());
    EXPECT_TRUE(shown.contains(path("root/d"))) << toast->lines().join('|').toStdString();
    EXPECT_EQ(toast->message().remove(u' '), QString(shown).remove(u' '));
}

// Clicks as a user makes them on the rows of a folder of ten files.
class VKLSpaceListClickTest : public VKLSpaceListViewTest {
protected:
    void SetUp() override
    {
        VKLSpaceListViewTest::SetUp();
        for (int i = 1; i <= 10; ++i)
            writeFile(path(QString("clicks/file-%1").arg(i, 2, 10, QChar('0'))), "x");
        clicks = VKLFileEntry::make(path("clicks"), nullptr, true, false, true);
        clicks->sortChildren(Id::name, true, false);
        view->setRoot(clicks, false);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        outline = view->outlineView();
    }
    void click(const QString& name, Qt::KeyboardModifiers modifiers = {})
    {
        const QModelIndex row = view->model()->indexOf(*clicks->childNamed(name));
        // Apart in time, so no two clicks make a double click.
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, modifiers,
                          outline->visualRect(row).center(), QApplication::doubleClickInterval());
    }
    QString selected() const
    {
        QStringList names;
        for (const VKLFileEntryPtr& entry : view->selectedItems())
            names.append(entry->name);
        names.sort();
        return names.join(',');
    }

    VKLFileEntryPtr clicks;
    VKLSpaceListOutlineView* outline = nullptr;
};

TEST_F(VKLSpaceListClickTest, AClickInAMultipleSelectionSelectsThatRowAsTheNewAnchor)
{
    click("file-02");
    QTest::keyClick(outline, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(outline, Qt::Key_Down, Qt::ShiftModifier);
    click("file-08", Qt::ControlModifier);
    ASSERT_EQ(selected(), "file-02,file-03,file-04,file-08");
    click("file-04");
    EXPECT_EQ(selected(), "file-04");
    // No name editor opens on a row that was one of several: none waits to open, and the
    // click's own turn of the event loop opened none.
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_FALSE(outline->renameWaiting());
    EXPECT_FALSE(outline->editingRow().isValid());
    click("file-06", Qt::ShiftModifier);
    EXPECT_EQ(selected(), "file-04,file-05,file-06");
}

// Keys typed at a typist's pace, 150 ms apart by their time stamps, while the window was busy
// for longer than the keyboard interval between two of them: every key joins the search.
TEST_F(VKLSpaceListClickTest, TypeToSelectKeepsKeysThatWaitedWhileTheWindowWasBusy)
{
    for (int i = 0; i < 500; ++i)
        writeFile(path(QString("many/item-%1").arg(i)), "");
    clicks = VKLFileEntry::make(path("many"), nullptr, true, false, true);
    clicks->sortChildren(Id::name, true, false);
    view->setRoot(clicks, false);
    ASSERT_EQ(view->model()->rowCount(), 500);
    click("item-0");
    ASSERT_EQ(selected(), "item-0");
    const QString typed = "item-499";
    ulong stamp = 100000;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (i == 6) { // after "item-4"
            // The clock running past the interval is the case itself, not a guess at how
            // long some work takes: the window stays busy until it has.
            QElapsedTimer busy;
            busy.start();
            const int interval = QApplication::keyboardInputInterval() + 300;
            ASSERT_TRUE(QTest::qWaitFor([&] { return busy.elapsed() > interval; }));
        }
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed.mid(i, 1));
        key.setTimestamp(stamp += 150);
        QApplication::sendEvent(outline, &key);
    }
    EXPECT_EQ(selected(), "item-499");
    // A pause of more than the interval by the stamps starts a new search.
    for (const QString& letter : {"i", "t", "e", "m", "-", "7"}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        key.setTimestamp(stamp += letter == "i" ? 2000 : 150);
        QApplication::sendEvent(outline, &key);
    }
    EXPECT_EQ(selected(), "item-7");
}

// The row found by typing is the anchor: Shift-Down extends from it, also when the search
// started after a click elsewhere, and when the row was one a program's selection made.
TEST_F(VKLSpaceListClickTest, ShiftArrowsExtendFromTheRowTypeToSelectFound)
{
    click("file-02");
    QTest::keyClicks(outline, "file-07");
    ASSERT_EQ(selected(), "file-07");
    QTest::keyClick(outline, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "file-07,file-08");

    view->setSelectedItems({clicks->childNamed("file-04")});
    QTest::keyClick(outline, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "file-03,file-04");
}

// A click on the selected name renames only after the wait, and only if nothing happened
// meanwhile: a key (here Space, the pane's) or a double click cancels it and does its own job.
TEST_F(VKLSpaceListClickTest, AClickOnTheSelectedNameRenamesOnlyIfNothingFollows)
{
    pane.takenKeys = {49}; // Space
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    click("file-03");
    click("file-03");
    EXPECT_TRUE(outline->renameWaiting());
    EXPECT_FALSE(outline->editingRow().isValid());
    QTest::keyClick(outline, Qt::Key_Space);
    EXPECT_FALSE(outline->renameWaiting());

    click("file-03");
    ASSERT_TRUE(outline->renameWaiting());
    const QModelIndex row = view->model()->indexOf(*clicks->childNamed("file-03"));
    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(row).center());
    EXPECT_FALSE(outline->renameWaiting());
    EXPECT_EQ(pane.opened, std::vector{clicks->childNamed("file-03")});

    click("file-03");
    EXPECT_TRUE(QTest::qWaitFor([&] { return outline->editingRow().isValid(); }, 5000));
    EXPECT_EQ(outline->editingRow().row(), row.row());
}

// Up and Down in the name field neither end the rename nor move the selection; Return ends it
// with everything typed.
TEST_F(VKLSpaceListClickTest, ArrowsInTheNameFieldKeepTheRenameGoing)
{
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    click("file-05");
    click("file-05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return outline->editingRow().isValid(); }, 5000));
    auto* editor = outline->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
    QTest::keyClicks(editor, "new");
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Down})
        QTest::keyClick(editor, key);
    EXPECT_TRUE(view->editingFilename());
    EXPECT_EQ(selected(), "file-05");
    QTest::keyClicks(editor, "er");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("clicks/newer")); }, 2000));
}

TEST_F(VKLSpaceListViewTest, ALookAtTheListUnderARealWindow)
{
    writeFile(path("root/A file with a rather long name that will not fit its column.txt"), "x");
    ASSERT_TRUE(tarnix::test::setTagAttribute(path("root/a.txt"), "Red,Blue"));
    VKLFileEntryPtr fresh = VKLFileEntry::make(path("root"), nullptr, true, false, true);
    fresh->sortChildren(Id::name, true, false);
    view->setRoot(fresh, true);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->setExpandedPaths(QStringList{path("root/d")});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return view->model()->rowCount(view->model()->indexOf(*fresh->childNamed("d"))) == 1;
        },
        5000));
    view->setSelectedItems({fresh->childNamed("b.txt")});
    tarnix::test::saveScreenshot(tarnix::test::screenArea(*view), "list-view");
}

} // namespace
