// Keys go where the user put them: a view key pressed during a rename saves it and leaves the
// keyboard in that pane's new view; a window closed during a rename saves it; a pane that
// finishes loading takes nothing from the location field; a folder Tab completes ends in "/".
// The window is the real one with the application's menus, driven by keys and clicks.

#include "Core/VKLColors.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLTarnixData.h"
#include "Model/VKLSpaceViewColumnId.h"
#include "Platform/Files/FileSystem.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "Support/EventDrain.h"
#include "Support/Eventually.h"
#include "Support/WorkerGate.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/App/VKLWorkspaceCommands.h"
#include "UI/Basic/QtAlertPresenter.h"
#include "UI/Basic/VKLAppearanceApplier.h"
#include "UI/PathView/VKLPathCompletionList.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Controller = VKLTarnixWindowController;
using Type = VKLSpaceViewType;

struct ViewKey {
    Qt::Key key;
    Type type;
    const char* name;
};

const ViewKey kIcons{Qt::Key_1, Type::icons, "icons"};
const ViewKey kList{Qt::Key_2, Type::list, "list"};
const ViewKey kColumns{Qt::Key_3, Type::columns, "columns"};

class VKLPaneKeyboardTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("home");
    }
    void TearDown() override
    {
        platform::FileSystem::shared().setFaultHook({});
        WorkspaceWindowTest::TearDown();
    }

    // A window of two panes side by side on `left` and `right` in the view of `view`, with the
    // application's menus; waits until it is the active window.
    void openWindow(const QString& left, const QString& right, const ViewKey& view = kList)
    {
        VKLTarnixData data;
        data.layoutId = 1;
        for (int index = 0; index < 2; ++index) {
            VKLSpaceData pane;
            pane.root = index == 0 ? left : right;
            pane.viewType = qint64(view.type);
            data.panes[size_t(index)] = pane;
        }
        ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(data, QStringLiteral("Keys")));
        delegate = std::make_unique<VKLAppDelegate>();
        delegate->setUpShell([] { return false; });
        VKLWorkspaceCommands::openWorkspace(QStringLiteral("Keys"));
        controller = Controller::opened(QStringLiteral("Keys"));
        ASSERT_TRUE(controller);
        host = controller->host();
        host->resize(1200, 700);
        QApplication::setActiveWindow(host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    }

    VKLSpaceSquareView* paneAt(int index) const
    {
        return controller->viewController()->squares()[size_t(index)];
    }
    VKLSpaceSquareView* activePane() const { return controller->viewController()->activePane(); }

    // Whether a pane's view shows its folder loaded, since until then it takes no key.
    bool shown(int index) const
    {
        VKLSpaceView* view = paneAt(index)->contentView();
        return view && view->isVisible() && view->root() && view->root() == paneAt(index)->root() &&
               view->spaceStatus() == VKLSpaceStatus::normal;
    }

    // The first pane is active, shows its folder in the view of `view` and holds the keyboard.
    bool firstPaneHoldsKeys(const ViewKey& view) const
    {
        return QTest::qWaitFor([&] {
            VKLSpaceSquareView* pane = paneAt(0);
            QWidget* focus = QApplication::focusWidget();
            return activePane() == pane && pane->viewType() == view.type && shown(0) && focus &&
                   pane->contentView()->isAncestorOf(focus);
        });
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // A click on the item named `name` in the item view that holds the keyboard, once that view
    // lists it: a loaded folder's rows reach the view in slices of the main thread's turns, more
    // of them the busier the machine.
    static bool clickItem(const QString& name)
    {
        QPointer<QAbstractItemView> items =
            qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
        if (!items || !items->model())
            return false;
        QModelIndexList found;
        QTest::qWaitFor([&] {
            if (!items || !items->model())
                return true;
            found = items->model()->match(items->model()->index(0, 0, items->rootIndex()),
                                          Qt::DisplayRole, name, 1, Qt::MatchExactly);
            return !found.isEmpty();
        });
        if (!items || found.isEmpty())
            return false;
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                          items->visualRect(found.front()).center(),
                          QApplication::doubleClickInterval());
        return true;
    }

    // The rename field of the first pane, once it holds the keyboard with the base name of
    // `name` chosen (each view chooses it once its field is set up).
    QWidget* renameField(const QString& name) const
    {
        const QString base = name.left(name.lastIndexOf(u'.'));
        QWidget* field = nullptr;
        QTest::qWaitFor([&] {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !paneAt(0)->contentView()->isAncestorOf(focus))
                return false;
            if (auto* line = qobject_cast<QLineEdit*>(focus); line && line->selectedText() == base)
                field = line;
            if (auto* text = qobject_cast<QTextEdit*>(focus);
                text && text->textCursor().selectedText() == base)
                field = text;
            return field != nullptr;
        });
        return field;
    }

    // Shows the view, selects the file by a click and opens its rename with F2.
    QWidget* startRename(const ViewKey& view, const QString& name)
    {
        press(view.key, Qt::ControlModifier);
        if (!firstPaneHoldsKeys(view) || !clickItem(name))
            return nullptr;
        if (!QTest::qWaitFor([&] { return selectedNames() == QStringList{name}; }))
            return nullptr;
        press(Qt::Key_F2);
        return renameField(name);
    }

    QStringList selectedNames() const
    {
        QStringList names;
        for (const VKLFileEntryPtr& entry : paneAt(0)->contentView()->selectedItems())
            names << entry->name;
        return names;
    }

    VKLPathTextField* locationField() const { return paneAt(0)->pathView()->textField(); }

    // Opens the first pane's location field with Ctrl+L; true once it holds the keyboard.
    bool openLocation() const
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : host.data(), Qt::Key_L, Qt::ControlModifier);
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == locationField(); });
    }

    std::unique_ptr<VKLAppDelegate> delegate;
    Controller* controller = nullptr;
    QPointer<VKLTabHostWindow> host;
};

