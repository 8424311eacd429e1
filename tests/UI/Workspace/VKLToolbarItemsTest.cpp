/*
 * Checks toolbar items one at a time, as the factory makes them, and then whole toolbars that
 * arrange them and follow the settings. Items talk to a Target, which writes every action down in
 * one list and answers questions about the pane, the pin and the title. An item takes its starting
 * state when it is made, so a test fills in the target first and makes the item after that. The
 * tests of appearance change the palette, and one of them the style, for the whole application,
 * paint the items and compare colours, and then put the former look back.
 */
#include "Core/VKLAppearance.h"
#include "Core/VKLConf.h"
#include "Launcher/VKLActivePaneSource.h"
#include "Launcher/VKLLauncherChanges.h"
#include "Launcher/VKLQuickLauncherManager.h"
#include "Model/VKLFileEntry.h"
#include "Support/PaintedContrast.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/LegibleMarksStyle.h"
#include "UI/Workspace/VKLBackForwardToolbarItem.h"
#include "UI/Workspace/VKLButtonToolbarItem.h"
#include "UI/Workspace/VKLLayoutsToolbarItem.h"
#include "UI/Workspace/VKLPullDownToolbarItem.h"
#include "UI/Workspace/VKLToolbar.h"
#include "UI/Workspace/VKLToolbarCustomizeDialog.h"
#include "UI/Workspace/VKLToolbarItemFactory.h"
#include "UI/Workspace/VKLToolbarTarget.h"
#include "UI/Workspace/VKLWorkspaceNameToolbarItem.h"
#include "Workspace/VKLToolbarArrangement.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLToolbarPane.h"
#include "Workspace/VKLToolbarSync.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

namespace ids = VKLToolbarIdentifiers;
using tarnix::test::TarnixTest;

// An active pane with a fixed folder state, view and history, standing at index 1 of 2. Only the
// hidden files setting and the selection vary, and with the selection empty the items that need
// files are off.
struct Pane : VKLToolbarPane {
    bool hidden = false;
    std::vector<std::shared_ptr<VKLFileEntry>> selection;
    bool isActivePane() const override { return true; }
    VKLSpaceStatus folderStatus() const override { return VKLSpaceStatus::normal; }
    VKLSpaceViewType viewType() const override { return VKLSpaceViewType::columns; }
    int historyIndex() const override { return 1; }
    int historyCount() const override { return 2; }
    bool hiddenVisible() const override { return hidden; }
    std::vector<std::shared_ptr<VKLFileEntry>> selectedEntries() const override
    {
        return selection;
    }
    std::optional<QString> rootPath() const override { return std::nullopt; }
};

struct Panes : VKLActivePaneSource {
    std::optional<VKLActivePane> activePane() const override { return std::nullopt; }
};

// The calls are kept in order with their arguments, so comparing the whole list also shows that
// nothing else was called. The pane is not owned: null means that no pane is active, and a pane
// set by a test has to live as long as items may ask for it.
struct Target : VKLToolbarTarget {
    QStringList calls;
    const Pane* pane = nullptr;
    bool pinned = false;
    QString title = "Work";
    // Held as a member because quickLaunchPanes() hands out its address.
    Panes panes;

    void toolbarItemClicked(const QString& identifier, QWidget*) override { calls << identifier; }
    void navigateBack() override { calls << "back"; }
    void navigateForward() override { calls << "forward"; }
    void viewTypeChosen(VKLSpaceViewType type) override
    {
        calls << QString("view %1").arg(int(type));
    }
    void layoutChosen(VKLTarnixLayoutId id) override { calls << QString("layout %1").arg(int(id)); }
    void newFileChosen(int tag) override { calls << QString("new %1").arg(tag); }
    void workspaceNameClicked(QWidget*) override { calls << "name"; }
    void taskStatusClicked(QWidget*) override { calls << "tasks"; }
    // Adds one entry at each call and doesn't clear the menu, so a caller that fills it again
    // without emptying it ends up with two entries.
    bool fillPullDown(int tag, QMenu& menu) override
    {
        if (!pane)
            return false;
        menu.addAction(QString("menu %1").arg(tag));
        return true;
    }
    const VKLToolbarPane* activeToolbarPane() const override { return pane; }
    bool isPinnedOnTop() const override { return pinned; }
    QString workspaceTitle() const override { return title; }
    VKLActivePaneSource* quickLaunchPanes() override { return &panes; }
};

