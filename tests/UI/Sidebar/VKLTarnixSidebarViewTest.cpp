/*
 * Runs the sidebar on the shared settings, tag manager and data centre, with a recording object as
 * its window. The fixture fills those shared stores first, then makes the sidebar, lets a model
 * tester watch it and calls setup(), so the groups are built from known values. Tests find rows
 * through the sidebar's places, act by calls, signals, clicks or drops, and check the model, the
 * recorded paths, the alerts or grabbed pixels. Where a test puts the sidebar into a window of its
 * own, it must settle who deletes it.
 */
#include "UI/Sidebar/VKLTarnixSidebarView.h"

#include "Core/VKLAppearance.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSettingsChanges.h"
#include "Core/VKLSidebarListChanges.h"
#include "Core/VKLVolume.h"
#include "Model/VKLEntryPointManager.h"
#include "Services/VKLFileTagManager.h"
#include "Sidebar/VKLSidebarModel.h"
#include "Sidebar/VKLSidebarPlaces.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "Support/TestIconTheme.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Sidebar/VKLEditBookmarkViewController.h"
#include "UI/Sidebar/VKLTarnixSidebarItemDelegate.h"
#include "UI/Sidebar/VKLTarnixSidebarListView.h"
#include "UI/Sidebar/VKLTarnixSidebarViewDelegate.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>

namespace {

using Type = VKLTarnixSidebarEntryType;

// Stands in for the window that hosts the sidebar. It notes the paths it is asked to open and
// holds a start path that the sidebar can read and clear; it does not tell the sidebar when that
// path changes, so a test sets both sides.
class RecordingWindow : public VKLTarnixSidebarViewDelegate {
public:
    void sidebarOpenPath(const QString& path) override { opened << path; }
    std::optional<QString> sidebarStartPath() const override { return startPath; }
    void sidebarClearStartPath() override { startPath.reset(); }

    QStringList opened;
    std::optional<QString> startPath;
};

class VKLTarnixSidebarViewTest : public tarnix::test::TarnixTest {
protected:
    static VKLVolume volume(const QString& root, bool internal)
    {
        // The name and the id come from the last part of the path: a root ending in /Stick gives
        // uuid-Stick and Stick. The path "/" has nothing after its slash, so the internal volume
        // gets a fixed name.
        return VKLVolume(QStringLiteral("uuid-") + root.section(u'/', -1),
                         internal ? QStringLiteral("System") : root.section(u'/', -1), root, 0, 0,
                         false, true, true, false, true, false, false, internal, true, false,
                         internal, !internal, false);
    }

