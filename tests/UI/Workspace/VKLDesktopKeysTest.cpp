// The keys a user of the Linux desktop's file managers presses, sent to the focused widget of a
// real workspace window.

#include "Core/VKLConf.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/Preferences/VKLQuickLauncherSettingsView.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsCollectionView.h"
#include "UI/SpaceView/VKLSpaceIconsView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceStatusBar.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>

namespace {

using Controller = VKLTarnixWindowController;

const QStringList kFiles{
    "alpha.txt",     "beta.txt",      "copy of a.txt", "copy of bank statement.pdf",
    "copyright.txt", "invoice-1.pdf", "invoice-2.pdf"};

class VKLDesktopKeysTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("a");
        for (const QString& name : kFiles)
            writeFile(path("a/" + name), "x");
        writeFile(path("a/.hidden"), "h");
        makeDir(path("a/sub"));
        writeFile(path("a/sub/inner.txt"), "i");
        VKLConf::defaultLayout().set(0);
        m_controller = Controller::openWorkspaceWindow("Keys");
        m_controller->showWindow();
        m_controller->host()->resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane() != nullptr; }));
        m_keysPane = pane();
        ASSERT_TRUE(waitShows(path("a"), 8));
    }

    VKLSpaceSquareView* pane() const { return m_controller->viewController()->activePane(); }
    VKLSpaceView* content() const { return pane()->contentView(); }

    // Waits until the active pane shows `folder` with `rows` rows and holds the keyboard; the
    // keys never make another of the window's panes the active one.
    bool waitShows(const QString& folder, int rows)
    {
        return QTest::qWaitFor([&] {
            const VKLFileEntryPtr root = content()->root();
            QWidget* focus = QApplication::focusWidget();
            return pane() == m_keysPane && root && root->path() == folder &&
                   int(root->children().size()) == rows && focus && content()->isAncestorOf(focus);
        });
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // A key with the time stamp the window system gives it, in milliseconds.
    static void pressAt(Qt::Key key, const QString& text, quint64 timestamp)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    QStringList selectedNames() const
    {
        QStringList names;
        for (const VKLFileEntryPtr& entry : content()->selectedItems())
            names << entry->name;
        return names;
    }
    // In any order: the rows follow the folder's sort, which is by date unless changed.
    bool waitSelected(QStringList names) const
    {
        names.sort();
        return QTest::qWaitFor(
            [&] {
                QStringList selected = selectedNames();
                selected.sort();
                return selected == names;
            },
            3000);
    }
    // Opens the pane's filter with "/", types the text and goes back to the rows with Return.
    QLineEdit* filterBy(const QString& text)
    {
        QTest::keyClick(QApplication::focusWidget(), '/');
        if (!QTest::qWaitFor([] {
                QWidget* focus = QApplication::focusWidget();
                return focus && focus->objectName() == QStringLiteral("paneFilterField");
            }))
            return nullptr;
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QTest::keyClicks(field, text);
        press(Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return content()->isAncestorOf(QApplication::focusWidget()); }))
            return nullptr;
        return field;
    }
    QString rootPath() const { return content()->root() ? content()->root()->path() : QString(); }
    QStringList childNames() const
    {
        QStringList names;
        for (const VKLFileEntryPtr& child : content()->root()->children())
            names << child->name;
        return names;
    }

    std::shared_ptr<Controller> m_controller;
    VKLSpaceSquareView* m_keysPane = nullptr;
};