class VKLToolbarItemsTest : public TarnixTest {
protected:
    std::unique_ptr<VKLToolbarItem> make(const QString& identifier)
    {
        // The caller owns the item, which may be null: the factory has none for the spaces or for
        // an unknown identifier.
        return std::unique_ptr<VKLToolbarItem>(VKLToolbarItemFactory::make(identifier, target));
    }
    // A member of the fixture, so it outlives the items a test body makes.
    Target target;
};

TEST_F(VKLToolbarItemsTest, EveryAllowedIdentifierButTheSpacesHasAnItem)
{
    for (const QString& identifier : ids::allowed()) {
        const auto item = make(identifier);
        const bool space = identifier == ids::space() || identifier == ids::flexibleSpace();
        // Holds in both directions: a space must have no item, and every other allowed identifier
        // must have one.
        EXPECT_EQ(item == nullptr, space) << identifier.toStdString();
        if (item) {
            EXPECT_EQ(item->identifier(), identifier);
        }
    }
    EXPECT_EQ(make("com.tessalwick.tarnix.unknown"), nullptr);
}

TEST_F(VKLToolbarItemsTest, StartingStatesFollowPaneWindowAndSettings)
{
    writeFile(path("a.txt"), "x");
    VKLConf::terminalApp().set("");
    // With no pane, no selection and no terminal program, each of these starts off. The item lives
    // for one statement, so only the state it is made with is seen.
    for (const QString& id : {ids::quickLook(), ids::share(), ids::trash(), ids::editTag(),
                              ids::instantSlideShow(), ids::shareAirDrop(), ids::openInTerminal()})
        EXPECT_FALSE(make(id)->isItemEnabled()) << id.toStdString();

    Pane pane;
    pane.hidden = true;
    pane.selection = {VKLFileEntry::make(path("a.txt"), nullptr, false, false, true)};
    // Set before the items below are made, as they read the pane while being made.
    target.pane = &pane;
    target.pinned = true;
    VKLConf::terminalApp().set("/usr/bin/xterm");
    for (const QString& id : {ids::quickLook(), ids::share(), ids::trash(), ids::openInTerminal()})
        EXPECT_TRUE(make(id)->isItemEnabled()) << id.toStdString();
    // A selected file alone does not turn this item on, unlike the ordinary Share item above.
    EXPECT_FALSE(make(ids::shareAirDrop())->isItemEnabled());
    // The first state comes from the target's window, the second from the pane; both are set
    // above.
    for (const QString& id : {ids::pinTop(), ids::hiddenFiles()}) {
        const auto item = make(id);
        auto* button = static_cast<VKLButtonToolbarItem*>(item.get())->button();
        EXPECT_TRUE(button->isCheckable() && button->isChecked()) << id.toStdString();
        // The toggles offer no menu form, so code that uses menuForm() has to allow for null.
        EXPECT_EQ(item->menuForm(), nullptr);
    }
}

// Without a launcher the Quick Launch item shows nothing, not even its name; the first
// launcher brings the name back.
TEST_F(VKLToolbarItemsTest, QuickLaunchShowsNothingWithoutALauncher)
{
    // A reference into the shared group, so these changes hold for the whole program. The list is
    // emptied again at the end, so that the launcher doesn't stay for later tests.
    auto& launchers = VKLQuickLauncherManager::shared().appGroup().apps;
    launchers.clear();
    const auto item = make(ids::quickLauncher());
    EXPECT_TRUE(item->label().isEmpty());
    EXPECT_LE(item->sizeHint().width(), 8);
    auto launcher = std::make_shared<VKLQuickLauncher>();
    launcher->cmd = QStringLiteral("/opt/tool/run");
    launcher->name = QStringLiteral("Tool");
    launchers.push_back(launcher);
    // Adding to the list tells nobody; it is this signal that makes the item look again.
    Q_EMIT VKLLauncherChanges::shared().quickLaunchersChanged();
    EXPECT_EQ(item->label(), "Quick Launch");
    launchers.clear();
}

