/*
 * Exercises the preferences window and some of its pages, checking both what they show and what
 * they write to the settings, the template list and the disk. The window cases go through the one
 * controller that instance() returns, which survives close() and keeps its current tab and its
 * pages. The cases for new files and open mode instead hold a page object in their fixture and
 * call its setup() and reload() directly, with recording fakes in place of alerts, the clipboard
 * or started programs. Page factories, the date clock and locale and the quit hook are
 * process-wide, so a case that replaces one puts it back.
 */
#include "App/VKLShellHooks.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLDateExpression.h"
#include "Core/VKLNewFileTemplates.h"
#include "Platform/Desktop/Clipboard.h"
#include "PreferencesTestSupport.h"
#include "Services/VKLNewFileTemplateModel.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/TarnixTest.h"
#include "UI/Preferences/VKLNewfileExpressionTipsViewController.h"
#include "UI/Preferences/VKLNewfileSettingsView.h"
#include "UI/Preferences/VKLOpenModeSettingsView.h"
#include "UI/Preferences/VKLPreferencesWindowController.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QToolBar>
#include <array>

namespace {

using tarnix::test::choose;

// A page that counts how it is made and used.
class CountingPage : public VKLSettingsView {
public:
    // Static because the pages are built inside a factory, where a case has no object to ask. It
    // outlives a case, so SetUp() sets it back to 0.
    static inline int made = 0;
    int setups = 0;
    int reloads = 0;
    // -1 stands for "selectTab() was not called", since a real tab index starts at 0.
    int innerTab = -1;
    CountingPage() { ++made; }
    void setup() override { ++setups; }
    void reload() override { ++reloads; }
    void selectTab(int index) override { innerTab = index; }
};

// Puts a CountingPage behind the sidebar and archive tabs for the length of each case; the other
// tabs keep their real pages.
class VKLPreferencesWindowTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        CountingPage::made = 0;
        // setPageFactory() hands back the factory it replaces. Pushing these in the order of
        // kStandIns makes m_real[i] the real factory of kStandIns[i], which TearDown() relies on.
        for (const char* tab : kStandIns)
            m_real.push_back(VKLPreferencesWindowController::setPageFactory(
                tab, [] { return new CountingPage; }));
    }
    // The real pages go back, so the cases after these show them.
    void TearDown() override
    {
        // Bounded by m_real, not kStandIns, so that only tabs whose factory was really replaced
        // are restored.
        for (size_t i = 0; i < m_real.size(); ++i)
            VKLPreferencesWindowController::setPageFactory(kStandIns[i], m_real[i]);
        TarnixTest::TearDown();
    }
    // Needs show() to have run, as instance() is used unchecked. The result is null when the tab's
    // page is not a CountingPage, so callers assert on it. The cast is dynamic_cast because
    // CountingPage has no Q_OBJECT, which qobject_cast demands.
    static CountingPage* page(const char* tab)
    {
        return dynamic_cast<CountingPage*>(
            VKLPreferencesWindowController::instance()->lazySettingsView(tab));
    }

private:
    static constexpr std::array<const char*, 2> kStandIns{"zu_settings_sidebar",
                                                          "zu_settings_archive"};
    std::vector<VKLPreferencesWindowController::PageFactory> m_real;
};

TEST_F(VKLPreferencesWindowTest, ToolbarListsTheNineTabsInOrder)
{
    VKLPreferencesWindowController::show();
    auto* controller = VKLPreferencesWindowController::instance();
    QStringList shown;
    // Each toolbar action carries its tab's identifier in data(), so the order can be checked
    // without depending on the visible titles.
    for (QAction* action : controller->toolbar()->actions())
        shown.append(action->data().toString());
    EXPECT_EQ(shown, (QStringList{
                         "zu_settings_general", "zu_settings_habit", "zu_settings_quick_launch",
                         "zu_settings_hotkeys", "zu_settings_context_menu", "zu_settings_sidebar",
                         "zu_settings_newfiles", "zu_settings_open_mode", "zu_settings_archive"}));
    EXPECT_EQ(controller->currentTab(), "zu_settings_general");
    EXPECT_TRUE(controller->toolbar()->actions().front()->isChecked());
    EXPECT_EQ(controller->currentView()->width(), VKLPreferencesWindowController::pageWidth);
    // Opening the window must not write defaults into the store: a key appears there only once
    // something is changed.
    EXPECT_TRUE(platform::SettingsStore::shared().keys().isEmpty());
}

