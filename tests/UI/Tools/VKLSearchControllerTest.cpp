#include "UI/Tools/VKLSearchController.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLTarnixData.h"
#include "SpaceView/SpaceViewFakes.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/Eventually.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/RecordingSystemDesktop.h"
#include "Support/RecordingWorkspaceOpener.h"
#include "Support/TarnixTest.h"
#include "Support/TestIconTheme.h"
#include "Tools/VKLSearchQuery.h"
#include "UI/Basic/Screenshot.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/Tools/VKLSearchTableView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

namespace tarnix::test {
namespace {

class VKLSearchControllerTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_opener = &installFake<RecordingWorkspaceOpener>();
        auto clipboard = std::make_unique<FakeClipboard>();
        m_clipboard = clipboard.get();
        platform::Clipboard::setGeneral(std::move(clipboard));
        makeDir(VKLDataCenter::shared().spacePath());
        VKLTarnixData data;
        data.frame = QRectF(0, 0, 800, 600);
        ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(data, "Work"));
        m_window = static_cast<RecordingWorkspaceWindow*>(
            m_opener->openWorkspaceWindow("Work", true, false));
        m_window->rootPaths = {path("s")};
        writeFile(path("s/Annual Report.pdf"));
        writeFile(path("s/Sub/report notes.txt"));
        makeDir(path("s/Reports"));
    }

    // Shows the window for "Work", searching that workspace's folders for the text.
    VKLSearchController& searchWork(const QString& text)
    {
        VKLSearchController::show("Work");
        VKLSearchController& controller = *VKLSearchController::shared();
        controller.scopeButton()->setCurrentIndex(controller.scopeButton()->findText("Work"));
        controller.inputTextField()->setText(text);
        controller.startSearch();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.query()->isGathering(); }, 10000));
        return controller;
    }

    RecordingWorkspaceOpener* m_opener = nullptr;
    RecordingWorkspaceWindow* m_window = nullptr;
    FakeClipboard* m_clipboard = nullptr;
};

} // namespace

TEST_F(VKLSearchControllerTest, FindsShowsAndOpensInTheWorkspaceWindow)
{
    VKLSearchController& controller = searchWork("report");
    ASSERT_EQ(controller.query()->model()->rowCount(), 3);
    saveScreenshot(screenArea(*controller.window(), 8), "search-window-rows");

    // Down in the field selects the first row in the list.
    QTest::keyClick(controller.inputTextField(), Qt::Key_Down);
    EXPECT_EQ(controller.selectedPaths().size(), 1);

    controller.tableView()->selectAll();
    controller.copySelection(true);
    EXPECT_EQ(m_clipboard->fileUrls().size(), 3);
    EXPECT_EQ(m_clipboard->string("application/x-tarnix-action"), "cut");

    controller.openSelectionInWorkspace();
    ASSERT_EQ(m_window->openedPanes.size(), 1u);
    EXPECT_EQ(m_window->adjustLayoutFlags, std::vector<bool>{false});
    EXPECT_FALSE(controller.window()->isVisible());
}

TEST_F(VKLSearchControllerTest, FoldersOpenInPanesAndTheWorkspaceScopeFollowsTheWindow)
{
    VKLSearchController& controller = searchWork("reports");
    ASSERT_EQ(controller.query()->model()->rowCount(), 1);
    controller.openResult({path("s/Reports")});
    ASSERT_EQ(m_window->openedPanes.size(), 1u);
    EXPECT_EQ(m_window->openedPanes.front().front().folder, path("s/Reports"));
    EXPECT_EQ(m_window->adjustLayoutFlags, std::vector<bool>{true});

    // Shown again: the workspace scope stays on the asking window's workspace.
    VKLSearchController::show("Work");
    EXPECT_EQ(controller.scopeButton()->currentText(), "Work");
    controller.closeWindow();
}