TEST_F(VKLToolbarItemsTest, ControlsAndMenuFormsReachTheTarget)
{
    const auto search = make(ids::search());
    static_cast<VKLButtonToolbarItem*>(search.get())->button()->click();
    // The menu form must do the same as the button, so the search identifier is expected twice in
    // the calls below.
    search->menuForm()->trigger();
    search->setItemEnabled(false);
    // Switching the item off has to carry over to its menu form, which would otherwise still work
    // from the overflow menu.
    EXPECT_FALSE(search->menuForm()->isEnabled());

    const auto history = make(ids::backForward());
    static_cast<VKLBackForwardToolbarItem*>(history.get())->forwardButton()->click();

    const auto layouts = make(ids::layouts());
    QMenu* menu = static_cast<VKLLayoutsToolbarItem*>(layouts.get())->menu();
    ASSERT_EQ(menu->actions().size(), 12);
    // Each action carries its layout's number as data, equal to its place in the menu, so action 3
    // is reported as "layout 3".
    for (int tag = 0; tag < 12; ++tag)
        EXPECT_EQ(menu->actions()[tag]->data().toInt(), tag);
    menu->actions()[3]->trigger();
    EXPECT_EQ(target.calls, QStringList({ids::search(), ids::search(), "forward", "layout 3"}));
}

TEST_F(VKLToolbarItemsTest, PullDownsAreFilledFromTheActivePaneWhenTheyOpen)
{
    const auto actions = make(ids::actions());
    auto* item = static_cast<VKLPullDownToolbarItem*>(actions.get());
    EXPECT_EQ(item->tag(), 1);
    // The signal is sent by hand, so the menu is filled without being shown. The target has no
    // pane yet, fills nothing, and the menu stays empty.
    Q_EMIT item->menu()->aboutToShow();
    EXPECT_TRUE(item->menu()->actions().isEmpty());
    Pane pane;
    target.pane = &pane;
    Q_EMIT item->menu()->aboutToShow();
    Q_EMIT item->menu()->aboutToShow(); // filled anew, never twice over
    // The signal came twice and the target only adds, so one entry means that the item emptied the
    // menu before the second filling. Its text ends in 1, the item's tag.
    ASSERT_EQ(item->menu()->actions().size(), 1);
    EXPECT_EQ(item->menu()->actions()[0]->text(), "menu 1");
    // The menu of the menu form is filled on the same signal, so the actions can be reached from
    // the overflow menu too.
    Q_EMIT item->menuForm()->menu()->aboutToShow();
    EXPECT_EQ(item->menuForm()->menu()->actions().size(), 1);
}

TEST_F(VKLToolbarItemsTest, WorkspaceNameWidthIsCapped)
{
    const struct {
        QString name;
        bool capped;
    } cases[] = {{"Work", false}, {QString(200, 'W'), true}};
    for (const auto& c : cases) {
        target.title = c.name;
        const auto item = make(ids::workspaceName());
        auto* named = static_cast<VKLWorkspaceNameToolbarItem*>(item.get());
        // Both comparisons work either way: "Work" has to stay below the maximum width and show in
        // full, while two hundred letters have to reach exactly that width and be shortened.
        EXPECT_EQ(named->button()->width() == VKLWorkspaceNameToolbarItem::maximumWidth, c.capped);
        EXPECT_EQ(named->shownName() == c.name, !c.capped);
    }
}

// The mean lightness of the drawn pixels of a picture: its ink.
int inkOf(const QImage& image)
{
    // A 64-bit sum, so that the total for a large picture can't overflow an int.
    qint64 sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Transparent pixels are left out, or the empty ground would shift the mean. Lightness
            // runs from 0 for black to 255 for white: two drawn pixels of 10 and 30 give 20.
            if (pixel.alpha() > 0) {
                sum += pixel.lightness();
                ++count;
            }
        }
    }
    // A picture with nothing drawn gives -1, which also avoids dividing by zero. Both range checks
    // of the caller turn that value down.
    return count ? int(sum / count) : -1;
}