    void SetUp() override
    {
        TarnixTest::SetUp();
        makeDir(home() + "/Projects");
        makeDir(home() + "/Downloads");
        VKLFileTagManager::shared().start();
        // The settings and volumes have to be in place before setup() below, which builds the
        // groups from them.
        VKLConf::cachedFavoriteUrls().set(
            {VKLConf::folderUrlString(home() + "/Projects"), QStringLiteral("tag:Red")});
        VKLConf::pinHomeUrls().set(
            {VKLConf::folderUrlString(home()), VKLConf::folderUrlString(home() + "/Downloads")});
        VKLConf::pinIcloudUrls().set({});
        VKLConf::pinTags().set({QStringLiteral("tag:Blue")});
        const QString stick = QStringLiteral("/media/") + VKLEntryPointManager::loginName() +
                              QStringLiteral("/Stick");
        VKLDataCenter::shared().setFileVolumes({volume("/", true), volume(stick, false)});
        sidebar = std::make_unique<VKLTarnixSidebarView>();
        // Attached before setup(), so the tester also checks the changes made while the model is
        // filled. In Fatal mode a broken model rule ends the program at once.
        tester = std::make_unique<QAbstractItemModelTester>(
            &sidebar->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        sidebar->setup();
        sidebar->setDelegate(&window);
    }

    void TearDown() override
    {
        // The tester watches the model inside the sidebar, so it goes first. The sidebar goes
        // before the base class tears down the surroundings it was built in.
        tester.reset();
        sidebar.reset();
        TarnixTest::TearDown();
    }

    // The index counts within the group, not the whole list. The row is looked up anew on each
    // call; after a rebuild, call this again and do not reuse an index taken earlier.
    QModelIndex rowOf(Type type, int index = 0) const
    {
        const VKLSidebarModel& model = sidebar->model();
        return model.indexOf(sidebar->places().group(type).entries.at(size_t(index)));
    }

    // Declared before the sidebar, so the delegate outlives the sidebar that points to it.
    RecordingWindow window;
    std::unique_ptr<VKLTarnixSidebarView> sidebar;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(VKLTarnixSidebarViewTest, ShowsTheGroupsExpanded)
{
    const VKLSidebarModel& model = sidebar->model();
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex group = model.index(row, 0);
        titles << group.data().toString() + ':' + QString::number(model.rowCount(group));
        EXPECT_TRUE(sidebar->outlineView()->isExpanded(group));
    }
    // Two bookmarks, two home folders and one tag come straight from SetUp(). The locations are
    // three because the Trash row follows the two volumes.
    EXPECT_EQ(titles, QStringList({"Bookmarks:2", "Home:2", "Locations:3", "Tags:1"}));
    // The stick was given second but is listed first, and it can be ejected; the internal volume
    // comes after it.
    EXPECT_TRUE(rowOf(Type::location).data(VKLSidebarModel::IsEjectableRole).toBool());
    EXPECT_FALSE(rowOf(Type::location, 1).data(VKLSidebarModel::IsEjectableRole).toBool());
    EXPECT_EQ(rowOf(Type::home).data(Qt::ToolTipRole).toString(), home());
}

// The count is checked right after each signal, so the rebuild has to happen within the emit. A
// group without entries disappears, which takes four groups to three, and hiding the locations
// leaves two.
TEST_F(VKLTarnixSidebarViewTest, SettingsNotificationsRebuild)
{
    VKLConf::pinTags().set({});
    Q_EMIT VKLSidebarListChanges::shared().pinTagsChanged();
    EXPECT_EQ(sidebar->model().rowCount(), 3);
    VKLConf::sidebarShowLocations().set(false);
    Q_EMIT VKLSettingsChanges::shared().sidebarShowLocationsChanged();
    EXPECT_EQ(sidebar->model().rowCount(), 2);
}

TEST_F(VKLTarnixSidebarViewTest, AClickMarksTheEntryAndOpensItInTheActivePane)
{
    // The path lies inside Projects and is no row itself, so the mark falls on the folder that
    // contains it.
    sidebar->highlightEntry(home() + "/Projects/x");
    EXPECT_TRUE(rowOf(Type::bookmark).data(VKLSidebarModel::IsCurrentRole).toBool());
    sidebar->selectEntry(rowOf(Type::home, 1));
    EXPECT_EQ(window.opened, QStringList({home() + "/Downloads"}));
    EXPECT_TRUE(rowOf(Type::home, 1).data(VKLSidebarModel::IsCurrentRole).toBool());
    sidebar->selectEntry(sidebar->model().index(0, 0)); // a group title
    EXPECT_EQ(window.opened.size(), 1);
}

TEST_F(VKLTarnixSidebarViewTest, TheMenuRowKeepsItsRingWhileTheNameEditorIsOpen)
{
    sidebar->resize(220, 400);
    sidebar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    // Asking for the menu also records its row, which is what menuRow() returns from here on.
    const VKLMenuDescription menu = sidebar->menuDescription(rowOf(Type::bookmark));
    EXPECT_EQ(sidebar->menuRow(), rowOf(Type::bookmark));
    // The action runs before the menu reports that it closed. By then the pop-over is open, so
    // menuDidClose() keeps the row, and the pop-over's closing clears it later.
    menu.item("Edit Display Name")->triggered();
    sidebar->menuDidClose();
    ASSERT_TRUE(sidebar->popover());
    EXPECT_TRUE(sidebar->menuRow().isValid());

    auto* editor = qobject_cast<VKLEditBookmarkViewController*>(sidebar->popover()->content());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->nameTextField()->text(), "Projects");
    editor->nameTextField()->setText("Everything");
    editor->saveDisplayName();
    // The pop-over does not have to be gone when saveDisplayName() returns, so the test waits for
    // it, and below also for the new name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sidebar->popover(); }));
    EXPECT_FALSE(sidebar->menuRow().isValid());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return rowOf(Type::bookmark).data().toString() == "Everything"; }));

    // With no pop-over open, closing the menu clears the row at once.
    sidebar->menuDescription(rowOf(Type::home));
    sidebar->menuDidClose();
    EXPECT_FALSE(sidebar->menuRow().isValid());
}