// Each key comes at once after the last one's folder shows, while that folder is still being
// read again, in each of the three views.
TEST_F(VKLDesktopKeysTest, BackspaceAndAltArrowsGoBackForwardAndUp)
{
    for (const Qt::Key viewKey : {Qt::Key_2, Qt::Key_1, Qt::Key_3}) {
        press(viewKey, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
        QTest::keyClicks(QApplication::focusWidget(), "sub");
        ASSERT_TRUE(waitSelected({"sub"})) << viewKey;
        press(Qt::Key_Down, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a/sub"), 1)) << viewKey << rootPath().toStdString();
        press(Qt::Key_Backspace);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey << rootPath().toStdString();
        press(Qt::Key_Right, Qt::AltModifier);
        ASSERT_TRUE(waitShows(path("a/sub"), 1)) << viewKey << rootPath().toStdString();
        press(Qt::Key_Up, Qt::AltModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey << rootPath().toStdString();
        press(Qt::Key_Left, Qt::AltModifier);
        ASSERT_TRUE(waitShows(path("a/sub"), 1)) << viewKey << rootPath().toStdString();
        press(Qt::Key_Up, Qt::AltModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey << rootPath().toStdString();
    }
}

TEST_F(VKLDesktopKeysTest, DeleteMovesTheSelectionToTheTrash)
{
    QTest::keyClicks(QApplication::focusWidget(), "beta");
    ASSERT_TRUE(waitSelected({"beta.txt"}));
    press(Qt::Key_Delete);
    const QString trash = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(trash + "/files/beta.txt"); }));
    EXPECT_FALSE(QFile::exists(path("a/beta.txt")));
    EXPECT_TRUE(QFile::exists(path("a/alpha.txt")));
}

TEST_F(VKLDesktopKeysTest, CtrlHShowsAndHidesHiddenFilesAndF6EditsThePath)
{
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return content()->root()->children().size() == 9; }));
    EXPECT_TRUE(pane()->hiddenVisible());
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return content()->root()->children().size() == 8; }));
    EXPECT_FALSE(pane()->hiddenVisible());
    press(Qt::Key_F6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane()->isPathEditing(); }));
}

// Ctrl+H pressed right after a folder is opened from the path field, while its listing (read
// with the other setting) is still on its way: once it lands, the rows and the folder's entries
// both hold the hidden names, or both leave them out, in each of the three views.
TEST_F(VKLDesktopKeysTest, CtrlHWhileTheFolderLoadsReachesTheRowsAndTheEntries)
{
    writeFile(path("a/sub/.secret"), "s");
    // The names of the rows the shown item views hold at their top level.
    const auto shownNames = [&] {
        QStringList names;
        for (QAbstractItemView* view : content()->findChildren<QAbstractItemView*>()) {
            if (qobject_cast<QHeaderView*>(view) || !view->model() || !view->isVisible())
                continue;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        names.sort();
        return names;
    };
    const auto bothHold = [&](const QString& folder, const QStringList& names) {
        return QTest::qWaitFor([&] {
            QStringList children = childNames();
            children.sort();
            return rootPath() == folder && !content()->isLoadingRoot() && children == names &&
                   shownNames() == names;
        });
    };
    // F6, the folder's path typed over the field's text, Return, and Ctrl+H at once.
    const auto openTypedThenCtrlH = [&](const QString& folder) {
        press(Qt::Key_F6);
        if (!QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }))
            return false;
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), folder);
        press(Qt::Key_Return);
        press(Qt::Key_H, Qt::ControlModifier);
        return true;
    };
    for (const Qt::Key viewKey : {Qt::Key_2, Qt::Key_1, Qt::Key_3}) {
        press(viewKey, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
        ASSERT_TRUE(openTypedThenCtrlH(path("a/sub"))) << viewKey;
        EXPECT_TRUE(bothHold(path("a/sub"), {".secret", "inner.txt"}))
            << viewKey << childNames().join(',').toStdString() << " | "
            << shownNames().join(',').toStdString();
        ASSERT_TRUE(openTypedThenCtrlH(path("a"))) << viewKey;
        EXPECT_TRUE(bothHold(path("a"), QStringList(kFiles) << "sub"))
            << viewKey << childNames().join(',').toStdString() << " | "
            << shownNames().join(',').toStdString();
    }
}

