#include "UI/SpaceView/VKLSpaceSquareView.h"

#include "Core/VKLAppearance.h"
#include "Core/VKLConf.h"
#include "Core/VKLTarnixData.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Services/VKLFileThumbLoader.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/EventDrain.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingOpenPanel.h"
#include "Support/TarnixTest.h"
#include "Support/TestIconTheme.h"
#include "Support/Unprivileged.h"
#include "UI/Basic/Screenshot.h"
#include "UI/PathView/VKLPathCompletionList.h"
#include "UI/PathView/VKLPathSegmentButton.h"
#include "UI/PathView/VKLPathSegmentsContentView.h"
#include "UI/PathView/VKLPathSegmentsView.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/SpaceView/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceMessageView.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

namespace Key = platform::KeyCode;
namespace Flag = platform::ModifierFlag;
using Type = VKLSpaceViewType;

// The workspace window as far as a pane asks it anything; takes no key and no action.
class RecordingWindow : public VKLSpaceSquareViewDelegate {
public:
    void activate(VKLSpaceSquareView*, bool focus) override { activations << focus; }
    void syncSelectionItems(VKLSpaceSquareView*) override { ++selectionSyncs; }
    void syncToolbar(VKLSpaceSquareView*) override { ++toolbarSyncs; }
    bool perform(VKLActionType action, const std::vector<VKLFileEntryPtr>*) override
    {
        return action == takenAction;
    }
    bool handleKeyDown(const platform::KeyEvent&) override { return false; }
    bool handleSaveOrExitFullScreenKey(const platform::KeyEvent&) override { return false; }
    void focusPane(VKLSpaceSquareView*, VKLSpaceSquareViewMoveDirection direction,
                   bool swap) override
    {
        focused << QString("%1%2").arg(int(direction)).arg(swap ? "swap" : "");
    }
    void setSidebarStartPath(const std::optional<QString>& path) override
    {
        sidebarStartPaths.push_back(path);
    }
    int layoutId() const override { return 1; }
    void movePane(VKLSpaceSquareView*, VKLSpaceSquareViewMoveDirection) override {}
    bool isPinned() const override { return false; }

    QList<bool> activations;
    int selectionSyncs = 0;
    int toolbarSyncs = 0;
    std::optional<VKLActionType> takenAction;
    QStringList focused;
    std::vector<std::optional<QString>> sidebarStartPaths;
};

// The lightest and darkest pixels of a button as drawn on screen.
std::pair<int, int> extremes(QWidget& button)
{
    const QImage image = button.grab().toImage();
    int least = 255;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            least = std::min(least, image.pixelColor(x, y).lightness());
            most = std::max(most, image.pixelColor(x, y).lightness());
        }
    }
    return {least, most};
}

class VKLSpaceSquareViewTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        for (const char* file : {"top/a/b/c/deep.txt", "top/a/note.txt", "top/d/x.txt",
                                 "top/file.txt", "top/.secret/inner.txt", "top/.dotfile"})
            writeFile(path(file), "x");
    }

    std::unique_ptr<VKLSpaceSquareView> makePane(const std::optional<QString>& at)
    {
        auto pane = std::make_unique<VKLSpaceSquareView>(at, false);
        pane->setSquareDelegate(&window);
        pane->resize(700, 400);
        return pane;
    }

    // Waits until the shown content view has loaded the pane's root.
    static void waitLoaded(VKLSpaceSquareView& pane)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return pane.contentView()->root() == pane.root() &&
                   pane.contentView()->spaceStatus() != VKLSpaceStatus::empty;
        }));
        QCoreApplication::processEvents();
    }

    // Selects a child of the root once the content view shows its row.
    static void selectChild(VKLSpaceSquareView& pane, const QString& name)
    {
        VKLSpaceView& view = *pane.contentView();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            view.setSelectedItems({pane.root()->childNamed(name)});
            return view.selectedItems().size() == 1;
        }));
    }

    static QStringList historyPaths(const VKLSpaceSquareView& pane)
    {
        return pane.history().paths();
    }

    static platform::KeyEvent key(quint16 code, quint64 flags = 0)
    {
        platform::KeyEvent event;
        event.keyCode = code;
        event.modifierFlags = flags;
        return event;
    }

    RecordingWindow window;
};