// The start path is held in two places, the sidebar's row and the window's value. Cancelling has
// to clear the window's value through the delegate and also empty the group in the sidebar.
TEST_F(VKLTarnixSidebarViewTest, CancelStartPathThroughTheWindow)
{
    sidebar->setStartPath(home() + "/Projects");
    window.startPath = home() + "/Projects";
    const QModelIndex start = rowOf(Type::startpath);
    sidebar->menuDescription(start).item("Cancel Start Path")->triggered();
    EXPECT_FALSE(window.startPath);
    EXPECT_TRUE(sidebar->places().group(Type::startpath).entries.empty());
}

// The current row stands out from its neighbours in both looks: darker in the light one,
// lighter in the dark one (the list itself is transparent over the window's colour).
TEST_F(VKLTarnixSidebarViewTest, TheCurrentRowStandsOutInBothLooks)
{
    const QPalette before = QApplication::palette();
    // Works as a scope guard: the deleter frees nothing but sets the old palette again, also when
    // a failed ASSERT leaves the test early.
    const std::unique_ptr<const QPalette, void (*)(const QPalette*)> restore(
        &before, [](const QPalette* look) { QApplication::setPalette(*look); });
    for (const bool dark : {false, true}) {
        // The look is the program's palette, as the appearance setting applies it.
        QApplication::setPalette(dark ? VKLAppearance::darkPalette()
                                      : VKLAppearance::lightPalette());
        // A sidebar made under the look, as at the program's start.
        tester.reset();
        sidebar = std::make_unique<VKLTarnixSidebarView>();
        sidebar->setup();
        // This is still the fixture's recording window; the local widget of the same name hides it
        // from the next line on.
        sidebar->setDelegate(&window);
        QWidget window;
        window.setAutoFillBackground(true);
        window.resize(220, 400);
        VKLTarnixSidebarView* view = sidebar.get();
        view->setParent(&window);
        // The fixture owns the sidebar: it leaves the window before the window goes.
        const std::unique_ptr<QWidget, void (*)(QWidget*)> giveBack(
            view, [](QWidget* widget) { widget->setParent(nullptr); });
        view->setGeometry(0, 0, 220, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QWidget* rows = view->outlineView()->viewport();
        const QRect downloads = view->outlineView()->visualRect(rowOf(Type::home, 1));
        QTest::mouseClick(rows, Qt::LeftButton, {}, downloads.center());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return rowOf(Type::home, 1).data(VKLSidebarModel::IsCurrentRole).toBool(); }));
        // Paints the rows now, so that the grab shows the mark that the click has just set.
        rows->repaint();
        const QImage image = window.grab().toImage();
        // Row rectangles are in the viewport's coordinates while the image covers the whole
        // window, so each sample point is shifted by this offset.
        const QPoint origin = rows->mapTo(&window, QPoint());
        const QRect other = view->outlineView()->visualRect(rowOf(Type::home));
        // Right of the names, where only the row's own background shows.
        const auto lightness = [&](const QRect& row) {
            return image.pixelColor(origin + QPoint(row.right() - 4, row.center().y())).lightness();
        };
        // Negative when the current row is the darker one. With lightness 225 against a
        // neighbour's 240 the difference is -15, which passes in the light look and fails in the
        // dark one.
        const int difference = lightness(downloads) - lightness(other);
        if (dark)
            EXPECT_GE(difference, 8) << "dark look";
        else
            EXPECT_LE(difference, -8) << "light look";
    }
}

