// Ctrl+Z pressed the moment a file operation's end shows (its items on disk, its end announced
// to the task list and the views) undoes that operation, never nothing and never the one before;
// an undone trash whose record cannot leave the Trash says so; pressed in the other pane after
// another program changed the files, it refuses what would lose a file and says why; a copy
// another file manager put on the clipboard, pasted by the keys, is taken back by it.
// The window is the real one with the application's menus, driven by keys and clicks.

#include "Core/VKLDataCenter.h"
#include "Core/VKLTarnixData.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Support/Eventually.h"
#include "Support/PeerClipboard.h"
#include "Support/RecordingMessageSink.h"
#include "Support/Unprivileged.h"
#include "Support/WorkspaceWindowTest.h"
#include "Trash/VKLTrashEntry.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/App/VKLAppMenuBar.h"
#include "UI/App/VKLWorkspaceCommands.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "Vocabulary/VKLActionType.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Controller = VKLTarnixWindowController;

class VKLUndoRightAfterTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("home");
    }

    // A window of two panes side by side on `left` and `right`, with the application's menus.
    void openWindow(const QString& left, const QString& right)
    {
        VKLTarnixData data;
        data.layoutId = 1;
        for (int index = 0; index < 2; ++index) {
            VKLSpaceData pane;
            pane.root = index == 0 ? left : right;
            data.panes[size_t(index)] = pane;
        }
        ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(data, QStringLiteral("Undo")));
        delegate = std::make_unique<VKLAppDelegate>();
        delegate->setUpShell([] { return false; });
        VKLWorkspaceCommands::openWorkspace(QStringLiteral("Undo"));
        controller = Controller::opened(QStringLiteral("Undo"));
        ASSERT_TRUE(controller);
        host = controller->host();
        host->resize(1200, 700);
        QApplication::setActiveWindow(host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        ASSERT_EVENTUALLY(shown(0) && shown(1));
    }

    VKLSpaceSquareView* paneAt(int index) const
    {
        return controller->viewController()->squares()[size_t(index)];
    }

    // Whether a pane's view shows its folder loaded, since until then it takes no key.
    bool shown(int index) const
    {
        const auto panes = controller->viewController()->squares();
        VKLSpaceView* view =
            size_t(index) < panes.size() ? panes[size_t(index)]->contentView() : nullptr;
        return view && view->isVisible() && view->root() &&
               view->root() == panes[size_t(index)]->root() &&
               view->spaceStatus() == VKLSpaceStatus::normal;
    }

    // Clicks the empty foot of a pane's view, which makes the pane the one keys go to.
    void clickInto(int index)
    {
        VKLSpaceView* view = paneAt(index)->contentView();
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        if (auto* scroller = qobject_cast<QAbstractScrollArea*>(target))
            target = scroller->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {},
                          QPoint(target->width() / 2, target->height() - 8));
        ASSERT_EVENTUALLY(controller->viewController()->activePane() == paneAt(index));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, key,
                        modifiers);
    }

    static bool noTasks() { return VKLFileOperationManager::shared().tasks()->empty(); }

    static bool allExist(const QStringList& paths, bool exist)
    {
        return std::all_of(paths.begin(), paths.end(),
                           [exist](const QString& path) { return QFile::exists(path) == exist; });
    }

    std::unique_ptr<VKLAppDelegate> delegate;
    Controller* controller = nullptr;
    VKLTabHostWindow* host = nullptr;
};