TEST_F(VKLSpaceSquareViewTest, NavigatesWithHistoryThroughTheRealContentViews)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    pane->enter(pane->root()->childNamed("a"), false);
    waitLoaded(*pane);
    pane->enter(pane->root()->childNamed("b"), false);
    waitLoaded(*pane);
    pane->goBack();
    pane->goBack();
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top"));
    EXPECT_FALSE(pane->backButton()->isEnabled());
    EXPECT_TRUE(pane->forwardButton()->isEnabled());
    // Opening another folder from the first place drops the forward part.
    pane->enter(pane->root()->childNamed("d"), false);
    waitLoaded(*pane);
    EXPECT_EQ(historyPaths(*pane), QStringList({path("top"), path("top/d")}));
    EXPECT_TRUE(pane->backButton()->isEnabled());
    EXPECT_FALSE(pane->forwardButton()->isEnabled());

    // Up selects the folder just left; Command+Left goes back through the key handling.
    pane->goEnclosingFolder();
    waitLoaded(*pane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->selectedItems().size() == 1; }));
    EXPECT_EQ(pane->contentView()->selectedItems().front()->path(), path("top/d"));
    EXPECT_TRUE(pane->handleKeyDown(key(Key::LeftArrow, Flag::Command)));
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top/d"));
    EXPECT_GE(window.toolbarSyncs, 5);
}

TEST_F(VKLSpaceSquareViewTest, AFolderChangeTrimsTheThumbnailCacheToItsBound)
{
    VKLFileThumbLoader& loader = VKLFileThumbLoader::shared();
    loader.updateThumbMaxCount(quint64(2) << 30); // a small machine: 50 thumbnails
    auto pane = makePane(path("top"));
    pane->show();
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    pane->enter(pane->root()->childNamed("a"), false);
    waitLoaded(*pane);
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    const int bound = loader.thumbMaxCount();
    for (int i = 0; i < bound + 20; ++i) {
        const QString key = QStringLiteral("thumb-%1").arg(i);
        loader.thumbMap().insert(key, QImage(4, 4, QImage::Format_ARGB32));
        loader.touchThumbKey(key);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.thumbKeys().size() >= bound + 20; }));

    QTest::mouseClick(pane->backButton(), Qt::LeftButton);
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.thumbKeys().size() == bound; }));
    EXPECT_EQ(loader.thumbMap().size(), bound);
    // The most recently used stay.
    EXPECT_EQ(loader.thumbKeys().front(), QStringLiteral("thumb-%1").arg(bound + 19));
    EXPECT_FALSE(loader.thumbMap().contains(QStringLiteral("thumb-0")));
}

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

TEST_F(VKLSpaceSquareViewTest, TitleBarButtonsShowAnImageWhateverTheIconTheme)
{
    // Tests run without a desktop, so without an icon theme: the fallbacks must show.
    auto pane = makePane(std::nullopt);
    const auto drawnPixels = [](const QIcon& icon) {
        const QImage image = icon.pixmap(16, 16).toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        return drawn;
    };
    for (QToolButton* button : {pane->backButton(), pane->forwardButton(), pane->actionButton()}) {
        EXPECT_GT(drawnPixels(button->icon()), 0) << button->toolTip().toStdString();
        EXPECT_TRUE(button->isVisibleTo(pane.get()));
    }
}

// The theme draws its symbolic glyphs dark; the pane's actions button draws its glyph in the
// look's text colour, so it reads on the dark title bar too.
TEST_F(VKLSpaceSquareViewTest, TheActionsGlyphFollowsTheLook)
{
    const tarnix::test::TestIconTheme theme(path("icons"), "actions", {"view-more-symbolic"},
                                            tarnix::test::TestIconTheme::darkGlyph());
    ASSERT_TRUE(theme.isReady());
    QApplication::setPalette(VKLAppearance::darkPalette());
    auto pane = makePane(path("top"));
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    EXPECT_GT(extremes(*pane->actionButton()).second, 180);
    // A change of look while it shows.
    QApplication::setPalette(VKLAppearance::lightPalette());
    QApplication::processEvents();
    EXPECT_LT(extremes(*pane->actionButton()).first, 80);
}