// Follows one page through its life: setup() runs once when the page is made, reload() each time
// it comes into view. The reload count goes 1 on the first visit, 2 after leaving for General and
// returning, and 3 after the window is closed and shown again.
TEST_F(VKLPreferencesWindowTest, PagesAreMadeOnceAndReloadedOnEveryShowing)
{
    VKLPreferencesWindowController::show();
    auto* controller = VKLPreferencesWindowController::instance();
    // Position 8 is the last of the nine tabs, the archive.
    controller->toolbar()->actions().at(8)->trigger();
    CountingPage* archive = page("zu_settings_archive");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->setups, 1);
    EXPECT_EQ(archive->reloads, 1);
    controller->switchTo("zu_settings_general");
    controller->switchTo("zu_settings_archive");
    // The counter covers both replaced tabs, so 1 also proves that the sidebar page was not built
    // ahead of being needed.
    EXPECT_EQ(CountingPage::made, 1);
    EXPECT_EQ(archive->setups, 1);
    EXPECT_EQ(archive->reloads, 2);

    // Closed on the archive tab, it opens there again, reloaded, with the same page.
    controller->close();
    VKLPreferencesWindowController::show();
    EXPECT_EQ(VKLPreferencesWindowController::instance(), controller);
    EXPECT_EQ(controller->currentTab(), "zu_settings_archive");
    EXPECT_EQ(archive->reloads, 3); // by show() alone: the tab was not switched
    EXPECT_TRUE(controller->toolbar()->actions().at(8)->isChecked());
    // An unknown identifier leaves the window without a page instead of keeping the previous one,
    // so currentView() can be null.
    controller->switchTo("no such tab");
    EXPECT_EQ(controller->currentView(), nullptr);
}

TEST_F(VKLPreferencesWindowTest, SidebarMenuOpensAnInnerTab)
{
    VKLPreferencesWindowController::show();
    // One call has to do two things: switch the window to the sidebar tab, checked below as
    // toolbar position 5, and pass the 3 on to that page's selectTab().
    VKLPreferencesWindowController::instance()->showSidebarTab(3);
    CountingPage* sidebar = page("zu_settings_sidebar");
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(CountingPage::made, 1);
    EXPECT_EQ(sidebar->innerTab, 3);
    EXPECT_TRUE(
        VKLPreferencesWindowController::instance()->toolbar()->actions().at(5)->isChecked());
}

// The page is a member and so is constructed before SetUp() runs. Its setup() and reload() are
// therefore called by hand, once the data center has started and the alert fake is installed.
class VKLNewfilePageTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        VKLDataCenter::shared().start();
        alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        m_page.setup();
        m_page.reload();
    }
    // Joins the name on unchanged: a date expression in it is not expanded, and "../" would lead
    // out of the folder.
    QString templateFile(const QString& name) const
    {
        return VKLDataCenter::shared().newfileTemplatePath() + "/" + name;
    }
    // Replaces the selection with these rows. The clearing is done once, before the loop, because
    // the Select flag only adds: clearing at each row would leave just the last one selected.
    void select(std::initializer_list<int> rows)
    {
        m_page.newfilesTableView->clearSelection();
        for (int row : rows)
            m_page.newfilesTableView->selectionModel()->select(m_page.model()->index(row),
                                                               QItemSelectionModel::Select);
    }
    tarnix::test::RecordingAlertPresenter* alerts = nullptr;
    VKLNewfileSettingsView m_page;
};