// A look chosen while the program runs reaches the shown sidebar at once: its names and its
// symbolic icons (which the theme draws dark) are drawn in the new look's text colour.
TEST_F(VKLTarnixSidebarViewTest, AChangeOfLookRedrawsTheRowsInItsColours)
{
    // The theme's glyph is dark, so a light icon in the dark look can only come from recolouring,
    // not from the image itself.
    const tarnix::test::TestIconTheme theme(path("icons"), "places", {"folder-download-symbolic"},
                                            tarnix::test::TestIconTheme::darkGlyph());
    ASSERT_TRUE(theme.isReady());
    QApplication::setPalette(VKLAppearance::lightPalette());
    // A sidebar made under the look, as at the program's start.
    tester.reset();
    sidebar = std::make_unique<VKLTarnixSidebarView>();
    sidebar->setup();
    QWidget shown;
    shown.setAutoFillBackground(true);
    shown.resize(220, 400);
    VKLTarnixSidebarView* view = sidebar.get();
    view->setParent(&shown);
    // Takes the sidebar out of the window before the window is destroyed. Otherwise the window
    // would delete it as its child and the fixture's pointer would delete it a second time.
    const std::unique_ptr<QWidget, void (*)(QWidget*)> giveBack(
        view, [](QWidget* widget) { widget->setParent(nullptr); });
    view->setGeometry(0, 0, 220, 400);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    // The darkest and lightest pixels of the Downloads row's icon or name, as drawn on screen.
    const auto extremes = [&](bool icon) {
        QWidget* rows = view->outlineView()->viewport();
        const QImage image = shown.grab().toImage();
        const QRect row = view->outlineView()->visualRect(rowOf(Type::home, 1));
        const QPoint origin = rows->mapTo(&shown, QPoint());
        // The icon is searched in the first 31 columns of the row and the name from column 32 to
        // 100, so neither result can come from the other's pixels.
        const int left = icon ? row.left() : row.left() + 32;
        const int right = icon ? row.left() + 30 : row.left() + 100;
        // Both start at the opposite end of the range, so the first pixel replaces them.
        int least = 255;
        int most = 0;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = left; x <= right; ++x) {
                const int lightness = image.pixelColor(origin + QPoint(x, y)).lightness();
                least = std::min(least, lightness);
                most = std::max(most, lightness);
            }
        }
        return std::pair(least, most);
    };
    // The third pass goes back to light, so the change is checked in both directions on one and
    // the same sidebar.
    for (const bool dark : {false, true, false}) {
        QApplication::setPalette(dark ? VKLAppearance::darkPalette()
                                      : VKLAppearance::lightPalette());
        // Lets the sidebar handle the events that follow the palette change before its pixels are
        // read.
        QApplication::processEvents();
        for (const bool icon : {false, true}) {
            if (dark)
                EXPECT_GT(extremes(icon).second, 180) << "dark look, icon " << icon;
            else
                EXPECT_LT(extremes(icon).first, 90) << "light look, icon " << icon;
        }
    }
}

// The Trash row, last among the locations: a click opens "trash:" in the active pane, and its
// image turns full when another program trashes something and empty again when the Trash is
// emptied, while the sidebar shows.
TEST_F(VKLTarnixSidebarViewTest, TheTrashRowOpensTheTrashAndFollowsItsFullness)
{
    sidebar->resize(220, 400);
    sidebar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    // Fetches the entry again on each call, so the waits below see the current icon name and not
    // one from before an update.
    const auto trashRow = [&] { return sidebar->places().group(Type::location).entries.back(); };
    ASSERT_EQ(trashRow()->url, "trash:");
    EXPECT_EQ(trashRow()->name, "Trash");
    QWidget* rows = sidebar->outlineView()->viewport();
    const QRect row = sidebar->outlineView()->visualRect(sidebar->model().indexOf(trashRow()));
    ASSERT_TRUE(rows->rect().contains(row.center()));
    QTest::mouseClick(rows, Qt::LeftButton, {}, row.center());
    // The row opens once the click's handling is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.opened == QStringList({"trash:"}); }))
        << window.opened.join('|').toStdString();

    // The image must show an empty Trash first; otherwise the full one seen later would prove no
    // change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return trashRow()->iconName == "SidebarTrash"; }));
    writeFile(home() + "/junk.txt", "x");
    QProcess gio;
    // A separate process does the trashing, so the sidebar gets no word of it from within the
    // program and has to notice the change itself.
    gio.start("gio", {"trash", home() + "/junk.txt"});
    ASSERT_TRUE(gio.waitForFinished(20000));
    ASSERT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return trashRow()->iconName == "SidebarTrashFull"; }, 10000));
    // The user's Trash keeps the items in files and their records in info. Both folders are
    // removed whole, so the row must also turn empty when the folders themselves are gone.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    ASSERT_TRUE(QDir(trash + "/files").removeRecursively());
    ASSERT_TRUE(QDir(trash + "/info").removeRecursively());
    EXPECT_TRUE(QTest::qWaitFor([&] { return trashRow()->iconName == "SidebarTrash"; }, 10000));
}