// F2, a new name, then the key of another view: the file has the new name, and the keyboard
// stays in the same pane, in its new view, on the renamed file; from and to every view. F2
// again in the open field changes nothing.
TEST_F(VKLPaneKeyboardTest, AViewKeyDuringARenameSavesItAndKeepsThePane)
{
    writeFile(path("home/left/first.txt"), "1");
    writeFile(path("home/right/other.txt"), "2");
    ASSERT_NO_FATAL_FAILURE(openWindow(path("home/left"), path("home/right")));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    const std::pair<ViewKey, ViewKey> switches[] = {
        {kList, kIcons},    {kIcons, kList},    {kList, kColumns},
        {kColumns, kIcons}, {kIcons, kColumns}, {kColumns, kList},
    };
    QString current = QStringLiteral("first.txt");
    int turn = 0;
    for (const auto& [from, to] : switches) {
        const std::string label = std::string(from.name) + " to " + to.name;
        const QString base = QStringLiteral("renamed-%1").arg(++turn);
        const QString renamed = base + QStringLiteral(".txt");
        QWidget* field = startRename(from, current);
        ASSERT_TRUE(field) << label;
        QTest::keyClicks(field, base);
        press(Qt::Key_F2);
        ASSERT_EQ(QApplication::focusWidget(), field) << label;
        press(to.key, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QFile::exists(path("home/left/") + renamed) &&
                   !QFile::exists(path("home/left/") + current);
        })) << label;
        EXPECT_TRUE(firstPaneHoldsKeys(to))
            << label << ": active pane " << (activePane() == paneAt(1) ? "the second" : "other");
        EXPECT_TRUE(QTest::qWaitFor([&] { return selectedNames() == QStringList{renamed}; }))
            << label << ": " << selectedNames().join(',').toStdString();
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        EXPECT_EQ(activePane(), paneAt(0)) << label;
        current = renamed;
    }
}