TEST_F(VKLSearchControllerTest, TheResultsMenuReusesTheContentViewsPieces)
{
    auto& catalog = installFake<FakeCatalog>();
    catalog.openers = {catalogApp("Viewer", "viewer.desktop"), catalogApp("Acrobat", "ac.desktop")};
    catalog.defaults = {{"application/pdf", "viewer.desktop"}};
    catalog.all = catalog.openers;
    catalog.servicesByApp = {
        {"viewer.desktop",
         {{"viewer.desktop/a", "Annotate", "v"}, {"viewer.desktop/b", "Bind", "v"}}},
        {"ac.desktop", {{"ac.desktop/c", "Crop", "a"}, {"ac.desktop/d", "Date", "a"}}}};
    auto& runner = installFake<RecordingProcessRunner>();
    VKLSearchController& controller = searchWork("annual");
    ASSERT_EQ(controller.query()->model()->rowCount(), 1);
    controller.tableView()->selectAll();

    const auto menu = controller.resultsMenu();
    ASSERT_TRUE(menu);
    const QStringList titles = menuTitles(*menu);
    for (const char* title : {"Open With>", "Properties", "Preview", "Share>", "Services>"})
        EXPECT_TRUE(titles.contains(title)) << title << qPrintable(titles.join('|'));
    // Four Services go into a submenu after two separators in a row.
    EXPECT_EQ(titles.mid(titles.size() - 3), (QStringList{"-", "-", "Services>"}));
    const VKLMenuDescription& openWith = *menu->item("Open With")->submenu;
    EXPECT_EQ(menuTitles(openWith),
              (QStringList{"Viewer  (default)", "-", "Acrobat", "-", "Other..."}));

    // Preview leaves the window open, with the keyboard gone to the panel, and previews the
    // selection.
    menu->item("Preview")->triggered();
    auto& panel = VKLQuickLookPanelWindow::shared();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.shownPath(), path("s/Annual Report.pdf"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel.windowHandle(); }));
    EXPECT_TRUE(controller.window()->isVisible());
    panel.close();

    // An application opens the selected results, then the window closes.
    openWith.item("Acrobat")->triggered();
    ASSERT_EQ(runner.detached.size(), 1u);
    EXPECT_EQ(runner.detached[0].program, "/apps/ac.desktop");
    EXPECT_EQ(runner.detached[0].arguments, QStringList{path("s/Annual Report.pdf")});
    EXPECT_FALSE(controller.window()->isVisible());

    // Properties asks the desktop for the selected results' properties.
    auto& desktop = installFake<RecordingSystemDesktop>();
    menu->item("Properties")->triggered();
    ASSERT_EQ(desktop.propertiesShown.size(), 1u);
    EXPECT_EQ(desktop.propertiesShown[0],
              QList<QUrl>{QUrl::fromLocalFile(path("s/Annual Report.pdf"))});
}