// A change of look while the window shows draws the layout pictures (the button's and the
// menu's) and the arrow beside the workspace's name in the new look's ink.
TEST_F(VKLToolbarItemsTest, LayoutPicturesAndTheNameArrowFollowAChangeOfLook)
{
    const QPalette before = QApplication::palette();
    QApplication::setPalette(VKLAppearance::lightPalette());
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    // Ownership passes to the layout's window, which takes the item as a child and deletes it at
    // the end of the test.
    auto* layouts = static_cast<VKLLayoutsToolbarItem*>(make(ids::layouts()).release());
    auto* name = static_cast<VKLWorkspaceNameToolbarItem*>(make(ids::workspaceName()).release());
    row->addWidget(layouts);
    row->addWidget(name);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolButton* button = layouts->findChild<QToolButton*>();
    QLabel* arrow = nullptr;
    // The name button holds more than one kind of label; the arrow is the one with a picture.
    for (QLabel* label : name->button()->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            arrow = label;
    }
    ASSERT_TRUE(button && arrow);
    // The menu's pictures are drawn as it opens: it is opened with a click on the button (whose
    // menu holds the click in a loop of its own until it closes), read, and closed.
    const auto inks = [&] {
        QList<int> found{inkOf(button->icon().pixmap(24, 18).toImage()),
                         inkOf(arrow->pixmap().toImage())};
        QMenu* menu = layouts->menu();
        // The reader is started before the click because the click does not return while the menu
        // is open. With a time of 0 it fires once the menu's own loop runs, reads the pictures and
        // ends that loop with Escape.
        QTimer reader;
        reader.setSingleShot(true);
        QObject::connect(&reader, &QTimer::timeout, menu, [&found, menu] {
            EXPECT_TRUE(menu->isVisible());
            for (QAction* entry : menu->actions())
                found << inkOf(entry->icon().pixmap(24, 18).toImage());
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        reader.start(0);
        QTest::mouseClick(button, Qt::LeftButton);
        // If the menu did not open, the reader may still be waiting. It has to stop here because
        // it writes to a list that goes away when the lambda returns.
        reader.stop();
        // Two pictures from the toolbar and one for each menu entry; a menu that did not open
        // would leave just the two.
        EXPECT_EQ(found.size(), 2 + menu->actions().size());
        return found;
    };
    for (const int ink : inks())
        EXPECT_TRUE(ink >= 0 && ink < 100) << ink;
    QApplication::setPalette(VKLAppearance::darkPalette());
    // Lets the items handle the change of palette before they are read again; they are the same
    // objects as before, not new ones.
    QApplication::processEvents();
    for (const int ink : inks())
        EXPECT_GT(ink, 160);
    QApplication::setPalette(before);
}

// The View As segment of the shown view type stands out from the others in either look: the
// style's own checked panel is a shade of the button colour, lost in the dark look.
TEST_F(VKLToolbarItemsTest, TheChosenViewTypeStandsOutInEitherLook)
{
    const QPalette before = QApplication::palette();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? VKLAppearance::darkPalette()
                                      : VKLAppearance::lightPalette());
        const auto item = make(ids::viewTypes());
        item->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(item.get()));
        const QList<QToolButton*> segments = item->control()->findChildren<QToolButton*>();
        ASSERT_EQ(segments.size(), 3);
        // Clicked rather than set by code, as there is no pane here to say which view is shown.
        QTest::mouseClick(segments[1], Qt::LeftButton);
        ASSERT_TRUE(segments[1]->isChecked());
        // The backdrop beside the picture, near the segment's left edge.
        const auto backdrop = [](QToolButton* segment) {
            const QImage image = segment->grab().toImage();
            // The point is in the widget's units and the picture in device pixels, hence the
            // factor: at a ratio of 2, a segment 24 high is read at (6, 24) and not at (3, 12).
            return image.pixelColor(QPoint(3, segment->height() / 2) * image.devicePixelRatio());
        };
        const QColor chosen = backdrop(segments[1]);
        const QColor other = backdrop(segments[0]);
        // The sum of the differences of the three channels, from 0 to 765. Two greys of 230 and
        // 190 are 120 apart and pass; 230 and 200 are 90 apart and fail.
        const int apart = std::abs(chosen.red() - other.red()) +
                          std::abs(chosen.green() - other.green()) +
                          std::abs(chosen.blue() - other.blue());
        EXPECT_GT(apart, 100) << chosen.name().toStdString() << " " << other.name().toStdString();
    }
    QApplication::setPalette(before);
}