TEST_F(VKLNewfilePageTest, AddRemoveAndRenameWriteListAndFiles)
{
    const QString untitled = VKLConf::untitledFileName();
    EXPECT_TRUE(platform::SettingsStore::shared().keys().isEmpty());
    m_page.addButton->click();
    // One click gives two entries because the list starts with an untitled one that is not stored
    // yet, as the empty store above shows. Equal names are allowed side by side.
    EXPECT_EQ(VKLNewFileTemplates::templates(), (QStringList{untitled, untitled}));
    // Adding an entry touches the list only; no template file is created for it.
    EXPECT_FALSE(QFile::exists(templateFile(untitled)));

    writeFile(templateFile(untitled), "body");
    // The typed name is trimmed, so "  notes.md \n" is stored as "notes.md". The file moves along
    // with the renamed row, even though row 0 still bears the old name.
    m_page.model()->setData(m_page.model()->index(1), "  notes.md \n", Qt::EditRole);
    EXPECT_EQ(VKLNewFileTemplates::templates(), (QStringList{untitled, "notes.md"}));
    EXPECT_TRUE(QFile::exists(templateFile("notes.md")));
    EXPECT_FALSE(QFile::exists(templateFile(untitled)));

    // A name that would leave the folder keeps every file where it is.
    writeFile(path("outside"), "x");
    m_page.model()->setData(m_page.model()->index(1), "../../../outside", Qt::EditRole);
    EXPECT_TRUE(QFile::exists(templateFile("notes.md")));
    EXPECT_TRUE(QFile::exists(path("outside")));
    EXPECT_EQ(VKLNewFileTemplates::templates(), (QStringList{untitled, "notes.md"}));

    select({0, 1});
    m_page.removeButton->click();
    EXPECT_TRUE(VKLNewFileTemplates::templates().isEmpty());
    EXPECT_TRUE(QFile::exists(path("outside")));
    // An emptied list is stored as empty: reading it again gives 0 rows and does not bring the
    // initial untitled entry back.
    m_page.reload();
    EXPECT_EQ(m_page.model()->rowCount(), 0);
}

// A name typed in the table that cannot be one file's name is refused with a message: the
// template keeps its name and its file, which would otherwise stay behind under the old name.
TEST_F(VKLNewfilePageTest, ANameThatIsNoFileNameIsRefusedAndTheTemplateKept)
{
    VKLNewFileTemplates::storeTemplates({"notes.md"});
    writeFile(templateFile("notes.md"), "body");
    // SetUp() has already loaded the page with the earlier list, so it must be read again after
    // the templates are stored.
    m_page.reload();
    m_page.resize(500, 400);
    m_page.show();
    // The clicks, keys and focus changes below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    QListView& table = *m_page.newfilesTableView;
    // Covers a separator inside the name, a separator alone, nothing at all, blanks that trim to
    // nothing, and the two directory names.
    for (const QString typed : {"a/b.md", "/", "", "   ", ".", ".."}) {
        SCOPED_TRACE(typed.toStdString());
        // Without this the wait below would be satisfied at once by the message of the previous
        // name.
        alerts->messages.clear();
        const QRect row = table.visualRect(m_page.model()->index(0));
        // The click makes the row current, and F2 then opens the editor on the current row.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, row.center());
        QTest::keyClick(&table, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // The table creates its editor itself and offers no pointer to it, so it is recognised as
        // the focused line edit that lies inside the table.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return editor && table.isAncestorOf(editor);
        }));
        // The old name is removed explicitly: for the empty case keyClicks() types nothing, and
        // Return would otherwise just confirm "notes.md".
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts->messages.empty(); }));
        EXPECT_TRUE(alerts->messages.front().text.contains(QStringLiteral("can’t be used")))
            << alerts->messages.front().text.toStdString();
        EXPECT_EQ(VKLNewFileTemplates::templates(), QStringList{"notes.md"});
        EXPECT_EQ(m_page.model()->index(0).data().toString(), "notes.md");
        EXPECT_TRUE(QFile::exists(templateFile("notes.md")));
    }
}