// Without a theme's arrows the pane draws its own; in the dark look an arrow that can be used
// must read as usable, and one that cannot as disabled.
TEST_F(VKLSpaceSquareViewTest, TheArrowsShowWhetherTheyCanBeUsedInTheDarkLook)
{
    const tarnix::test::TestIconTheme theme(path("icons"), "actions", {"view-more-symbolic"},
                                            tarnix::test::TestIconTheme::darkGlyph());
    ASSERT_TRUE(theme.isReady());
    const auto lightest = [](QWidget& button) { return extremes(button).second; };
    QApplication::setPalette(VKLAppearance::darkPalette());
    auto pane = makePane(path("top"));
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // Into a folder by the path field: Back can be used, Forward not.
    pane->setPathSegmentsVisible(false);
    QTest::keyClicks(pane->pathView()->textField(), path("top/a"));
    QTest::keyClick(pane->pathView()->textField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->backButton()->isEnabled(); }));
    EXPECT_FALSE(pane->forwardButton()->isEnabled());
    EXPECT_GT(lightest(*pane->backButton()), 180);
    EXPECT_LT(lightest(*pane->forwardButton()) + 40, lightest(*pane->backButton()));
    QApplication::setPalette(VKLAppearance::lightPalette());
}

// A theme with the old full-colour arrows beside the symbolic ones: the pane draws the
// symbolic ones in the look's colours, so in either look an arrow that cannot be used reads
// clearly apart from one that can (the full-colour one was barely paled when disabled).
TEST_F(VKLSpaceSquareViewTest, TheArrowsShowWhetherTheyCanBeUsedInEitherLook)
{
    const tarnix::test::TestIconTheme theme(
        path("icons"), "actions",
        {"go-previous", "go-previous-symbolic", "go-next", "go-next-symbolic"},
        tarnix::test::TestIconTheme::darkGlyph());
    ASSERT_TRUE(theme.isReady());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? VKLAppearance::darkPalette()
                                      : VKLAppearance::lightPalette());
        auto pane = makePane(path("top"));
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->setPathSegmentsVisible(false);
        QTest::keyClicks(pane->pathView()->textField(), path("top/a"));
        QTest::keyClick(pane->pathView()->textField(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->backButton()->isEnabled(); }));
        EXPECT_FALSE(pane->forwardButton()->isEnabled());
        // The ink: the darkest pixel on the light title bar, the lightest on the dark one.
        const auto ink = [&](QWidget& button) {
            const auto [least, most] = extremes(button);
            return dark ? most : least;
        };
        EXPECT_GT(std::abs(ink(*pane->backButton()) - ink(*pane->forwardButton())), 80);
    }
    QApplication::setPalette(VKLAppearance::lightPalette());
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
        platform::NotificationCenter::defaultCenter().post("zu_settings_default_viewtype_changed");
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

TEST_F(VKLSpaceSquareViewTest, MessageOverlayTextsAndTheChoosePanel)
{
    auto& panel = tarnix::test::installFake<tarnix::test::RecordingOpenPanel>();
    struct Case {
        QString path;
        QString text;
    };
    auto pane = makePane(std::nullopt);
    pane->switchViewType(Type::list);
    pane->show();
    for (const Case& c : {Case{path("missing"), "Directory not found."},
                          Case{"", "Please choose your working directory."}}) {
        pane->go(c.path);
        QCoreApplication::processEvents();
        EXPECT_TRUE(pane->messageView()->isVisible()) << c.path.toStdString();
        EXPECT_EQ(pane->messageView()->messageLabel()->text(), c.text);
        EXPECT_EQ(pane->messageView()->chooseButton()->text(), "Choose directory");
        // In a folder that is not shown the built-in keys are not taken.
        EXPECT_FALSE(pane->handleKeyDown(key(Key::Return)));
    }
    pane->messageView()->chooseButton()->click();
    ASSERT_EQ(panel.requests.size(), 1u);
    EXPECT_EQ(panel.requests.front().prompt, "Choose");
    // The answer comes after the pane went elsewhere: it is dropped.
    pane->go(path("top"));
    panel.answer(QStringList{path("top/d")});
    EXPECT_EQ(pane->root()->path(), path("top"));

    pane->messageView()->chooseButton()->click();
    panel.answer(QStringList{path("top/d")});
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top/d"));
    EXPECT_FALSE(pane->messageView()->isVisible());
}