// Keep on Top and Show Hidden Files turned on stand out in the dark look under the program's
// style: the button's edge 3:1 from the window, its backdrop the highlight's, the same as the
// chosen View As segment beside them shows.
TEST_F(VKLToolbarItemsTest, TurnedOnTogglesStandOutInTheDarkLook)
{
    // The program's style and the dark look, until the test ends however it ends.
    struct DarkProgramLook {
        // Both members are filled before the constructor's body runs, so they hold the former
        // look. The style is kept by name because setStyle() deletes the style it replaces, and a
        // pointer to it would be left dangling.
        const QString styleName = QApplication::style()->name();
        const QPalette palette = QApplication::palette();
        DarkProgramLook()
        {
            QApplication::setStyle(new LegibleMarksStyle(QStyleFactory::create("fusion")));
            // The palette is set after the style, here and in the destructor, so that it has the
            // last word on the colours.
            QApplication::setPalette(VKLAppearance::darkPalette());
        }
        ~DarkProgramLook()
        {
            QApplication::setStyle(styleName);
            QApplication::setPalette(palette);
        }
    } look;
    const QColor window = QApplication::palette().color(QPalette::Window);
    // The backdrop beside the picture, near the button's left edge.
    const auto backdrop = [](const QImage& image) {
        // No factor for the pixel ratio is needed, because these pictures are painted at one pixel
        // a point.
        return image.pixelColor(3, image.height() / 2);
    };
    const auto viewTypes = make(ids::viewTypes());
    viewTypes->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewTypes.get()));
    // Gives null if there are fewer than two segments, which the next check catches.
    QToolButton* segment = viewTypes->control()->findChildren<QToolButton*>().value(1);
    ASSERT_TRUE(segment);
    QTest::mouseClick(segment, Qt::LeftButton);
    // Moves the mouse from the segment to the item's far corner, so that the colour for hovering
    // is not what gets measured.
    QTest::mouseMove(viewTypes.get(), QPoint(viewTypes->width() - 1, viewTypes->height() - 1));
    const QColor chosenSegment = backdrop(tarnix::test::paintedAtOnePixelAPoint(*segment));
    for (const QString& identifier : {ids::pinTop(), ids::hiddenFiles()}) {
        SCOPED_TRACE(identifier.toStdString());
        const auto item = make(identifier);
        item->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(item.get()));
        QToolButton* button = qobject_cast<VKLButtonToolbarItem*>(item.get())->button();
        // Painted before the click, as the off state to compare with.
        const QColor off = backdrop(tarnix::test::paintedAtOnePixelAPoint(*button));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->isChecked());
        QTest::mouseMove(item.get(), QPoint(item->width() - 1, item->height() - 1));
        const QImage on = tarnix::test::paintedAtOnePixelAPoint(*button);
        EXPECT_GE(tarnix::test::ringContrast(on, on.rect(), window), 3.0);
        const auto apart = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        // A turned-on button must be far from its own off state and close to the chosen segment. A
        // difference of 7 in each channel adds up to 21 and passes the second check; 8 in each
        // makes 24 and fails.
        EXPECT_GT(apart(backdrop(on), off), 100);
        EXPECT_LT(apart(backdrop(on), chosenSegment), 24)
            << backdrop(on).name().toStdString() << " " << chosenSegment.name().toStdString();
    }
}

TEST_F(VKLToolbarItemsTest, ToolbarFollowsStateAndProgramSettings)
{
    VKLConf::terminalApp().set("/usr/bin/xterm");
    VKLConf::editorApp().set("");
    VKLToolbar toolbar(target);
    toolbar.setItems(ids::defaults());
    EXPECT_EQ(toolbar.identifiers(), ids::defaults());

    // The toolbar is told of a changed setting by the call that follows; setting the value alone
    // is not relied on.
    VKLConf::terminalApp().set("");
    toolbar.openInTerminalChanged();
    EXPECT_FALSE(toolbar.identifiers().contains(ids::openInTerminal()));
    // The editor's item comes in while the terminal's is away, and the terminal's follows. The
    // order checked below must come out right all the same: terminal, editor, Quick Launch.
    VKLConf::editorApp().set("/usr/bin/gedit");
    toolbar.openInEditorChanged();
    VKLConf::terminalApp().set("/usr/bin/xterm");
    toolbar.openInTerminalChanged();
    const QStringList order = toolbar.identifiers();
    EXPECT_EQ(order.indexOf(ids::openInTerminal()) + 1, order.indexOf(ids::openInEditor()));
    EXPECT_EQ(order.indexOf(ids::openInEditor()) + 1, order.indexOf(ids::quickLauncher()));
    EXPECT_TRUE(toolbar.item(ids::openInTerminal())->isItemEnabled());

    Pane pane;
    // The pane has no selection, so Share goes off, while the actions menu, which can serve the
    // folder itself, stays on.
    toolbar.apply(VKLToolbarSync::forPane(pane));
    EXPECT_FALSE(toolbar.item(ids::share())->isItemEnabled());
    EXPECT_TRUE(toolbar.item(ids::actions())->isItemEnabled());
}