// A window closed while a name is typed saves the typed name, in every view.
TEST_F(VKLPaneKeyboardTest, ClosingTheWindowDuringARenameSavesIt)
{
    for (const ViewKey& view : {kList, kIcons, kColumns}) {
        const QString folder = path(QStringLiteral("home/%1").arg(view.name));
        writeFile(folder + "/before.txt", "1");
        ASSERT_NO_FATAL_FAILURE(openWindow(folder, path("home")));
        ASSERT_EVENTUALLY(shown(0) && shown(1));
        QWidget* field = startRename(view, QStringLiteral("before.txt"));
        ASSERT_TRUE(field) << view.name;
        QTest::keyClicks(field, QStringLiteral("after"));
        host->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/after.txt"); }))
            << view.name;
        EXPECT_FALSE(QFile::exists(folder + "/before.txt")) << view.name;
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delegate.reset();
    }
}

// Ctrl+L while the panes are still reading their folders (held back here, as a busy disk holds
// them): every key typed after it goes into the location field, those typed after the folders
// came in too, until Return goes; none reaches a pane's filter. In every view.
TEST_F(VKLPaneKeyboardTest, PanesThatFinishLoadingLeaveTheLocationFieldItsKeys)
{
    const QString target = path("home/target/inner");
    makeDir(target);
    for (const ViewKey& view : {kList, kIcons, kColumns}) {
        const QString left = path(QStringLiteral("home/%1/left").arg(view.name));
        const QString right = path(QStringLiteral("home/%1/right").arg(view.name));
        writeFile(left + "/a.txt", "1");
        writeFile(right + "/b.txt", "2");
        tarnix::test::WorkerGate gate;
        platform::FileSystem::shared().setFaultHook(
            [&gate, left, right](platform::FileSystem::Step step, const QString& folder) {
                if (step == platform::FileSystem::Step::list && (folder == left || folder == right))
                    gate.block();
                return 0;
            });
        ASSERT_NO_FATAL_FAILURE(openWindow(left, right, view));
        ASSERT_TRUE(gate.waitUntilReached()) << view.name;
        ASSERT_FALSE(shown(0)) << view.name;
        ASSERT_TRUE(openLocation()) << view.name;
        const qsizetype half = target.size() / 2;
        QTest::keyClicks(locationField(), target.left(half));
        gate.open();
        ASSERT_EVENTUALLY(shown(0) && shown(1));
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        QTest::keyClicks(QApplication::focusWidget(), target.mid(half));
        EXPECT_EQ(QApplication::focusWidget(), locationField()) << view.name;
        EXPECT_EQ(locationField()->text(), target) << view.name;
        for (QLineEdit* filter : host->findChildren<QLineEdit*>("paneFilterField"))
            EXPECT_FALSE(filter->isVisible()) << view.name << " " << filter->text().toStdString();
        press(Qt::Key_Return);
        EXPECT_EVENTUALLY_EQ(paneAt(0)->root()->path(), target);
        EXPECT_EQ(activePane(), paneAt(0)) << view.name;
        platform::FileSystem::shared().setFaultHook({});
        host->close();
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delegate.reset();
    }
}

// The location field's blue border shows whole around the field Ctrl+L opens, in the light
// and the dark look: the field's own ground does not cover it where the field lies.
TEST_F(VKLPaneKeyboardTest, TheLocationFieldsBorderIsDrawnWhole)
{
    const auto restore = qScopeGuard([] {
        VKLConf::appearance().reset();
        VKLAppearanceApplier::apply();
    });
    ASSERT_NO_FATAL_FAILURE(openWindow(path("home"), path("home")));
    ASSERT_EVENTUALLY(shown(0));
    for (const int look : {1, 2}) {
        VKLConf::appearance().set(look);
        VKLAppearanceApplier::apply();
        ASSERT_TRUE(openLocation()) << look;
        VKLSpaceSquarePathView* bar = paneAt(0)->pathView();
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        const QImage shot = bar->grab().toImage();
        const QRect field = locationField()->geometry();
        // Along the straight top and bottom edges (the rounded ends are a bar's height wide at
        // most), over the width of the field.
        int covered = 0;
        for (int x = std::max(field.left(), shot.height()); x <= field.right(); ++x) {
            for (const int y : {1, shot.height() - 2})
                covered += shot.pixelColor(x, y) != accentBlueColor() ? 1 : 0;
        }
        EXPECT_EQ(covered, 0) << "look " << look << ", field " << field.left() << "-"
                              << field.right();
        press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !locationField()->isVisible(); })) << look;
    }
}