// A new window sets each of its panes to the default folder: until the folder's rows come, the
// pane says nothing (it used to say that it had no folder, in every pane at every start).
TEST_F(VKLSpaceSquareViewTest, APaneOpeningItsFirstFolderSaysNothingBeforeItsRows)
{
    VKLConf::defaultDirectory().set(path("top"));
    auto pane = makePane(std::nullopt);
    pane->show();
    pane->resetToDefaults();
    EXPECT_FALSE(pane->messageView()->isVisible());
    waitLoaded(*pane);
    EXPECT_FALSE(pane->messageView()->isVisible());
    EXPECT_TRUE(pane->contentView()->isVisible());
    EXPECT_EQ(pane->root()->path(), path("top"));
}

TEST_F(VKLSpaceSquareViewTest, DropsAndRevealWithoutPaths)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    EXPECT_FALSE(pane->handleDrop({QUrl("https://example.org/x")}));
    pane->reveal({});
    EXPECT_EQ(pane->root()->path(), path("top"));
    EXPECT_TRUE(pane->handleDrop({QUrl("https://example.org/x"),
                                  QUrl::fromLocalFile(path("top/a/note.txt")),
                                  QUrl::fromLocalFile(path("top/d"))}));
    EXPECT_EQ(pane->root()->path(), path("top/a"));
    pane->reveal({path("top/d/x.txt")});
    waitLoaded(*pane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->selectedItems().size() == 1; }));
    EXPECT_EQ(pane->contentView()->selectedItems().front()->path(), path("top/d/x.txt"));
}

TEST_F(VKLSpaceSquareViewTest, ActionsGoToTheWindowFirstAndKeysSwitchPanes)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    window.takenAction = VKLActionType::asIconsView;
    EXPECT_TRUE(pane->perform(VKLActionType::asIconsView, nullptr));
    EXPECT_EQ(pane->viewType(), Type::list);
    EXPECT_TRUE(pane->perform(VKLActionType::asColumnsView, nullptr));
    EXPECT_EQ(pane->viewType(), Type::columns);
    EXPECT_FALSE(pane->perform(VKLActionType::Copy, nullptr));
    // Go to Location (its key) opens the path field in place of the breadcrumb.
    auto* field = pane->findChild<VKLPathTextField*>();
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->perform(VKLActionType::GoToLocation, nullptr));
    EXPECT_TRUE(field->isVisibleTo(pane.get()));
    pane->pressTouchBarItem("com.tessalwick.tarnix.as_list_view");
    EXPECT_EQ(pane->viewType(), Type::list);

    EXPECT_TRUE(pane->handleKeyDown(key(Key::DownArrow, Flag::Option | Flag::Shift)));
    EXPECT_EQ(window.focused, QStringList{"3swap"});
    EXPECT_FALSE(pane->validate(VKLSpacePaneCommand::goBack).enabled);
    EXPECT_EQ(pane->validate(VKLSpacePaneCommand::viewAsList).checked, true);
}

// The workspace window's container takes a step along the focus chain as Tab: the next pane
// becomes the active one.
class TabCountingContainer : public QWidget {
public:
    int steps = 0;

    // The pane as a list, alone in this window, which is shown and asked to be active.
    VKLSpaceSquareView* showAlone(std::unique_ptr<VKLSpaceSquareView> pane)
    {
        auto* layout = new QHBoxLayout(this);
        VKLSpaceSquareView* square = pane.release();
        layout->addWidget(square);
        square->switchViewType(Type::list);
        show();
        activateWindow();
        return square;
    }

protected:
    bool focusNextPrevChild(bool) override
    {
        ++steps;
        return true;
    }
};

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

