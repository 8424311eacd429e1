// A preference changed in the Preferences window, by the user's own clicks and keys, reaches
// the workspace window that is already open.

#include "Core/VKLConf.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/Basic/VKLBorderOverlay.h"
#include "UI/Preferences/VKLGeneralSettingsView.h"
#include "UI/Preferences/VKLPreferencesWindowController.h"
#include "UI/Preferences/VKLQuickLauncherSettingsView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "UI/Workspace/VKLToolbar.h"
#include "Workspace/VKLToolbarArrangement.h"
#include "Workspace/VKLToolbarIdentifiers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolBar>

namespace {

namespace ids = VKLToolbarIdentifiers;

class VKLPreferencesReachOpenWindowsTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        WorkspaceWindowTest::SetUp();
        startWorkspaces("shown");
        editor = home() + "/.local/bin/code";
        writeFile(editor);
        VKLConf::editorApp().set(editor);
        VKLConf::defaultLayout().set(0);
        m_controller = VKLTarnixWindowController::openWorkspaceWindow("Open");
        m_controller->showWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            VKLSpaceSquareView* pane = m_controller->viewController()->activePane();
            return pane && pane->contentView()->root() == pane->root();
        }));
    }
    void TearDown() override
    {
        if (VKLPreferencesWindowController* preferences =
                VKLPreferencesWindowController::instance())
            preferences->close();
        WorkspaceWindowTest::TearDown();
    }

    // The Preferences window on the tab clicked in its toolbar; the page it shows.
    template <class Page> Page* openTab(const QString& identifier)
    {
        VKLPreferencesWindowController::show();
        VKLPreferencesWindowController* preferences = VKLPreferencesWindowController::instance();
        QToolBar* tabs = preferences->toolbar();
        for (QAction* action : tabs->actions()) {
            if (action->data().toString() == identifier)
                QTest::mouseClick(tabs->widgetForAction(action), Qt::LeftButton);
        }
        auto* page = qobject_cast<Page*>(preferences->currentView());
        EXPECT_TRUE(page) << "the click showed " << preferences->currentTab().toStdString();
        return page;
    }

    // The outline of the window's active pane, as wide as it is drawn.
    int activeOutline() const
    {
        VKLSpaceSquareView* pane = m_controller->viewController()->activePane();
        const auto* border =
            pane ? pane->findChild<VKLBorderOverlay*>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr;
        return border ? border->width() : -1;
    }
    bool toolbarHas(const QString& identifier) const
    {
        return m_controller->toolbar()->identifiers().contains(identifier);
    }

    // Quick Launch › Open in Editor chosen with the keys, End for none and Home for the first
    // program; answers the page's list of editors.
    QComboBox* chooseEditorWithTheKeys(bool none)
    {
        auto* quickLaunch =
            openTab<VKLQuickLauncherSettingsView>(QStringLiteral("zu_settings_quick_launch"));
        if (!quickLaunch)
            return nullptr;
        QComboBox* editors = quickLaunch->openInEditorButton;
        QTest::keyClick(editors, none ? Qt::Key_End : Qt::Key_Home);
        if (none)
            EXPECT_EQ(editors->currentText(), VKLQuickLauncherSettingsView::emptyLabel());
        else
            EXPECT_FALSE(VKLConf::editorApp().value().isEmpty());
        return editors;
    }

    static void clickBox(QCheckBox& box)
    {
        QStyleOptionButton option;
        option.initFrom(&box);
        QTest::mouseClick(
            &box, Qt::LeftButton, {},
            box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box).center());
    }

    QString editor;
    std::shared_ptr<VKLTarnixWindowController> m_controller;
};

} // namespace

// General › "Outline the active pane": each click takes the outline off the open window's
// active pane or puts it back.
TEST_F(VKLPreferencesReachOpenWindowsTest, TheOutlineBoxReachesTheActivePane)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeOutline() == 1; })) << activeOutline();
    auto* general = openTab<VKLGeneralSettingsView>(QStringLiteral("zu_settings_general"));
    ASSERT_TRUE(general);
    clickBox(*general->currentViewBorderButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeOutline() == 0; })) << activeOutline();
    clickBox(*general->currentViewBorderButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeOutline() == 1; })) << activeOutline();
}

// Quick Launch › Open in Editor, chosen with the keys: none takes the open window's "Open in
// Editor" button away, a program brings it back.
TEST_F(VKLPreferencesReachOpenWindowsTest, TheEditorChoiceReachesTheOpenWindowsToolbar)
{
    ASSERT_TRUE(toolbarHas(ids::openInEditor()));
    ASSERT_TRUE(chooseEditorWithTheKeys(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toolbarHas(ids::openInEditor()); }));
    ASSERT_TRUE(chooseEditorWithTheKeys(false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolbarHas(ids::openInEditor()); }));
}