// A path typed and Return, then at once Ctrl+L and the next path, as a quick user types them
// in one go: the pane made active again by Return takes nothing from the field once the event
// loop turns, and the keys typed after that go on into it. Escape likewise.
TEST_F(VKLPaneKeyboardTest, CtrlLRightAfterReturnOrEscapeKeepsTheKeys)
{
    for (const char* folder : {"home/one", "home/two", "home/three"})
        makeDir(path(folder));
    ASSERT_NO_FATAL_FAILURE(openWindow(path("home"), path("home")));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    const struct {
        const char* label;
        QString first;
        Qt::Key ending;
        QString second;
    } cases[] = {
        {"Return", path("home/one"), Qt::Key_Return, path("home/two")},
        {"Escape", path("home/nowhere"), Qt::Key_Escape, path("home/three")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(openLocation()) << c.label;
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(locationField(), c.first);
        press(c.ending);
        press(Qt::Key_L, Qt::ControlModifier);
        const qsizetype half = c.second.size() / 2;
        QTest::keyClicks(QApplication::focusWidget(), c.second.left(half));
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        QTest::keyClicks(QApplication::focusWidget(), c.second.mid(half));
        EXPECT_EQ(QApplication::focusWidget(), locationField()) << c.label;
        EXPECT_EQ(locationField()->text(), c.second) << c.label;
        for (QLineEdit* filter : host->findChildren<QLineEdit*>("paneFilterField"))
            EXPECT_FALSE(filter->isVisible()) << c.label << " " << filter->text().toStdString();
        press(Qt::Key_Return);
        EXPECT_EVENTUALLY_EQ(paneAt(0)->root()->path(), c.second);
        ASSERT_EVENTUALLY(shown(0));
    }
}

// Tab completes a folder with its "/", so what is typed next goes on inside it, while Tab
// still steps through the folders found; Return then opens the folder itself.
TEST_F(VKLPaneKeyboardTest, TabCompletesAFolderWithASlashAndTypingGoesOnInside)
{
    for (const char* folder : {"home/Docs", "home/Downloads/Music", "home/Downloads/Movies"})
        makeDir(path(folder));
    ASSERT_NO_FATAL_FAILURE(openWindow(path("home/Docs"), path("home")));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    ASSERT_TRUE(openLocation());
    VKLSpaceSquarePathView* bar = paneAt(0)->pathView();
    // F2, the rename key, types nothing here and takes nothing.
    press(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), locationField());
    QTest::keyClicks(locationField(), path("home/Do"));
    ASSERT_EVENTUALLY(bar->completionList() && bar->completionList()->isVisible());
    press(Qt::Key_Tab);
    EXPECT_EQ(locationField()->text(), path("home/Docs/"));
    press(Qt::Key_Tab);
    EXPECT_EQ(locationField()->text(), path("home/Downloads/"));
    QTest::keyClicks(locationField(), "Mu");
    EXPECT_EVENTUALLY_EQ(bar->filteredPaths(), QStringList{path("home/Downloads/Music")});
    press(Qt::Key_Tab);
    EXPECT_EQ(locationField()->text(), path("home/Downloads/Music/"));
    press(Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(paneAt(0)->root()->path(), path("home/Downloads/Music"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(0); }));
    EXPECT_EQ(paneAt(0)->contentView()->root()->path(), path("home/Downloads/Music"));
}

} // namespace