TEST_F(VKLSpaceSquareViewTest, ActionsTheWindowDeclinesRunTheContentViewsCommands)
{
    auto clipboard = std::make_unique<tarnix::test::FakeClipboard>();
    tarnix::test::FakeClipboard& fake = *clipboard;
    platform::Clipboard::setGeneral(std::move(clipboard));
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::icons);
    waitLoaded(*pane);
    selectChild(*pane, "file.txt");

    window.takenAction = VKLActionType::Copy;
    EXPECT_TRUE(pane->performOnContent(VKLActionType::Copy));
    EXPECT_TRUE(fake.fileUrls().isEmpty());
    window.takenAction.reset();
    EXPECT_TRUE(pane->performOnContent(VKLActionType::Copy));
    EXPECT_EQ(fake.fileUrls(), QList<QUrl>{platform::fileUrlFromPath(path("top/file.txt"))});

    // Pasting starts a copy task, which needs someone to ask its conflict questions.
    auto target = makePane(path("top/d"));
    target->switchViewType(Type::list);
    waitLoaded(*target);
    EXPECT_TRUE(target->performOnContent(VKLActionType::Paste));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path("top/d/file.txt")); }));
    // The copy is written over a placeholder and swapped in: the pane shows it all the same.
    EXPECT_TRUE(QTest::qWaitFor([&] { return target->root()->childNamed("file.txt") != nullptr; }));
}

TEST_F(VKLSpaceSquareViewTest, ActionButtonOpensTheSelectionsElseTheFoldersMenu)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    pane->show();
    waitLoaded(*pane);
    const auto openMenu = [&] {
        pane->actionButton()->click();
        QMenu* menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        QStringList titles;
        if (!menu)
            return titles;
        for (const QAction* action : menu->actions())
            titles << action->text();
        // Its right edge stands 10 from the pane's.
        EXPECT_EQ(menu->geometry().right() + 1,
                  pane->mapToGlobal(QPoint(pane->width() - 10, 0)).x());
        menu->close();
        QCoreApplication::processEvents();
        return titles;
    };
    selectChild(*pane, "file.txt");
    const QStringList entryMenu = openMenu();
    EXPECT_TRUE(entryMenu.contains("Move to Trash")) << entryMenu.join('|').toStdString();
    EXPECT_TRUE(entryMenu.contains("New Folder"));

    pane->contentView()->setSelectedItems({});
    const QStringList folderMenu = openMenu();
    EXPECT_TRUE(folderMenu.contains("New Folder")) << folderMenu.join('|').toStdString();
    EXPECT_FALSE(folderMenu.contains("Move to Trash"));
    EXPECT_EQ(pane->contentView()->menuSelectedItems->front(), pane->root());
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

TEST_F(VKLSpaceSquareViewTest, ReadableButUnwritableFolderLists)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    makeDir(path("ro/inside"));
    ASSERT_TRUE(QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner));
    auto pane = makePane(path("ro"));
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    EXPECT_EQ(pane->contentView()->spaceStatus(), VKLSpaceStatus::normal);
    EXPECT_FALSE(pane->messageView()->isVisibleTo(pane.get()));
    QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

// --- Pane faults
// -----------------------------------------------------------------------------------

// A pane whose folder cannot be shown keeps the keyboard: the next pane does not take it and
// make itself the active one. Go > Desktop goes to the desktop's own user folder.
TEST_F(VKLSpaceSquareViewTest, ALoadErrorKeepsTheKeyboardInThePane)
{
    writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  "/user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    TabCountingContainer container;
    VKLSpaceSquareView* square = container.showAlone(makePane(path("top")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
    waitLoaded(*square);
    square->setIsActivated(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return square->isAncestorOf(QApplication::focusWidget()); }));
    square->runCommand(VKLSpacePaneCommand::goDesktop);
    waitLoaded(*square);
    EXPECT_EQ(square->root()->path(), home() + "/Schreibtisch");
    EXPECT_TRUE(square->messageView()->isVisible());
    EXPECT_EQ(container.steps, 0);
    EXPECT_TRUE(square->isActivated());
    EXPECT_TRUE(square == QApplication::focusWidget() ||
                square->isAncestorOf(QApplication::focusWidget()));
    // Back in a folder that shows, the view takes the keyboard again.
    square->goBack();
    waitLoaded(*square);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return square->contentView()->isAncestorOf(QApplication::focusWidget()); }));
}