TEST_F(VKLNewfilePageTest, ChosenFileBecomesTheTemplateFile)
{
    // The file is kept under the literal name, with $date(yyyy) unexpanded, so the template can be
    // found again whatever the date is.
    VKLNewFileTemplates::storeTemplates({"Report $date(yyyy).md"});
    m_page.reload();
    writeFile(path("chosen.md"), "first");
    m_page.newfilesTableView->setCurrentIndex(m_page.model()->index(0));
    m_page.model()->chooseTemplateFile(0, path("chosen.md"));
    QFile file(templateFile("Report $date(yyyy).md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "first");
}

TEST_F(VKLNewfilePageTest, DragsReorderOnlyWithinTheTable)
{
    const QStringList items{"A", "B", "C", "D"};
    // The target row counts positions in the list before the move. Taking out A and C leaves B, D;
    // of the two, only A stood above row 2, so the insertion point drops from 2 to 1 and the
    // result is B, A, C, D.
    EXPECT_EQ(VKLNewFileTemplateModel::reordered(items, {0, 2}, 2),
              (QStringList{"B", "A", "C", "D"}));
    EXPECT_EQ(VKLNewFileTemplateModel::reordered(items, {3}, 0), (QStringList{"D", "A", "B", "C"}));

    VKLNewFileTemplates::storeTemplates(items);
    m_page.reload();
    auto* model = m_page.model();
    std::unique_ptr<QMimeData> drag(model->mimeData({model->index(3)}));
    // A second model over the same stored templates, dragging the same row: the two drags differ
    // only in the model they come from, so that alone must cause the refusal.
    VKLNewFileTemplateModel other;
    other.reload();
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(3)}));
    EXPECT_FALSE(model->canDropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
    // With four rows, 5 lies past the end of the list.
    EXPECT_FALSE(model->canDropMimeData(drag.get(), Qt::MoveAction, 5, 0, {}));
    // Qt reports a drop onto an item, as opposed to between items, as row -1 with that item as
    // parent. Only drops between rows make sense for reordering.
    EXPECT_FALSE(model->canDropMimeData(drag.get(), Qt::MoveAction, -1, -1, model->index(1)));
    ASSERT_TRUE(model->dropMimeData(drag.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(VKLNewFileTemplates::templates(), (QStringList{"D", "A", "B", "C"}));
}

TEST_F(VKLNewfilePageTest, TipsShowTheExamplesAtTheClick)
{
    // A fixed moment in UTC and a fixed locale make the text the same on every machine: 14:07:09
    // gives "2:07 PM" for h:mm a, and 5 March 2024 gives "Tuesday" for EEEE.
    VKLDateExpression::setClock(
        [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc()); });
    VKLDateExpression::setLocale("en_US");
    EXPECT_EQ(VKLNewfileExpressionTipsViewController::examplesText(),
              "$date(yyyy-MM-dd HH:mm:ss).txt  =>  2024-03-05 14:07:09.txt\n\n"
              "$date(MMM d, EEEE, h:mm a).txt  =>  Mar 5, Tuesday, 2:07 PM.txt\n\n"
              "$date(MMMM yyyy).txt  =>  March 2024.txt\n\n");
    // Clears both overrides for the cases that follow. This is reached even on a mismatch, since
    // EXPECT_EQ does not leave the function as ASSERT_EQ would.
    VKLDateExpression::setClock({});
    VKLDateExpression::setLocale({});
}

// Replaces the page's surroundings: clipboard, alerts, started programs and the reader of the
// desktop's folder viewer. The pointers are borrowed and serve only to inspect or answer the
// fakes.
class VKLOpenModePageTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        VKLDataCenter::shared().start();
        auto clipboard = std::make_unique<tarnix::test::FakeClipboard>();
        // The pointer is taken before the move, after which the local unique_ptr is empty.
        m_clipboard = clipboard.get();
        platform::Clipboard::setGeneral(std::move(clipboard));
        m_alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        m_runner = &tarnix::test::installFake<tarnix::test::RecordingProcessRunner>();
        m_page.viewerReader = [] {
            VKLFolderViewerState state;
            state.viewerName = "Example Files";
            state.setupCommand = "setup;";
            state.restoreCommand = "restore;";
            return state;
        };
    }
    // Reloads the page and returns once the viewer's state has arrived. wait() counts only signals
    // emitted while it runs, so viewerShown has to come from the event loop after m_page.reload()
    // returns. A failed assertion here ends this helper only; the calling case goes on.
    void reload()
    {
        QSignalSpy shown(&m_page, &VKLOpenModeSettingsView::viewerShown);
        m_page.reload();
        ASSERT_TRUE(shown.wait());
    }
    tarnix::test::FakeClipboard* m_clipboard = nullptr;
    tarnix::test::RecordingAlertPresenter* m_alerts = nullptr;
    tarnix::test::RecordingProcessRunner* m_runner = nullptr;
    VKLOpenModeSettingsView m_page;
};

TEST_F(VKLOpenModePageTest, WorkspaceChoiceAndDisplayMode)
{
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData({}, VKLConf::defaultSpaceName()));
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData({}, "Work"));
    reload();
    // Displaying the default workspace as the choice must not store it as one.
    EXPECT_TRUE(platform::SettingsStore::shared().keys().isEmpty());
    EXPECT_EQ(m_page.openToButton->currentText(), VKLConf::defaultSpaceName());
    EXPECT_EQ(m_page.fileViewerButton->currentText(), "Example Files");
    // The viewer's name is shown for information; it cannot be chosen here.
    EXPECT_FALSE(m_page.fileViewerButton->isEnabled());

    choose(*m_page.openToButton, 1); // "New Workspace"
    // A new workspace is stored as the empty string. After the reload that value must select the
    // entry with data 1 again, and not be taken for "no choice" and shown as the default
    // workspace.
    EXPECT_EQ(VKLConf::openToWorkspace().value(), "");
    reload();
    EXPECT_EQ(m_page.openToButton->currentData(), 1);

    m_page.openToButton->setCurrentIndex(m_page.openToButton->findText("Work"));
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // it is sent by hand with the new index.
    Q_EMIT m_page.openToButton->activated(m_page.openToButton->currentIndex());
    EXPECT_EQ(VKLConf::openToWorkspace().value(), "Work");
    // A stored name whose workspace does not exist falls back to the default workspace in the
    // list.
    VKLConf::openToWorkspace().set("Gone");
    reload();
    EXPECT_EQ(m_page.openToButton->currentText(), VKLConf::defaultSpaceName());

    choose(*m_page.folderDisplayButton, 1);
    EXPECT_EQ(VKLConf::openFolderDisplayMode().value(), 1);
}