// Many items put back: Ctrl+Z the moment the last of them is back on disk, before the program
// has taken in their end, trashes every one of them again; the Edit menu offers Undo by then.
TEST_F(VKLUndoRightAfterTest, UndoPressedAsSoonAsAPutBackShowsOnDiskTrashesItAgain)
{
    platform::Trash trash(platform::FileSystem::shared());
    QStringList originals;
    for (int i = 0; i < 200; ++i) {
        const QString file = path(QStringLiteral("home/back/item %1.txt").arg(i));
        writeFile(file, QByteArray::number(i));
        trash.trashItem(file);
        originals << file;
    }
    ASSERT_TRUE(allExist(originals, false));
    ASSERT_NO_FATAL_FAILURE(openWindow(VKLTrashEntry::location(), path("home")));
    ASSERT_NO_FATAL_FAILURE(clickInto(0));
    ASSERT_EVENTUALLY(paneAt(0)->contentView()->root()->children().size() == 200);
    press(Qt::Key_A);
    ASSERT_EVENTUALLY(paneAt(0)->contentView()->selectedItems().size() == 200);
    press(Qt::Key_Backspace);
    // The task starts on the main thread; once its first item is back, the rest is polled
    // without turning the event loop, so the key comes in before whatever the put back still
    // has queued for the main thread.
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(originals.front()) && !deadline.hasExpired())
        QCoreApplication::processEvents();
    while (!allExist(originals, true) && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    ASSERT_TRUE(allExist(originals, true));
    // The Edit menu, opened by its key then, offers Undo already.
    press(Qt::Key_E, Qt::AltModifier);
    QWidget* edit = QApplication::activePopupWidget();
    ASSERT_TRUE(edit);
    EXPECT_TRUE(delegate->menus()->action(VKLActionType::Undo)->isEnabled());
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_FALSE(QApplication::activePopupWidget());
    press(Qt::Key_Z);
    EXPECT_EVENTUALLY_EQ(allExist(originals, false), true);
    EXPECT_EVENTUALLY_EQ(QDir(trash.homeTrashFolder() + "/info").entryList(QDir::Files).size(),
                         200);
}

// A copy between panes: Ctrl+Z on the turn the copy's last item is announced ended (the task
// list and the views take it in there) takes the copies back and leaves the originals.
TEST_F(VKLUndoRightAfterTest, UndoPressedAsACopyEndsIsAnnouncedTakesTheCopiesBack)
{
    QStringList copies;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        writeFile(path(QStringLiteral("home/from/") + name), QByteArray(64 * 1024, 'x'));
        copies << path(QStringLiteral("home/to/") + name);
    }
    makeDir(path("home/to"));
    ASSERT_NO_FATAL_FAILURE(openWindow(path("home/from"), path("home/to")));
    ASSERT_NO_FATAL_FAILURE(clickInto(0));
    press(Qt::Key_A);
    ASSERT_EVENTUALLY(paneAt(0)->contentView()->selectedItems().size() == 4);
    press(Qt::Key_C);
    ASSERT_NO_FATAL_FAILURE(clickInto(1));
    bool pressed = false;
    QObject following;
    QObject::connect(&VKLFileOperationSignals::shared(), &VKLFileOperationSignals::itemFinished,
                     &following, [&](const QString&, const QString& target) {
                         if (target != copies.back() || pressed)
                             return;
                         pressed = true;
                         // The next turn of the event loop, as a key pressed at once arrives.
                         QMetaObject::invokeMethod(
                             &following, [&] { press(Qt::Key_Z); }, Qt::QueuedConnection);
                     });
    press(Qt::Key_V);
    ASSERT_EVENTUALLY(pressed);
    EXPECT_EVENTUALLY_EQ(allExist(copies, false), true);
    EXPECT_EQ(QDir(path("home/from")).entryList(QDir::Files).size(), 4);
}