namespace {

// A folder of one item, as a new home often is: Down selects it and F2 opens its rename, in
// every view; and again once Escape has deselected it, as the item then stays current and
// Qt's own Down would find no item past it to select.
TEST_F(VKLPaneKeyboardTest, DownThenF2RenamesTheOnlyItem)
{
    const QStringList only{QStringLiteral("only.txt")};
    for (const ViewKey& view : {kList, kIcons, kColumns}) {
        const QString folder = path(QStringLiteral("home/%1").arg(view.name));
        writeFile(folder + "/only.txt", "1");
        ASSERT_NO_FATAL_FAILURE(openWindow(folder, path("home"), view));
        ASSERT_EVENTUALLY(shown(0) && shown(1));
        ASSERT_TRUE(firstPaneHoldsKeys(view)) << view.name;
        for (const char* turn : {"fresh", "after Escape"}) {
            press(Qt::Key_Down);
            ASSERT_TRUE(QTest::qWaitFor([&] { return selectedNames() == only; }))
                << view.name << " " << turn;
            press(Qt::Key_F2);
            ASSERT_TRUE(renameField(only.front())) << view.name << " " << turn;
            press(Qt::Key_Escape);
            ASSERT_TRUE(firstPaneHoldsKeys(view)) << view.name << " " << turn;
            press(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return selectedNames().isEmpty(); }))
                << view.name << " " << turn;
        }
        EXPECT_TRUE(QFile::exists(folder + "/only.txt")) << view.name;
        host->close();
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delegate.reset();
    }
}

// A rename refused with an alert (the name is taken), the alert closed with Return: the keys
// that follow still reach the window's commands, and Ctrl+Z undoes the trashing that came next.
TEST_F(VKLPaneKeyboardTest, UndoAfterARenameRefusedByAnAlert)
{
    platform::AlertPresenter::setShared(std::make_unique<platform::QtAlertPresenter>());
    const QString folder = path("home/left");
    writeFile(folder + "/first.txt", "1");
    writeFile(folder + "/taken.txt", "2");
    ASSERT_NO_FATAL_FAILURE(openWindow(folder, path("home")));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    QWidget* field = startRename(kList, QStringLiteral("first.txt"));
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("taken"));
    press(Qt::Key_Return);
    QPointer<QMessageBox> alert;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return alert && alert->isVisible();
    }));
    QTest::keyClick(alert, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alert || !alert->isVisible(); }));
    ASSERT_TRUE(firstPaneHoldsKeys(kList));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedNames() == QStringList{"first.txt"}; }))
        << selectedNames().join(',').toStdString();
    press(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(folder + "/first.txt"); }));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/first.txt"); }));
    EXPECT_EQ(QFile::exists(folder + "/taken.txt"), true);
}

// A day's keys in the list and the icons, each reached from the columns, and in the columns
// reached from the list: Ctrl+Shift+N makes a folder with its name field open, the typed name
// and Return name it, and Ctrl+Z takes the steps back one by one; F2 renames a file and Ctrl+Z
// gives its old name back.
TEST_F(VKLPaneKeyboardTest, NewFolderRenameAndUndoByKeysInEveryView)
{
    const QString folder = path("home/left");
    writeFile(folder + "/file.txt", "1");
    ASSERT_NO_FATAL_FAILURE(openWindow(folder, path("home")));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    const auto names = [&] {
        QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        found.sort();
        return found;
    };
    const auto namesBecome = [&](const QStringList& wanted) {
        return QTest::qWaitFor([&] { return names() == wanted; });
    };
    const std::pair<ViewKey, ViewKey> visits[] = {
        {kColumns, kList}, {kColumns, kIcons}, {kList, kColumns}};
    const auto where = [&] {
        QWidget* focus = QApplication::focusWidget();
        return std::string(" focus ") + (focus ? focus->metaObject()->className() : "none") + " " +
               (focus ? focus->objectName().toStdString() : "") + " in view " +
               std::to_string(focus && paneAt(0)->contentView()->isAncestorOf(focus)) + " active " +
               std::to_string(activePane() == paneAt(0)) + " shown " + std::to_string(shown(0));
    };
    for (const auto& [away, view] : visits) {
        const std::string label = view.name;
        press(away.key, Qt::ControlModifier);
        ASSERT_TRUE(firstPaneHoldsKeys(away)) << label;
        press(view.key, Qt::ControlModifier);
        ASSERT_TRUE(firstPaneHoldsKeys(view)) << label << where();

        press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QWidget* field = renameField(QStringLiteral("untitled folder"));
        ASSERT_TRUE(field) << label << ": " << names().join('|').toStdString();
        QTest::keyClicks(field, QStringLiteral("made"));
        press(Qt::Key_Return);
        ASSERT_TRUE(namesBecome({"file.txt", "made"}))
            << label << ": " << names().join('|').toStdString();
        ASSERT_TRUE(firstPaneHoldsKeys(view)) << label << where();
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(namesBecome({"file.txt", "untitled folder"}))
            << label << ": " << names().join('|').toStdString();
        ASSERT_TRUE(firstPaneHoldsKeys(view)) << label << where();
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(namesBecome({"file.txt"})) << label << ": " << names().join('|').toStdString();

        ASSERT_TRUE(firstPaneHoldsKeys(view)) << label << where();
        QWidget* rename = startRename(view, QStringLiteral("file.txt"));
        ASSERT_TRUE(rename) << label;
        QTest::keyClicks(rename, QStringLiteral("moved"));
        press(Qt::Key_Return);
        ASSERT_TRUE(namesBecome({"moved.txt"})) << label << ": " << names().join('|').toStdString();
        ASSERT_TRUE(firstPaneHoldsKeys(view)) << label << where();
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(namesBecome({"file.txt"})) << label << ": " << names().join('|').toStdString();
    }
}