// What an archive manager drags out of an archive exists nowhere yet: dropped on a folder's row
// it is saved there by its source, or the user is told why it could not be (here: no X11
// session, or no source to save it); never taken without a file and without a word. A drag
// that carries nothing to put in a folder is refused on the row.
TEST_F(VKLTarnixSidebarViewTest, AnItemItsSourceSavesDroppedOnAFolderRowIsSavedOrSaysWhyNot)
{
    // Records the alerts, so the test can count them and read their text without a dialog waiting
    // for an answer.
    auto& alerts = tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
    sidebar->resize(220, 400);
    sidebar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    QWidget* rows = sidebar->outlineView()->viewport();
    const QPoint onDownloads = sidebar->outlineView()->visualRect(rowOf(Type::home, 1)).center();
    ASSERT_TRUE(rows->rect().contains(onDownloads));
    const Qt::DropActions offered = Qt::CopyAction;
    // Arrives and moves over the row; the drop follows when the move was taken. Whether the
    // move and the drop were accepted.
    const auto dragOnto = [&](const QMimeData& data) {
        QDragEnterEvent enter(onDownloads, offered, &data, Qt::LeftButton, {});
        QApplication::sendEvent(rows, &enter);
        QDragMoveEvent move(onDownloads, offered, &data, Qt::LeftButton, {});
        QApplication::sendEvent(rows, &move);
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(rows, &leave);
            return std::pair(false, false);
        }
        QDropEvent drop(onDownloads, offered, &data, Qt::LeftButton, {});
        // The drop carries the action that the row settled on during the move.
        drop.setDropAction(move.dropAction());
        QApplication::sendEvent(rows, &drop);
        return std::pair(true, drop.isAccepted());
    };
    const auto downloads = [&] {
        return QDir(home() + "/Downloads").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };

    QMimeData saved;
    // This is the type of the X direct save protocol, in which the target names a place and the
    // source writes the file there. The data holds just a name, with no URL or contents that could
    // be copied instead.
    saved.setData("XdndDirectSave0", "from archive.txt");
    // The move is taken, since the type alone makes the row a possible target. The failure shows
    // at the drop, which must give one alert, stay unaccepted and leave Downloads empty.
    const auto [moveTaken, dropTaken] = dragOnto(saved);
    EXPECT_TRUE(moveTaken) << "the folder's row does not take the item";
    ASSERT_EQ(alerts.messages.size(), 1u) << "no file and no word";
    EXPECT_FALSE(alerts.messages.front().text.isEmpty());
    EXPECT_FALSE(dropTaken) << "nothing was saved, yet the drop was taken";
    EXPECT_EQ(downloads(), QStringList());

    QMimeData words;
    words.setText("a few words");
    // Plain text is refused while still moving, so there is no drop to explain and the count of
    // alerts stays at one.
    EXPECT_EQ(dragOnto(words), std::pair(false, false));
    EXPECT_EQ(alerts.messages.size(), 1u);
}

// A look under a real X server: TARNIX_TEST_SCREENSHOTS=folder, run with the disabled tests.
TEST_F(VKLTarnixSidebarViewTest, DISABLED_ALookAtTheSidebarInAWindow)
{
    QSplitter window;
    // The splitter becomes the parent and deletes the sidebar, so the fixture must give up its
    // pointer. From here the sidebar is reached through the splitter.
    window.addWidget(sidebar.release());
    auto* view = static_cast<VKLTarnixSidebarView*>(window.widget(0));
    auto* panes = new QWidget;
    panes->setAutoFillBackground(true);
    panes->setPalette(QPalette(Qt::white));
    window.addWidget(panes);
    window.setSizes({200, 300});
    window.resize(500, 460);
    view->setStartPath(home() + "/Projects");
    view->highlightEntry(home() + "/Downloads/a");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Called for its side effect: it makes the first bookmark the menu row, so the picture shows
    // its ring.
    view->menuDescription(view->model().indexOf(view->places().group(Type::bookmark).entries[0]));
    view->outlineView()->viewport()->update();
    tarnix::test::saveScreenshot(tarnix::test::screenArea(window), "sidebar");
    // The splitter takes the sidebar with it at the end of this body, before TearDown() runs, so
    // the tester has to let go of the model here.
    tester.reset();
}

} // namespace