// Home and End select the first and last row, with Shift everything from the anchor, in each
// of the three views (switched with their keys).
TEST_F(VKLDesktopKeysTest, HomeEndAndThePageKeysMoveTheSelectionInEveryView)
{
    for (const Qt::Key viewKey : {Qt::Key_2, Qt::Key_1, Qt::Key_3, Qt::Key_2}) {
        press(viewKey, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
        const QStringList rows = childNames();
        press(Qt::Key_End);
        ASSERT_TRUE(waitSelected({rows.last()}))
            << viewKey << selectedNames().join(',').toStdString();
        press(Qt::Key_Home);
        ASSERT_TRUE(waitSelected({rows.first()})) << viewKey;
        press(Qt::Key_PageDown);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QStringList selected = selectedNames();
            return selected.size() == 1 && selected.front() != rows.first();
        })) << viewKey;
        press(Qt::Key_PageUp);
        EXPECT_TRUE(waitSelected({rows.first()})) << viewKey;
        if (viewKey == Qt::Key_3) {
            // A column's folder row opens the next column; the range is the list's. The last
            // row, a file, keeps the folder for the list: left with a folder selected, the
            // columns would hand it that folder.
            press(Qt::Key_End);
            continue;
        }
        press(Qt::Key_End, Qt::ShiftModifier);
        QStringList all = selectedNames();
        all.sort();
        QStringList expected = rows;
        expected.sort();
        EXPECT_EQ(all, expected) << viewKey;
        press(Qt::Key_Home);
    }
}

// A folder shown again (its path typed after another's) has no current row when its rows come
// in: End still selects the last row, Home the first.
TEST_F(VKLDesktopKeysTest, HomeAndEndReachTheEndsOfAFolderShownAgain)
{
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitShows(path("a"), 8));
    for (const QString& folder : {path("a/sub"), path("a")}) {
        press(Qt::Key_F6);
        ASSERT_TRUE(
            QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), folder);
        press(Qt::Key_Return);
    }
    ASSERT_TRUE(waitShows(path("a"), 8));
    const QStringList rows = childNames();
    press(Qt::Key_End);
    EXPECT_TRUE(waitSelected({rows.last()})) << selectedNames().join(',').toStdString();
    press(Qt::Key_Home);
    EXPECT_TRUE(waitSelected({rows.first()})) << selectedNames().join(',').toStdString();
}

// "copy of b" reaches "copy of bank statement.pdf": the Space typed within the keyboard interval
// is part of the name. A Space after a pause previews.
TEST_F(VKLDesktopKeysTest, TypeToSelectTakesASpaceWhileTheNameIsTyped)
{
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitShows(path("a"), 8));
    quint64 at = 1'000'000;
    const QString typed = QStringLiteral("copy of b");
    for (const QChar c : typed) {
        const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode());
        pressAt(key, QString(c), at += 40);
    }
    ASSERT_TRUE(waitSelected({"copy of bank statement.pdf"}))
        << selectedNames().join(',').toStdString();
    const VKLQuickLookPanelWindow* panel = VKLQuickLookPanelWindow::existing();
    EXPECT_FALSE(panel && panel->isVisible());
    pressAt(Qt::Key_Space, QStringLiteral(" "), at += 5000);
    EXPECT_TRUE(QTest::qWaitFor([] {
        const VKLQuickLookPanelWindow* shown = VKLQuickLookPanelWindow::existing();
        return shown && shown->isVisible();
    }));
    EXPECT_EQ(selectedNames(), QStringList{"copy of bank statement.pdf"});
    if (VKLQuickLookPanelWindow* shown = VKLQuickLookPanelWindow::existing())
        shown->close();
}