// On a toolbar the user customised, the "Open in Editor" button a program chosen in Quick
// Launch brings is stored with the arrangement: the strip's "Use Small Size", which builds
// every strip again from it, keeps it, and so does the next window.
TEST_F(VKLPreferencesReachOpenWindowsTest, TheEditorButtonAChoiceBringsStaysOnACustomisedToolbar)
{
    VKLToolbarArrangement::save(
        {ids::sidebar(), ids::viewTypes(), ids::flexibleSpace(), ids::search()});
    ASSERT_FALSE(toolbarHas(ids::openInEditor()));
    ASSERT_TRUE(chooseEditorWithTheKeys(true));
    QComboBox* editors = chooseEditorWithTheKeys(false);
    ASSERT_TRUE(editors);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolbarHas(ids::openInEditor()); }));

    // The strip's own menu, asked for with a right click.
    VKLToolbar* strip = m_controller->toolbar();
    const QPoint free(strip->width() - 2, strip->height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, free, strip->mapToGlobal(free));
    QApplication::sendEvent(strip, &rightClick);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QAction* small = menu->actions().value(0);
    ASSERT_TRUE(small);
    ASSERT_EQ(small->text(), "Use Small Size");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(small).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->isSmallSize(); }));
    EXPECT_TRUE(toolbarHas(ids::openInEditor()));
    EXPECT_TRUE(VKLToolbarArrangement::current().contains(ids::openInEditor()))
        << VKLToolbarArrangement::current().join('|').toStdString();

    // Without an editor the button goes, from the stored arrangement too.
    QTest::keyClick(editors, Qt::Key_End);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toolbarHas(ids::openInEditor()); }));
    EXPECT_FALSE(VKLToolbarArrangement::current().contains(ids::openInEditor()));
}

namespace {

// The list the window's active pane shows; null while it shows another view.
VKLSpaceListView* activeList(VKLTarnixWindowController& controller)
{
    VKLSpaceSquareView* pane = controller.viewController()->activePane();
    return pane ? qobject_cast<VKLSpaceListView*>(pane->contentView()) : nullptr;
}

// The list's row of `name` in `column`, invalid while it has none.
QModelIndex listRow(VKLTarnixWindowController& controller, const QString& name,
                    VKLSpaceViewColumnId column = VKLSpaceViewColumnId::name)
{
    VKLSpaceListView* list = activeList(controller);
    const VKLFileEntryPtr entry = list && list->root() ? list->root()->childNamed(name) : nullptr;
    return entry ? list->model()->indexOf(*entry, VKLSpaceListModel::columnOf(column))
                 : QModelIndex();
}

} // namespace

// General › "Calculate all sizes", ticked while a list shows a folder, fills in the folder's
// size in that list; unticked, the size goes again.
TEST_F(VKLPreferencesReachOpenWindowsTest, CalculateAllSizesReachesAnOpenList)
{
    writeFile(path("shown/box/data.bin"), QByteArray(1500, 'x'));
    const auto sizeText = [&] {
        return listRow(*m_controller, "box", VKLSpaceViewColumnId::size).data().toString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return sizeText() == "--"; })) << sizeText().toStdString();
    auto* general = openTab<VKLGeneralSettingsView>(QStringLiteral("zu_settings_general"));
    ASSERT_TRUE(general);
    clickBox(*general->calculateAllSizeButton);
    ASSERT_TRUE(VKLConf::calculateAllSizes().value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizeText() == "2 KB"; })) << sizeText().toStdString();
    clickBox(*general->calculateAllSizeButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizeText() == "--"; })) << sizeText().toStdString();
}

// General › Text size, chosen with the keys while a list is open, sets its rows in the new
// size: each row is tall enough for a line of it.
TEST_F(VKLPreferencesReachOpenWindowsTest, ATextSizeReachesAnOpenList)
{
    writeFile(path("shown/named.txt"), "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRow(*m_controller, "named.txt").isValid(); }));
    auto* general = openTab<VKLGeneralSettingsView>(QStringLiteral("zu_settings_general"));
    ASSERT_TRUE(general);
    QTest::keyClick(general->textsizeButton, Qt::Key_End);
    ASSERT_EQ(VKLConf::filenameFontsize().value(), 16.0);
    VKLSpaceListView* list = activeList(*m_controller);
    ASSERT_TRUE(list);
    QFont font = list->outlineView()->font();
    font.setPointSizeF(16);
    const int line = QFontMetrics(font).height();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex row = listRow(*m_controller, "named.txt");
        return row.isValid() && list->outlineView()->visualRect(row).height() >= line;
    })) << list->outlineView()->visualRect(listRow(*m_controller, "named.txt")).height()
        << " px for a line of " << line;
}