// F2 in every view, then, with the field open, another program adds a file and renames an older
// one over it: the field keeps the keyboard, and Return names the file, keeping the keys in the
// pane. The columns took the added file's place among the folder's children for a row while
// their rows waited for the rename's end, and took away the field's row instead.
TEST_F(VKLPaneKeyboardTest, AFileRenamedOverAnotherDuringARenameLeavesTheField)
{
    const QString folder = path("home/left");
    // Newest first in the columns: the added file above the renamed file, the older one last.
    const auto age = [](const QString& file, int days) {
        const timespec modified{std::time(nullptr) - days * 86400, 0};
        const timespec times[] = {modified, modified};
        return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
    };
    writeFile(folder + "/file.txt", "1");
    ASSERT_TRUE(age(folder + "/file.txt", 1));
    ASSERT_NO_FATAL_FAILURE(openWindow(folder, path("home")));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    QString current = QStringLiteral("file.txt");
    for (const ViewKey& view : {kList, kIcons, kColumns}) {
        const QString older = folder + QStringLiteral("/older in %1.txt").arg(view.name);
        const QString added = folder + QStringLiteral("/added in %1.log").arg(view.name);
        const QString renamed = QStringLiteral("in %1.txt").arg(view.name);
        writeFile(older, "2");
        ASSERT_TRUE(age(older, 2));
        QPointer<QWidget> field = startRename(view, current);
        ASSERT_TRUE(field) << view.name;
        QTest::keyClicks(field, renamed.section(u'.', 0, 0));
        writeFile(added, "3");
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(paneAt(0)->contentView()->dirtyData); }))
            << view.name;
        ASSERT_EQ(
            ::rename(QFile::encodeName(older).constData(), QFile::encodeName(added).constData()),
            0);
        // The pane has taken in the rename once the older name has left its folder.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const VKLFileEntryPtr root = paneAt(0)->contentView()->root();
            return root && !root->childNamed(QFileInfo(older).fileName());
        })) << view.name;
        ASSERT_TRUE(field) << view.name;
        ASSERT_EQ(QApplication::focusWidget(), field.data()) << view.name;
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/" + renamed); }))
            << view.name;
        EXPECT_TRUE(firstPaneHoldsKeys(view)) << view.name;
        current = renamed;
    }
}

} // namespace