// Leaving the path field, with Escape or with a typed folder that does not exist, keeps the
// keyboard in its pane: the field hides, and the next pane must not take the keyboard (and with
// it the active pane), also while this pane's view is hidden behind its message.
TEST_F(VKLSpaceSquareViewTest, LeavingThePathFieldKeepsTheKeyboardInItsPane)
{
    struct Case {
        const char* start;
        const char* typed; // nothing: Escape
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"missing", "elsewhere"},
                          Case{"top", nullptr}, Case{"top", "elsewhere"}}) {
        SCOPED_TRACE(std::string(c.start) + " " + (c.typed ? c.typed : "Escape"));
        RecordingWindow other;
        QWidget container;
        auto* layout = new QHBoxLayout(&container);
        VKLSpaceSquareView* square = makePane(path(c.start)).release();
        auto* next = new VKLSpaceSquareView(path("top"), false);
        next->setSquareDelegate(&other);
        layout->addWidget(square);
        layout->addWidget(next);
        square->switchViewType(Type::list);
        next->switchViewType(Type::list);
        container.resize(900, 400);
        container.show();
        container.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
        waitLoaded(*next);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return square->contentView()->spaceStatus() != VKLSpaceStatus::empty; }));
        EXPECT_EQ(square->messageView()->isVisible(), QString(c.start) == "missing");

        // A click on the free part of the breadcrumb opens the field.
        VKLPathSegmentsView* crumbs = square->pathView()->segmentsView();
        QTest::mouseClick(crumbs, Qt::LeftButton, {},
                          QPoint(crumbs->width() - 4, crumbs->height() / 2));
        VKLPathTextField* field = square->pathView()->textField();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
        other.activations.clear();
        if (c.typed) {
            QTest::keyClicks(field, path(c.typed));
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            QTest::keyClick(field, Qt::Key_Escape);
        }
        EXPECT_FALSE(square->isPathEditing());
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == square || square->isAncestorOf(focus));
        EXPECT_FALSE(next->isAncestorOf(focus));
        EXPECT_TRUE(other.activations.isEmpty());
        EXPECT_TRUE(square->isActivated());
    }
}