TEST_F(VKLToolbarItemsTest, ItemsThatDoNotFitAreOfferedInTheOverflowMenu)
{
    const QStringList items{ids::sidebar(), ids::flexibleSpace(), ids::search(),  ids::viewTypes(),
                            ids::space(),   ids::trash(),         ids::layouts(), ids::newFolder()};
    VKLToolbar toolbar(target);
    toolbar.setItems(items);
    toolbar.show();
    // 200 more than the items need. Packed to the left, the search item would stand just past the
    // sidebar item, so the bound of 150 below can only be met if the flexible space has grown.
    toolbar.resize(toolbar.sizeHint().width() + 200, toolbar.sizeHint().height());
    EXPECT_EQ(toolbar.shownIdentifiers(), items);
    EXPECT_FALSE(toolbar.overflowButton()->isVisibleTo(&toolbar));
    // The flexible space takes the spare width.
    EXPECT_GT(toolbar.item(ids::search())->x(), toolbar.item(ids::sidebar())->width() + 150);

    // Narrower than its items: the last ones go to the menu; an item shrinks nothing.
    toolbar.resize(toolbar.sizeHint().width() - 10, toolbar.height());
    EXPECT_TRUE(toolbar.overflowButton()->isVisibleTo(&toolbar));
    ASSERT_FALSE(toolbar.overflowIdentifiers().isEmpty());
    EXPECT_EQ(toolbar.overflowIdentifiers().last(), ids::newFolder());
    EXPECT_FALSE(toolbar.item(ids::newFolder())->isVisibleTo(&toolbar));
    EXPECT_LE(toolbar.overflowButton()->geometry().right(), toolbar.width());

    // Only room for the sidebar: the menu names the rest through their menu forms; the space
    // has none, an item without a menu form is named but does nothing.
    // Margins of 6, two gaps of 4 (the flexible space is 0 wide), then the "»" button.
    toolbar.resize(toolbar.item(ids::sidebar())->sizeHint().width() + 2 * 6 + 2 * 4 +
                       toolbar.overflowButton()->sizeHint().width(),
                   toolbar.height());
    // At a sidebar item of 40 and a button of 20 the width comes to 40 + 12 + 8 + 20 = 80. The
    // flexible space still counts as shown although it has no width.
    EXPECT_EQ(toolbar.shownIdentifiers(), QStringList({ids::sidebar(), ids::flexibleSpace()}));
    QMenu* menu = toolbar.overflowButton()->menu();
    // The menu is filled when it is about to open, so the signal has to come before its entries
    // are read.
    Q_EMIT menu->aboutToShow();
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << action->text() + (action->isEnabled() ? "" : " (off)");
    // The trash item starts off here, as the target has no pane with a selection.
    EXPECT_EQ(titles, QStringList({"Search", "View As (off)", "Move to Trash (off)", "Layout (off)",
                                   "New Folder"}))
        << titles.join('|').toStdString();
    menu->actions().constLast()->trigger();
    // Nothing else may be in the calls: neither the resizing nor filling the menu is allowed to
    // trigger an item.
    EXPECT_EQ(target.calls, QStringList{ids::newFolder()});

    // Wider again: everything is back in the strip.
    toolbar.resize(toolbar.sizeHint().width(), toolbar.height());
    EXPECT_EQ(toolbar.shownIdentifiers(), items);
    EXPECT_FALSE(toolbar.overflowButton()->isVisibleTo(&toolbar));
    // The smallest width must not follow from the items, or a window could not become narrow
    // enough for the overflow menu to be of use.
    EXPECT_LT(toolbar.minimumSizeHint().width(), 60);
}