TEST_F(VKLOpenModePageTest, ClickCopiesTheCommandAndOffersTheTerminal)
{
    writeFile(path("bin/terminal"));
    QFile::setPermissions(path("bin/terminal"), QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    VKLConf::terminalApp().set(path("bin/terminal"));
    reload();
    // A file URL is placed first, so that the checks below show the copy replaces the whole
    // clipboard and does not merely add text beside the old content.
    m_clipboard->setContent({QUrl::fromLocalFile(path("old"))});
    m_page.clickableBoxClicked(*m_page.setupCommandBox);
    EXPECT_EQ(m_clipboard->string("text/plain"), "setup;");
    EXPECT_TRUE(m_clipboard->fileUrls().isEmpty());
    // Declining the offer starts nothing, yet the command stays copied: the copy happens before
    // the question and does not depend on its answer.
    ASSERT_TRUE(m_alerts->answer(false));
    EXPECT_EQ(m_clipboard->string("text/plain"), "setup;");
    EXPECT_TRUE(m_runner->detached.empty());

    m_page.clickableBoxClicked(*m_page.restoreCommandBox);
    EXPECT_EQ(m_clipboard->string("text/plain"), "restore;");
    ASSERT_TRUE(m_alerts->answer(true));
    // Waited for, as the start may come only after the answer has been handled by the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_runner->detached.size() == size_t(1); }));
}

} // namespace

#include "../Basic/Screenshot.h"

namespace {

// Under Xvfb with TARNIX_TEST_SCREENSHOTS set, one picture per tab for a look by eye.
using VKLPreferencesLookTest = tarnix::test::TarnixTest;

TEST_F(VKLPreferencesLookTest, EveryTab)
{
    VKLPreferencesWindowController::show();
    auto* controller = VKLPreferencesWindowController::instance();
    for (const auto& tab : VKLPreferencesWindowController::tabs()) {
        controller->switchTo(tab.identifier);
        // Lets the layout and painting of the new page happen before the picture is taken.
        QCoreApplication::processEvents();
        tarnix::test::saveScreenshot(tarnix::test::screenArea(*controller->window(), 4),
                                     tab.identifier);
    }
    controller->close();
    // The loop ends on the last tab, and close() does not reset it.
    EXPECT_EQ(controller->currentTab(), "zu_settings_archive");
}

} // namespace

#include "UI/Basic/VKLWrappedCheckBox.h"
#include "UI/Preferences/VKLSidebarSettingsView.h"

#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The window as a user opens a page: its toolbar button clicked.
class VKLPreferencesPagesShownTest : public tarnix::test::TarnixTest {
protected:
    // Answers the page the controller now shows, which may be null. An identifier that matches no
    // button clicks nothing, and the check on currentTab() reports it.
    VKLSettingsView* open(const QString& tab)
    {
        VKLPreferencesWindowController::show();
        auto* controller = VKLPreferencesWindowController::instance();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        QToolBar* bar = controller->toolbar();
        for (QAction* action : bar->actions()) {
            if (action->data().toString() == tab)
                QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
        }
        EXPECT_EQ(controller->currentTab(), tab);
        return controller->currentView();
    }
    void TearDown() override
    {
        // The controller is shared between cases, so its window is closed here; it may not exist
        // if a case never opened it.
        if (auto* controller = VKLPreferencesWindowController::instance())
            controller->close();
        TarnixTest::TearDown();
    }
};