namespace {

// F2, a typed name and Return in the columns, in the root's column and in a folder's column
// right of it, while another program adds a file to that folder (the rows wait for the rename's
// end): once the file has its new name the keyboard is in the column that lists it, on the
// renamed file, the other program's file is listed, and the next arrow key moves the selection
// there. The rows shown anew with the field still open took the field, and the keyboard went
// to the other pane.
TEST_F(VKLPaneKeyboardTest, ReturnAfterARenameInTheColumnsKeepsTheKeysInItsColumn)
{
    const QString folder = path("home/left");
    writeFile(folder + "/file.txt", "1");
    writeFile(folder + "/sub/a.txt", "2");
    writeFile(folder + "/sub/b.txt", "3");
    // Newest first, as the columns sort by default, one order whatever the clock's grain:
    // sub above file.txt, b.txt above a.txt.
    const std::pair<const char*, int> ages[] = {
        {"/file.txt", 3}, {"/sub", 1}, {"/sub/a.txt", 3}, {"/sub/b.txt", 1}};
    for (const auto& [name, days] : ages) {
        const timespec modified{std::time(nullptr) - days * 86400, 0};
        const timespec times[] = {modified, modified};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder + name).constData(), times, 0), 0)
            << name;
    }
    ASSERT_NO_FATAL_FAILURE(openWindow(folder, path("home"), kColumns));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    ASSERT_TRUE(firstPaneHoldsKeys(kColumns));
    auto* browser = qobject_cast<VKLSpaceColumnsView*>(paneAt(0)->contentView());
    ASSERT_TRUE(browser);
    const auto columnOf = [&](const QString& name) -> VKLSpaceColumnsEntryTableView* {
        for (VKLSpaceColumnsEntryTableView* column : browser->columnViews()) {
            if (column->entry() && column->model().rowCount() > 0 &&
                !column->model()
                     .match(column->model().index(0), Qt::DisplayRole, name, 1, Qt::MatchExactly)
                     .isEmpty())
                return column;
        }
        return nullptr;
    };
    // The folder of the column whose list holds the keyboard; empty when none does.
    const auto keyColumn = [&] {
        for (VKLSpaceColumnsEntryTableView* column : browser->columnViews()) {
            if (QApplication::focusWidget() == &column->tableView() && column->entry())
                return column->entry()->path();
        }
        return QString();
    };
    const auto clickRow = [&](const QString& name) {
        VKLSpaceColumnsEntryTableView* column = columnOf(name);
        if (!column)
            return false;
        QListView& list = column->tableView();
        const QModelIndex row =
            list.model()
                ->match(list.model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly)
                .front();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(row).center(),
                          QApplication::doubleClickInterval());
        return true;
    };
    const struct {
        const char* label;
        QString column;
        QStringList clicks;
        QString renamed;
        QString arrived;
        Qt::Key next;
        QString then;
    } cases[] = {
        {"root's column", folder, {"file.txt"}, "renamed.txt", "top.log", Qt::Key_Up, "sub"},
        {"folder's column",
         folder + "/sub",
         {"sub", "a.txt"},
         "c.txt",
         "inner.log",
         Qt::Key_Up,
         "b.txt"},
    };
    for (const auto& c : cases) {
        for (const QString& name : c.clicks) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return clickRow(name); }))
                << c.label << " " << name.toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return selectedNames() == QStringList{name}; }))
                << c.label << " " << selectedNames().join(',').toStdString();
        }
        press(Qt::Key_F2);
        QWidget* field = renameField(c.clicks.back());
        ASSERT_TRUE(field) << c.label;
        QTest::keyClicks(field, c.renamed.section(u'.', 0, 0));
        writeFile(c.column + "/" + c.arrived, "4");
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(browser->dirtyData); })) << c.label;
        ASSERT_EQ(QApplication::focusWidget(), field) << c.label;
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(c.column + "/" + c.renamed); }))
            << c.label;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return keyColumn() == c.column && selectedNames() == QStringList{c.renamed} &&
                   columnOf(c.arrived) == columnOf(c.renamed);
        })) << c.label
            << ": keys in '" << keyColumn().toStdString() << "', selected "
            << selectedNames().join(',').toStdString();
        EXPECT_EQ(activePane(), paneAt(0)) << c.label;
        press(c.next);
        EXPECT_TRUE(QTest::qWaitFor([&] { return selectedNames() == QStringList{c.then}; }))
            << c.label << ": " << selectedNames().join(',').toStdString();
    }
}

} // namespace