// A hidden item selected while hidden items show leaves the selection when Ctrl+H hides them
// again, in each of the three views: Delete then trashes only what the user sees selected.
TEST_F(VKLDesktopKeysTest, CtrlHTakesAHiddenItemOutOfTheSelection)
{
    const QString trash = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    for (const Qt::Key viewKey : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        press(viewKey, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
        press(Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a"), 9)) << viewKey;
        QTest::keyClicks(QApplication::focusWidget(), ".hid");
        ASSERT_TRUE(waitSelected({".hidden"})) << viewKey;
        press(Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
        EXPECT_TRUE(waitSelected({})) << viewKey << ": " << selectedNames().join('|').toStdString();
        press(Qt::Key_Delete);
        ASSERT_TRUE(QTest::qWaitFor([] {
            return !VKLFileOperationManager::shared().tasks() ||
                   VKLFileOperationManager::shared().tasks()->empty();
        }));
        EXPECT_TRUE(QFile::exists(path("a/.hidden"))) << viewKey;
        EXPECT_FALSE(QFile::exists(trash + "/files/.hidden")) << viewKey;
    }
}

// F5 reads the folder again and keeps the selection.
TEST_F(VKLDesktopKeysTest, F5KeepsTheSelection)
{
    for (const Qt::Key viewKey : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        press(viewKey, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
        QTest::keyClicks(QApplication::focusWidget(), "invoice-2");
        ASSERT_TRUE(waitSelected({"invoice-2.pdf"})) << viewKey;
        writeFile(path("a/new.txt"), "n");
        press(Qt::Key_F5);
        ASSERT_TRUE(waitShows(path("a"), 9)) << viewKey;
        EXPECT_TRUE(waitSelected({"invoice-2.pdf"}))
            << viewKey << ": " << selectedNames().join('|').toStdString();
        QFile::remove(path("a/new.txt"));
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
    }
}

// Back in a folder (Backspace), which is read again while its old rows show: what another
// program adds and removes there right then shows, in each of the three views; forward
// (Alt+Right) to the folder it removed says the folder is missing, and Alt+Left comes back.
TEST_F(VKLDesktopKeysTest, BackFollowsWhatChangesWhileTheFolderIsReadAgain)
{
    for (const Qt::Key viewKey : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        makeDir(path("a/sub"));
        writeFile(path("a/sub/inner.txt"), "i");
        press(viewKey, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
        QTest::keyClicks(QApplication::focusWidget(), "sub");
        ASSERT_TRUE(waitSelected({"sub"})) << viewKey;
        press(Qt::Key_Down, Qt::ControlModifier);
        ASSERT_TRUE(waitShows(path("a/sub"), 1)) << viewKey;
        press(Qt::Key_Backspace);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey;
        writeFile(path("a/new.txt"), "n");
        EXPECT_TRUE(waitShows(path("a"), 9))
            << viewKey << ": " << childNames().join('|').toStdString();
        ASSERT_TRUE(QDir(path("a/sub")).removeRecursively());
        EXPECT_TRUE(waitShows(path("a"), 8))
            << viewKey << ": " << childNames().join('|').toStdString();
        press(Qt::Key_Right, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return rootPath() == path("a/sub") &&
                   content()->spaceStatus() == VKLSpaceStatus::notfound;
        })) << viewKey
            << ": " << rootPath().toStdString();
        press(Qt::Key_Left, Qt::AltModifier);
        ASSERT_TRUE(waitShows(path("a"), 8)) << viewKey << ": " << rootPath().toStdString();
        ASSERT_TRUE(QFile::remove(path("a/new.txt")));
        ASSERT_TRUE(waitShows(path("a"), 7)) << viewKey;
    }
}

// "/" opens the filter; what it hides is neither selected by Ctrl+A nor counted nor cut, in the
// list and in the columns (their last column, the folder the user is in); Escape clears and
// closes it.
TEST_F(VKLDesktopKeysTest, TheFilterShowsSelectsAndCountsOnlyMatchingRows)
{
    auto owned = std::make_unique<tarnix::test::FakeClipboard>();
    tarnix::test::FakeClipboard& clipboard = *owned;
    platform::Clipboard::setGeneral(std::move(owned));
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitShows(path("a"), 8));
    content()->setBottomStatusVisible(true);
    QLineEdit* field = filterBy("INVOICE");
    ASSERT_TRUE(field);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(waitSelected({"invoice-1.pdf", "invoice-2.pdf"}))
        << selectedNames().join(',').toStdString();
    auto* bar = content()->findChild<VKLSpaceStatusBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->text().startsWith("2 of 2 selected"); }))
        << bar->text().toStdString();

    press(Qt::Key_3, Qt::ControlModifier);
    ASSERT_TRUE(waitShows(path("a"), 8));
    auto* columns = qobject_cast<VKLSpaceColumnsView*>(content());
    ASSERT_TRUE(columns);
    columns->setBottomStatusVisible(true);
    press(Qt::Key_Home);
    ASSERT_EQ(selectedNames().size(), 1);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(waitSelected({"invoice-1.pdf", "invoice-2.pdf"}))
        << selectedNames().join(',').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return columns->bottomText().startsWith("2 of 2 selected");
    })) << columns->bottomText().toStdString();
    press(Qt::Key_X, Qt::ControlModifier);
    const QList<QUrl> invoices{QUrl::fromLocalFile(path("a/invoice-1.pdf")),
                               QUrl::fromLocalFile(path("a/invoice-2.pdf"))};
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QList<QUrl> cut = clipboard.fileUrls();
        std::sort(cut.begin(), cut.end());
        return cut == invoices;
    })) << clipboard.fileUrls().size();
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitShows(path("a"), 8));

    QTest::keyClick(QApplication::focusWidget(), '/');
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
    press(Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(field->isVisible());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return content()->isAncestorOf(QApplication::focusWidget()); }));
    EXPECT_EQ(pane(), m_keysPane) << "the keyboard went to another pane";
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectedNames().size() == 8; }))
        << selectedNames().join(',').toStdString();
}