// Delete to Trash, then the Trash's record folder becomes read-only: Ctrl+Z brings the file back
// and the alert names the record that could not go, which stays as it was.
TEST_F(VKLUndoRightAfterTest, UndoingATrashNamesTheRecordThatCannotLeave)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    const QString file = path("home/docs/letter.txt");
    writeFile(file, "dear");
    const QString info =
        platform::Trash(platform::FileSystem::shared()).homeTrashFolder() + "/info";
    ASSERT_NO_FATAL_FAILURE(openWindow(path("home/docs"), path("home")));
    ASSERT_NO_FATAL_FAILURE(clickInto(0));
    press(Qt::Key_A);
    ASSERT_EVENTUALLY(paneAt(0)->contentView()->selectedItems().size() == 1);
    press(Qt::Key_Backspace);
    ASSERT_EVENTUALLY(!QFile::exists(file) && QFile::exists(info + "/letter.txt.trashinfo"));
    ASSERT_EVENTUALLY(VKLFileOperationManager::shared().tasks()->empty());
    auto sink = std::make_shared<tarnix::test::RecordingMessageSink>();
    VKLFileOperationManager::shared().setMessageSink(sink);
    ASSERT_EQ(::chmod(QFile::encodeName(info).constData(), 0555), 0);
    press(Qt::Key_Z);
    ASSERT_EVENTUALLY(!sink->alerts.empty());
    ::chmod(QFile::encodeName(info).constData(), 0700);
    EXPECT_TRUE(sink->alerts.front().message.contains(info + "/letter.txt.trashinfo"))
        << sink->alerts.front().message.toStdString();
    EXPECT_EQ(QFile(file).exists(), true);
    EXPECT_TRUE(QFile::exists(info + "/letter.txt.trashinfo"));
}

// A copy or a move between panes by the keys, then another program changes the files, then
// Ctrl+Z in the pane the items came from: what would take or overwrite a file is refused with a
// message, and every file stays as the other program left it.
TEST_F(VKLUndoRightAfterTest, UndoAfterAnotherProgramChangedTheFilesLosesNothingAndSaysWhy)
{
    struct Case {
        const char* what;
        Qt::Key key; // Ctrl+C or Ctrl+X
        // What the other program does to the source and the target once the task is over.
        std::function<void(const QString& source, const QString& target)> change;
        QByteArray sourceAfter; // empty: no file there
        QByteArray targetAfter;
    };
    const Case cases[] = {
        {"a copy written to since", Qt::Key_C,
         [this](const QString&, const QString& target) { writeFile(target, "theirs"); }, "mine",
         "theirs"},
        {"a move whose old name was taken since", Qt::Key_X,
         [this](const QString& source, const QString&) { writeFile(source, "theirs"); }, "theirs",
         "mine"},
        {"a move whose item was removed since",
         Qt::Key_X,
         [](const QString&, const QString& target) { QFile::remove(target); },
         {},
         {}},
    };
    makeDir(path("home/from"));
    makeDir(path("home/to"));
    ASSERT_NO_FATAL_FAILURE(openWindow(path("home/from"), path("home/to")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = path("home/from/note.txt");
        const QString target = path("home/to/note.txt");
        writeFile(source, "mine");
        ASSERT_NO_FATAL_FAILURE(clickInto(0));
        ASSERT_EVENTUALLY(paneAt(0)->contentView()->root()->children().size() == 1);
        press(Qt::Key_A);
        ASSERT_EVENTUALLY(paneAt(0)->contentView()->selectedItems().size() == 1);
        press(c.key);
        ASSERT_NO_FATAL_FAILURE(clickInto(1));
        press(Qt::Key_V);
        ASSERT_EVENTUALLY(QFile::exists(target) &&
                          VKLFileOperationManager::shared().tasks()->empty());
        c.change(source, target);
        auto sink = std::make_shared<tarnix::test::RecordingMessageSink>();
        VKLFileOperationManager::shared().setMessageSink(sink);
        ASSERT_NO_FATAL_FAILURE(clickInto(0));
        press(Qt::Key_Z);
        EXPECT_EVENTUALLY_EQ(sink->alerts.size() + size_t(sink->toasts.size()), size_t(1));
        ASSERT_EVENTUALLY(VKLFileOperationManager::shared().tasks()->empty());
        const auto contents = [](const QString& file) {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        };
        EXPECT_EQ(contents(source), c.sourceAfter);
        EXPECT_EQ(contents(target), c.targetAfter);
        EXPECT_EQ(QDir(path("home/from")).entryList(QDir::Files).size() +
                      QDir(path("home/to")).entryList(QDir::Files).size(),
                  size_t(!c.sourceAfter.isEmpty()) + size_t(!c.targetAfter.isEmpty()))
            << "a file the undo should have left";
        QFile::remove(source);
        QFile::remove(target);
        ASSERT_EVENTUALLY(paneAt(0)->contentView()->root()->children().empty() &&
                          paneAt(1)->contentView()->root()->children().empty());
    }
}

} // namespace