namespace {

// F2, a typed name and Return in the list and the icons while another program adds a file to
// the folder (the rows wait for the rename's end): the file has its new name and stays
// selected, the other program's file is listed, and the keyboard stays in the pane's view.
TEST_F(VKLPaneKeyboardTest, ReturnAfterARenameWhileAFileArrivesKeepsTheKeysInTheListAndIcons)
{
    const QString folder = path("home/left");
    writeFile(folder + "/file.txt", "1");
    ASSERT_NO_FATAL_FAILURE(openWindow(folder, path("home")));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    QString current = QStringLiteral("file.txt");
    for (const ViewKey& view : {kList, kIcons}) {
        const QString renamed = QStringLiteral("in %1.txt").arg(view.name);
        const QString arrived = QStringLiteral("arrived in %1.log").arg(view.name);
        QWidget* field = startRename(view, current);
        ASSERT_TRUE(field) << view.name;
        QTest::keyClicks(field, renamed.section(u'.', 0, 0));
        writeFile(folder + "/" + arrived, "2");
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(paneAt(0)->contentView()->dirtyData); }))
            << view.name;
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/" + renamed); }))
            << view.name;
        // The view's own rows, from the item view that holds the keyboard.
        const auto lists = [&](const QString& name) {
            auto* items = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
            return items && items->model() && items->model()->rowCount(items->rootIndex()) > 0 &&
                   !items->model()
                        ->match(items->model()->index(0, 0, items->rootIndex()), Qt::DisplayRole,
                                name, 1, Qt::MatchExactly)
                        .isEmpty();
        };
        EXPECT_TRUE(firstPaneHoldsKeys(view)) << view.name;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return lists(arrived) && lists(renamed) && selectedNames() == QStringList{renamed};
        })) << view.name
            << ": " << selectedNames().join(',').toStdString();
        EXPECT_TRUE(firstPaneHoldsKeys(view)) << view.name;
        current = renamed;
    }
}

} // namespace

namespace {

// The list's rows as drawn, top to bottom.
class ListRows {
public:
    explicit ListRows(VKLSpaceView& view)
        : m_list(view.findChild<QTreeView*>())
    {}

    QStringList names() const
    {
        std::vector<std::pair<int, QString>> rows;
        QAbstractItemModel* model = m_list ? m_list->model() : nullptr;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            rows.emplace_back(m_list->visualRect(index).top(), index.data().toString());
        }
        std::sort(rows.begin(), rows.end());
        QStringList names;
        for (const auto& [top, name] : rows)
            names << name;
        return names;
    }

private:
    QPointer<QTreeView> m_list;
};

// F2, a new name and Return in the list sort the row in; Ctrl+Z gives the old name back and the
// row goes back to where that name sorts.
TEST_F(VKLPaneKeyboardTest, UndoingARenameSortsTheRowBackIntoPlace)
{
    VKLConf::defaultSortColumn().set(rawValue(VKLSpaceViewColumnId::name));
    VKLConf::defaultSortAscend().set(true);
    const QString folder = path("home/left");
    for (const char* name : {"b.txt", "c.txt", "d.txt"})
        writeFile(folder + "/" + name, "1");
    ASSERT_NO_FATAL_FAILURE(openWindow(folder, path("home")));
    ASSERT_EVENTUALLY(shown(0) && shown(1));
    const ListRows rows(*paneAt(0)->contentView());
    ASSERT_EVENTUALLY(rows.names() == QStringList({"b.txt", "c.txt", "d.txt"}));
    QWidget* field = startRename(kList, QStringLiteral("b.txt"));
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("z"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return rows.names() == QStringList({"c.txt", "d.txt", "z.txt"});
    })) << rows.names().join(',').toStdString();
    ASSERT_TRUE(firstPaneHoldsKeys(kList));
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/b.txt"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return rows.names() == QStringList({"b.txt", "c.txt", "d.txt"});
    })) << rows.names().join(',').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectedNames() == QStringList{"b.txt"}; }))
        << selectedNames().join(',').toStdString();
}

} // namespace