// The rows show what a pane's list shows of the same files at the same size: a picture named
// without an extension its pixels, a script its type's icon, both found by their first bytes.
TEST_F(VKLSearchControllerTest, RowsShowTheIconsAndThumbnailsOfAPanesList)
{
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(QColor(0x20, 0xa0, 0x40));
    const TestIconTheme theme(path("theme"), "mimetypes",
                              {"application-x-shellscript", "text-x-script"}, glyph);
    ASSERT_TRUE(theme.isReady());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path("s/picture"), "PNG"));
    writeFile(path("s/Sub/run"), "#!/bin/sh\necho hi\n");
    const auto root = VKLFileEntry::make(path("s"), nullptr, true, false, true);
    const auto sub = VKLFileEntry::make(path("s/Sub"), nullptr, true, false, true);
    RecordingPane pane;
    // The image a list of the larger size shows for the name once `ready` says it is complete.
    const auto paneImage = [&](const VKLFileEntryPtr& folder, const QString& name,
                               const std::function<bool(const QImage&)>& ready) {
        VKLSpaceListView list;
        list.setupOutline(&pane);
        list.setLod(1);
        list.resize(500, 300);
        list.setRoot(folder, false);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        const auto& model = static_cast<const VKLSpaceListModel&>(
            *list.findChild<VKLSpaceListOutlineView*>()->model());
        const QModelIndex row = model.indexOf(*folder->childNamed(name));
        QImage image;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            image = row.data(Qt::DecorationRole).value<QImage>();
            return !image.isNull() && ready(image);
        })) << name.toStdString();
        return image;
    };
    // The picture's thumbnail follows its icon; the script keeps its icon.
    const QImage shownPicture = paneImage(root, "picture", [](const QImage& image) {
        return image.pixelColor(image.width() / 2, image.height() / 2) == QColor(Qt::red);
    });
    const QImage shownScript = paneImage(sub, "run", [](const QImage&) { return true; });

    VKLSearchController::show("Work");
    VKLSearchController& controller = *VKLSearchController::shared();
    controller.scopeButton()->setCurrentIndex(controller.scopeButton()->findText("Work"));
    auto* results = controller.query()->model();
    const auto rowImage = [&] {
        return results->index(0).data(Qt::DecorationRole).value<QImage>();
    };
    for (const auto& [text, shown] :
         {std::pair{QString("picture"), shownPicture}, std::pair{QString("run"), shownScript}}) {
        controller.inputTextField()->clear();
        QTest::keyClicks(controller.inputTextField(), text);
        EXPECT_EVENTUALLY_EQ(results->rowCount(), 1);
        EXPECT_EVENTUALLY_EQ(rowImage(), shown);
    }
}

} // namespace tarnix::test

namespace tarnix::test {

// The window counts what it found, and Escape closes it from the field, the scope's list and
// the results alike.
TEST_F(VKLSearchControllerTest, CountsTheResultsAndEscapeClosesFromEveryControl)
{
    VKLSearchController& controller = searchWork("report");
    ASSERT_EQ(controller.query()->model()->rowCount(), 3);
    EXPECT_EQ(controller.countLabel()->text(), "3 results");
    EXPECT_TRUE(controller.countLabel()->isVisible());
    for (QWidget* control : std::initializer_list<QWidget*>{
             controller.inputTextField(), controller.scopeButton(), controller.tableView()}) {
        VKLSearchController::show("Work");
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller.window()->isVisible(); }));
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.window()->isVisible(); }))
            << control->metaObject()->className();
    }
}

// A window manager may hand the keyboard to the window clicked to open the search only after the
// click opened it: the search window stays for that, and closes once, having had the keyboard,
// it loses it to that window.
TEST_F(VKLSearchControllerTest, TheOpeningWindowsLateActivationLeavesItOpen)
{
    QWidget opener;
    opener.setWindowTitle("Work");
    opener.setGeometry(100, 100, 600, 400);
    opener.show();
    opener.activateWindow();
    VKLSearchController::show("Work");
    VKLSearchController& controller = *VKLSearchController::shared();
    QWindow* search = controller.window()->windowHandle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == search; }));
    EXPECT_TRUE(controller.window()->isVisible()) << "closed by the activation it came before";

    opener.activateWindow();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == opener.windowHandle(); }));
    EXPECT_FALSE(controller.window()->isVisible());
}

// Global is the user's files: the home and the volumes mounted for users, never the system's
// folders nor other users' homes; a volume inside a root taken is not walked twice.
TEST(VKLSearchQueryScopesTest, GlobalMeansTheUsersFiles)
{
    EXPECT_EQ(VKLSearchQuery::userScopes(
                  "/home/ann", {"/", "/boot/efi", "/home", "/home/ann/mounted", "/usr",
                                "/run/media/ann/Disk", "/media/ann/USB/inner", "/media/ann/USB",
                                "/mnt/backup", "/srv/data", "/home/bob"}),
              (QStringList{"/home/ann", "/mnt/backup", "/media/ann/USB", "/run/media/ann/Disk"}));
}

} // namespace tarnix::test