// The icons keep the filter; a range over them skips what it hides.
TEST_F(VKLDesktopKeysTest, ARangeInTheFilteredIconsTakesTheShownRows)
{
    press(Qt::Key_1, Qt::ControlModifier);
    ASSERT_TRUE(waitShows(path("a"), 8));
    ASSERT_TRUE(filterBy("INVOICE"));
    press(Qt::Key_Home);
    press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(waitSelected({"invoice-1.pdf", "invoice-2.pdf"}))
        << selectedNames().join(',').toStdString();
}

// A terminal typed by name into Preferences is the one F4 opens in the pane's folder, found in
// $PATH; with a name that is nowhere, F4 says so instead of opening another.
TEST_F(VKLDesktopKeysTest, F4OpensTheTerminalTypedIntoPreferences)
{
    auto& runner = tarnix::test::installFake<tarnix::test::RecordingProcessRunner>();
    auto& alerts = tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
    const QString bin = path("bin");
    writeFile(bin + "/myterm", "#!/bin/sh\n");
    QFile::setPermissions(bin + "/myterm", QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + savedPath);
    const auto restore = qScopeGuard([&] { qputenv("PATH", savedPath); });
    VKLQuickLauncherSettingsView page;
    page.reload();
    QLineEdit* field = page.openInTerminalButton->lineEdit();
    ASSERT_TRUE(field);
    for (const QString& typed : {QStringLiteral("myterm"), QStringLiteral("noterm")}) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(VKLConf::terminalApp().value(), typed);
        press(Qt::Key_F4);
    }
    ASSERT_EQ(runner.detached.size(), 1u);
    EXPECT_EQ(runner.detached[0].program, bin + "/myterm");
    EXPECT_EQ(runner.detached[0].workingDirectory, path("a"));
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_TRUE(alerts.messages[0].text.contains("noterm"))
        << alerts.messages[0].text.toStdString();
}

// The sort keys move the list header's indicator; Kind sorts by the kind's name, A to Z.
TEST_F(VKLDesktopKeysTest, TheSortKeysShowInTheHeader)
{
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitShows(path("a"), 8));
    auto* list = qobject_cast<VKLSpaceListView*>(content());
    ASSERT_TRUE(list);
    QHeaderView* header = list->outlineView()->header();
    press(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return content()->root()->sortColumn == VKLSpaceViewColumnId::kind; }));
    EXPECT_EQ(header->sortIndicatorSection(),
              int(VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::kind)));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(content()->root()->sortAscend);
    press(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return content()->root()->sortColumn == VKLSpaceViewColumnId::name; }));
    EXPECT_EQ(header->sortIndicatorSection(),
              int(VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::name)));
}

} // namespace