TEST_F(VKLSpaceSquareViewTest, AnUnreadableFolderShowsTheSystemsReason)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    makeDir(path("closed/inside"));
    ASSERT_TRUE(QFile::setPermissions(path("closed"), QFile::WriteOwner));
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    pane->show();
    waitLoaded(*pane);
    pane->go(path("closed"));
    waitLoaded(*pane);
    EXPECT_EQ(pane->contentView()->spaceStatus(), VKLSpaceStatus::denied);
    const QString text = pane->messageView()->messageLabel()->text();
    EXPECT_TRUE(text.contains("permission denied", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(pane->messageView()->chooseButton()->isVisible());
    pane->go(path("missing"));
    EXPECT_TRUE(pane->messageView()->chooseButton()->isVisible());
    QFile::setPermissions(path("closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The mouse's back and forward buttons over the rows, not only over the pane's margins.
TEST_F(VKLSpaceSquareViewTest, MouseBackAndForwardButtonsOverTheViews)
{
    auto pane = makePane(path("top"));
    pane->show();
    for (const Type type : {Type::list, Type::icons, Type::columns}) {
        SCOPED_TRACE(int(type));
        pane->switchViewType(type);
        pane->go(path("top"));
        waitLoaded(*pane);
        pane->go(path("top/a"));
        waitLoaded(*pane);
        QAbstractItemView* items = pane->contentView()->findChild<QAbstractItemView*>();
        ASSERT_TRUE(items);
        QWidget* rows = items->viewport();
        QTest::mouseClick(rows, Qt::BackButton, {}, QPoint(20, 10));
        waitLoaded(*pane);
        EXPECT_EQ(pane->root()->path(), path("top"));
        items = pane->contentView()->findChild<QAbstractItemView*>();
        QTest::mouseClick(items->viewport(), Qt::ForwardButton, {}, QPoint(20, 10));
        waitLoaded(*pane);
        EXPECT_EQ(pane->root()->path(), path("top/a"));
    }
}

// A tag that files carry but the tag list does not know: typed, its folder opens.
TEST_F(VKLSpaceSquareViewTest, ATypedTagOutsideTheTagListOpensItsFolder)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    pane->show();
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    waitLoaded(*pane);
    pane->setPathSegmentsVisible(false);
    VKLPathTextField* field = pane->pathView()->textField();
    field->clear();
    QTest::keyClicks(field, "tag:Zeta");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(pane->root()->path(), "tag:Zeta");
    EXPECT_FALSE(pane->isPathEditing());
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

// The trailing expand button comes with the folder's children, after the row was built.
TEST_F(VKLSpaceSquareViewTest, TheLastSegmentGetsItsExpandButtonWhenTheChildrenArrive)
{
    auto pane = makePane(std::nullopt);
    pane->switchViewType(Type::list);
    pane->show();
    auto* crumbs = pane->pathView()->segmentsView();
    for (const char* folder : {"top", "top/a"}) {
        pane->go(path(folder));
        waitLoaded(*pane);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return crumbs->contentView()->expandButtons.size() ==
                   qsizetype(crumbs->segments().size()) + 1;
        })) << folder;
    }
    pane->go(path("top/d")); // no subfolders: none
    waitLoaded(*pane);
    QApplication::processEvents();
    EXPECT_EQ(crumbs->contentView()->expandButtons.size(), qsizetype(crumbs->segments().size()));
}

// A narrow pane still names the folder it shows in its path bar: the segments before it go
// first, and it gives way last, only when even its name alone does not fit.
TEST_F(VKLSpaceSquareViewTest, ANarrowPaneKeepsTheShownFoldersName)
{
    const char* tooLong = "top/Projects/Quarterly Reports of the Regional Offices, Second Half";
    makeDir(path("top/Projects/Quarterly Reports"));
    makeDir(path(tooLong));
    for (const int width : {165, 220}) {
        for (const char* folder : {"top/Projects", "top/Projects/Quarterly Reports", tooLong}) {
            SCOPED_TRACE(std::to_string(width) + " " + folder);
            auto pane = makePane(path(folder));
            pane->switchViewType(Type::list);
            pane->resize(width, 300);
            pane->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
            waitLoaded(*pane);
            QApplication::processEvents();
            VKLPathSegmentsContentView* row = pane->pathView()->segmentsView()->contentView();
            ASSERT_FALSE(row->segmentButtons.isEmpty());
            VKLPathSegmentButton* shown = row->segmentButtons.last();
            ASSERT_TRUE(shown->isVisible());
            const QString name = QFileInfo(path(folder)).fileName();
            EXPECT_EQ(shown->text(), name);
            // Whole where it fits alone, else at least its first characters, inside the bar.
            const QString drawn =
                shown->fontMetrics().elidedText(name, Qt::ElideRight, shown->width());
            if (folder == tooLong)
                EXPECT_GE(drawn.size(), 3) << drawn.toStdString();
            else
                EXPECT_EQ(drawn, name);
            EXPECT_LE(shown->mapTo(pane.get(), QPoint(shown->width(), 0)).x(), width);
        }
    }
}

// The active path bar's backdrop follows the look, so its texts stay readable in the dark one.
TEST_F(VKLSpaceSquareViewTest, TheActivePathBarBackdropFollowsTheLook)
{
    auto pane = makePane(path("top"));
    pane->show();
    pane->setActivated(true);
    const QColor light = *pane->pathView()->backgroundColor();
    EXPECT_EQ(light, QColor("#F1F3F4"));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(VKLAppearance::darkPalette());
    QApplication::processEvents();
    const QColor dark = *pane->pathView()->backgroundColor();
    EXPECT_LT(dark.lightness(), 80);
    EXPECT_GT(pane->palette().color(QPalette::WindowText).lightness() - dark.lightness(), 120);
    QApplication::setPalette(before);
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