TEST_F(VKLToolbarItemsTest, CustomisingChangesEveryOpenToolbar)
{
    VKLToolbar first(target);
    VKLToolbar second(target);
    // The two start with different items, one from the shared arrangement and one from its own
    // list, so that both matching later shows that the stored arrangement reached each of them.
    first.showSharedArrangement();
    second.setItems({ids::search()});
    EXPECT_EQ(first.identifiers(), ids::defaults());
    Pane pane;
    writeFile(path("a.txt"), "x");
    pane.selection = {VKLFileEntry::make(path("a.txt"), nullptr, false, false, true)};
    target.pane = &pane;
    first.apply(VKLToolbarSync::forPane(pane));
    // Has to end at one although both the items and the size change, so accepting the dialog
    // rebuilds the strip a single time.
    int rebuilt = 0;
    QObject::connect(&first, &VKLToolbar::itemsRebuilt, [&] { ++rebuilt; });

    // The strip's context menu opens the one dialog; a second request raises it.
    std::unique_ptr<QMenu> menu(first.makeContextMenu());
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"Use Small Size", "", "Customize Toolbar…"}));
    menu->actions().constLast()->trigger();
    VKLToolbarCustomizeDialog* dialog = nullptr;
    // The menu action returns no dialog, so the visible one is looked up among the top-level
    // windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<VKLToolbarCustomizeDialog*>(top);
            found && found->isVisible())
            dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(VKLToolbarCustomizeDialog::showFor(nullptr), dialog);
    EXPECT_EQ(dialog->allowedList()->count(), ids::allowed().size());
    EXPECT_EQ(dialog->arrangement(), ids::defaults());

    // Start from nothing: trash first, then a space before it, then move the trash up.
    while (dialog->currentList()->count() > 0) {
        dialog->currentList()->setCurrentRow(0);
        dialog->removeSelected();
    }
    const auto pick = [&](const QString& identifier) {
        dialog->allowedList()->clearSelection();
        // The list of allowed items is in the order of ids::allowed(), so an identifier's index
        // there is also its row.
        dialog->allowedList()->item(int(ids::allowed().indexOf(identifier)))->setSelected(true);
        dialog->addSelected();
    };
    pick(ids::trash());
    pick(ids::space());
    pick(ids::trash()); // already there: nothing changes
    // The trash was current after being added, and the space went in front of the current row.
    // Adding the trash a second time did nothing.
    EXPECT_EQ(dialog->arrangement(), QStringList({ids::space(), ids::trash()}));
    dialog->currentList()->setCurrentRow(1);
    dialog->moveSelected(-1);
    // With no current row there is nothing to insert before, so the search item goes to the end.
    dialog->currentList()->setCurrentRow(-1);
    pick(ids::search());
    EXPECT_EQ(dialog->arrangement(), QStringList({ids::trash(), ids::space(), ids::search()}));
    dialog->smallSizeBox()->setChecked(true);
    EXPECT_EQ(first.identifiers(), ids::defaults()); // nothing stored before Done
    // Accepting stores the arrangement and the size, and the open toolbars follow from that.
    dialog->accept();

    const QStringList expected{ids::trash(), ids::space(), ids::search()};
    EXPECT_EQ(VKLToolbarArrangement::current(), expected);
    EXPECT_EQ(first.identifiers(), expected);
    EXPECT_EQ(second.identifiers(), expected);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(first.isSmallSize());
    EXPECT_TRUE(second.isSmallSize());
    // The rebuilt items keep the state the pane asked for last.
    EXPECT_TRUE(first.item(ids::trash())->isItemEnabled());
    // Gives the accepted dialog a turn to finish before showFor() is called again, since that call
    // hands back a dialog that is still up.
    QCoreApplication::processEvents();

    // A cancelled dialog stores nothing; the default set brings back the default list.
    dialog = VKLToolbarCustomizeDialog::showFor(nullptr);
    dialog->useDefaultSet();
    dialog->reject();
    EXPECT_EQ(first.identifiers(), expected);
    QCoreApplication::processEvents();
    dialog = VKLToolbarCustomizeDialog::showFor(nullptr);
    dialog->useDefaultSet();
    dialog->accept();
    // Storing the default list counts as not customised, rather than as a custom list that happens
    // to be equal.
    EXPECT_FALSE(VKLToolbarArrangement::isCustomised());
    EXPECT_EQ(second.identifiers(), ids::defaults());
    QCoreApplication::processEvents();

    // The small size from the context menu.
    menu.reset(first.makeContextMenu());
    // A new menu is made because the tick is to show the present size. It is still set here, so
    // going back to the default items has left the small size alone.
    ASSERT_TRUE(menu->actions().constFirst()->isChecked());
    menu->actions().constFirst()->trigger();
    EXPECT_FALSE(VKLToolbarArrangement::smallSize());
    // Read from the second toolbar, although the menu came from the first: the size is shared like
    // the arrangement.
    EXPECT_FALSE(second.isSmallSize());
}

} // namespace