// A clicked row is highlighted on both its lines, the folder's name and its path below.
TEST_F(VKLPreferencesPagesShownTest, ASelectedBookmarkIsHighlightedOnBothLines)
{
    makeDir(path("Projects"));
    // Stored before the window is opened, so that the page finds the folder when it fills its
    // list.
    VKLConf::cachedFavoriteUrls().set({VKLConf::folderUrlString(path("Projects"))});
    auto* page = dynamic_cast<VKLSidebarSettingsView*>(open("zu_settings_sidebar"));
    ASSERT_TRUE(page);
    QListView* list = page->bookmarkTableView;
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(list->selectionModel()->isRowSelected(0, {}));
    const QImage image = list->viewport()->grab().toImage();
    // The grabbed image is measured in device pixels while visualRect() is in logical ones. At a
    // ratio of 2, the logical point (100, 20) is pixel (200, 40).
    const qreal ratio = image.devicePixelRatio();
    // A palette can hold different highlight colours for active and inactive windows, and the
    // window manager decides which this one is.
    const QPalette::ColorGroup group =
        list->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QColor highlight = list->palette().color(group, QPalette::Highlight);
    // Right of both texts: the second line stands on the selection colour, and the first on
    // it too (the style may shade the current row's first line a little).
    const QColor first = image.pixelColor(QPoint(row.right() - 10, row.top() + 5) * ratio);
    const QColor second = image.pixelColor(QPoint(row.right() - 10, row.bottom() - 3) * ratio);
    EXPECT_EQ(second.rgb(), highlight.rgb()) << second.name().toStdString();
    // The shading allowance is per channel: a highlight with red 100 accepts 70 to 130 in the
    // first line.
    for (const int apart : {first.red() - highlight.red(), first.green() - highlight.green(),
                            first.blue() - highlight.blue()})
        EXPECT_LE(std::abs(apart), 30) << first.name().toStdString();
}

// A Habits title too long for the page wraps onto a second line instead of being cut, and a
// click on it sets its box as a click on a box's title does.
TEST_F(VKLPreferencesPagesShownTest, HabitTitlesWrapAndTakeClicks)
{
    QWidget* page = open("zu_settings_habit");
    ASSERT_TRUE(page);
    VKLWrappedCheckBox* row = nullptr;
    // Found by its full title, so rewording that title in the page makes the assertion below fail.
    for (auto* each : page->findChildren<VKLWrappedCheckBox*>()) {
        if (each->label()->text() == "Double click on empty space goes to the enclosing folder")
            row = each;
    }
    ASSERT_TRUE(row);
    QLabel* label = row->label();
    const QFontMetrics metrics(label->font());
    // Measures the height the text needs when wrapped at the label's present width. The 10000 is
    // simply more height than it can use, so the width alone decides the number of lines.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.height(), label->height());
    // The label's right edge, in the page's coordinates, must not run past the page: a wide label
    // would need no wrapping but would be cut off there.
    EXPECT_LE(label->mapTo(page, QPoint(label->width(), 0)).x(), page->width());

    EXPECT_FALSE(row->box()->isChecked());
    // Lands on the title, not on the box, so the label itself has to pass the click on.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(row->box()->isChecked());
    EXPECT_EQ(VKLConf::doubleClickBlankAction().value(), 1);
    // The visible title is a separate label, so the box has to carry the same text as its
    // accessible name.
    EXPECT_EQ(row->box()->accessibleName(), label->text());
}

// Ctrl+Q quits from the preferences as from any workspace window, by the program's one Quit
// (which asks first while work runs), wherever the keyboard is on the page.
TEST_F(VKLPreferencesPagesShownTest, CtrlQQuitsFromThePreferences)
{
    int quits = 0;
    auto& hooks = VKLShellHooks::shared();
    // Copies the old hook before it is replaced and restores it on every way out, including a
    // failed assertion. As the guard is declared after quits, it runs first on leaving, so no hook
    // keeps a reference to a dead counter.
    const auto restore = qScopeGuard([&hooks, before = hooks.quit] { hooks.quit = before; });
    hooks.quit = [&quits] { ++quits; };
    QWidget* page = open("zu_settings_habit");
    ASSERT_TRUE(page);
    QWidget* window = page->window();
    window->activateWindow();
    // Keyboard focus belongs to the active window, so setFocus() below would not show in
    // focusWidget() before this holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
    auto* box = page->findChild<QCheckBox*>();
    ASSERT_TRUE(box);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }));

    // Sent once to a focused control inside the page and once to the window itself. The count must
    // rise by exactly one each time: a shortcut handled twice would fail as surely as one that is
    // missed.
    QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 2);
}

} // namespace