namespace {

// Ctrl+C in a pane offers the file to the other file managers as a copy, in each one's format;
// another file manager's copy, each in its own bytes (a name that is no UTF-8 among them), pasted
// by Ctrl+V copies the file under its own name, leaves its original and stays offered, as a copy
// does; Ctrl+Z then takes the pasted copy to the Trash, the original kept.
TEST_F(VKLUndoRightAfterTest, CopiesBetweenFileManagersPasteOnceEachAndCtrlZTakesThemBack)
{
    writeFile(path("home/from/ours.txt"), "ours");
    makeDir(path("home/to"));
    ASSERT_NO_FATAL_FAILURE(openWindow(path("home/from"), path("home/to")));
    ASSERT_NO_FATAL_FAILURE(clickInto(0));
    press(Qt::Key_A);
    ASSERT_EVENTUALLY(paneAt(0)->contentView()->selectedItems().size() == 1);
    press(Qt::Key_C);
    EXPECT_TRUE(tarnix::test::clipboardOffersToPeers(path("home/from/ours.txt"),
                                                     tarnix::test::PeerOffer::copy));

    struct Case {
        const char* peer;
        QByteArray name;
        const char* format;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {"Nautilus", "n.txt", "x-special/gnome-copied-files", "copy\n", ""},
        {"Dolphin", "d.txt", "text/uri-list", "", "\r\n"},
        {"Caja", "c.txt", "x-special/mate-copied-files", "copy\n", ""},
        {"a GLib list of a name that is no UTF-8", "caf\xE9.txt", "text/uri-list", "", "\r\n"},
    };
    const QByteArray from = platform::encodeFileName(path("home/elsewhere/"));
    const QByteArray to = platform::encodeFileName(path("home/to/"));
    const QByteArray trashed = platform::encodeFileName(
        platform::Trash(platform::FileSystem::shared()).homeTrashFolder() + "/files/");
    makeDir(path("home/elsewhere"));
    const auto exists = [](const QByteArray& file) {
        return ::access(file.constData(), F_OK) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        const int fd = ::open((from + c.name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "theirs", 6), 6);
        ::close(fd);
        const QByteArray uri = "file://" + from.toPercentEncoding("/") + c.name.toPercentEncoding();
        auto data = std::make_unique<QMimeData>();
        data->setData(c.format, c.prefix + uri + c.suffix);
        QGuiApplication::clipboard()->setMimeData(data.release());

        ASSERT_NO_FATAL_FAILURE(clickInto(1));
        press(Qt::Key_V);
        EXPECT_EVENTUALLY_EQ(exists(to + c.name) && noTasks(), true);
        EXPECT_TRUE(exists(from + c.name)) << "moved, not copied";
        const QMimeData* after = QGuiApplication::clipboard()->mimeData();
        EXPECT_TRUE(after && !after->data(c.format).isEmpty()) << "the copy is no longer offered";

        press(Qt::Key_Z);
        EXPECT_EVENTUALLY_EQ(!exists(to + c.name) && noTasks(), true);
        EXPECT_TRUE(exists(trashed + c.name)) << "the pasted copy did not go to the Trash";
        EXPECT_TRUE(exists(from + c.name));
        // The test's folders go by names Qt reads as text, which lose such a byte.
        ::unlink((from + c.name).constData());
    }
}

} // namespace
