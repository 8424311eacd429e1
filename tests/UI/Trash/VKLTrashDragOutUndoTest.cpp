// An item dragged out of the Trash into another pane's folder, and Ctrl+Z: the item goes back
// into the Trash with its record as it was (the same Path= and DeletionDate=, byte for byte),
// the Trash view names its original folder again, trash-list agrees, and Put Back takes it home.
// Redo takes the record out with the item again, and undo after it brings it back once more.
// The window is the real one with two panes, driven by keys, clicks and a drop on the viewport.

#include "Core/VKLTarnixData.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/WorkspaceWindowTest.h"
#include "Trash/VKLTrashEntry.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/App/VKLWorkspaceCommands.h"
#include "UI/Operations/VKLFileOperationConflictViewController.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString homeTrash()
{
    return platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
}

// Files by their bytes: names that are not UTF-8 too.
QByteArray contentsOf(const QString& path)
{
    const int fd = ::open(platform::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray contents(4096, '\0');
    const ssize_t length = ::read(fd, contents.data(), size_t(contents.size()));
    ::close(fd);
    return contents.left(qMax<ssize_t>(length, 0));
}

bool exists(const QString& path)
{
    struct stat facts {};
    return ::lstat(platform::encodeFileName(path).constData(), &facts) == 0;
}

void writeBytes(const QString& path, const QByteArray& contents)
{
    const int fd = ::open(platform::encodeFileName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << platform::encodeFileName(path).toStdString();
    ASSERT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
    ::close(fd);
}

// Runs a peer program; fails the test when it cannot run or fails.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

class VKLTrashDragOutUndoTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("home");
        makeDir(home() + "/docs");
        makeDir(home() + "/drop");
        makeDir(home() + "/elsewhere");
    }

    // A window of two list panes side by side, on the folder trashed from and the one dropped
    // on ("drop" in the home folder unless named); waits until both show their folders.
    void openWindow(const QString& dropFolder = {})
    {
        VKLTarnixData data;
        data.layoutId = 1;
        for (int index = 0; index < 2; ++index) {
            VKLSpaceData pane;
            pane.root = index == 0             ? home() + "/docs"
                        : dropFolder.isEmpty() ? home() + "/drop"
                                               : dropFolder;
            pane.viewType = qint64(VKLSpaceViewType::list);
            data.panes[size_t(index)] = pane;
        }
        ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(data, QStringLiteral("Trash")));
        delegate = std::make_unique<VKLAppDelegate>();
        delegate->setUpShell([] { return false; });
        VKLWorkspaceCommands::openWorkspace(QStringLiteral("Trash"));
        controller = VKLTarnixWindowController::opened(QStringLiteral("Trash"));
        ASSERT_TRUE(controller);
        host = controller->host();
        host->resize(1400, 700);
        QApplication::setActiveWindow(host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(0) && shown(1); }));
    }

    VKLSpaceSquareView* paneAt(int index) const
    {
        return controller->viewController()->squares()[size_t(index)];
    }
    VKLSpaceListView* listAt(int index) const
    {
        return qobject_cast<VKLSpaceListView*>(paneAt(index)->contentView());
    }
    bool shown(int index) const
    {
        VKLSpaceView* view = paneAt(index)->contentView();
        return view && view->isVisible() && view->root() && view->root() == paneAt(index)->root() &&
               view->spaceStatus() == VKLSpaceStatus::normal;
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The row of `name` in the first pane, once it shows; a click on it, and the keyboard in
    // the list.
    QModelIndex rowOf(const QString& name, int column = 0) const
    {
        VKLSpaceListView* list = listAt(0);
        const VKLFileEntryPtr root = list ? list->root() : nullptr;
        const VKLFileEntryPtr entry = root ? root->childNamed(name) : nullptr;
        return entry ? list->model()->indexOf(*entry, column) : QModelIndex();
    }
    void clickRow(const QString& name)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(name).isValid(); }, 10000))
            << name.toStdString();
        VKLSpaceListOutlineView* outline = listAt(0)->outlineView();
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          outline->visualRect(rowOf(name)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto selected = paneAt(0)->contentView()->selectedItems();
            return selected.size() == 1 && selected.front()->name == name &&
                   QApplication::focusWidget() == outline;
        }));
    }
    QString originalLocationOf(const QString& name) const
    {
        return rowOf(name, VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::originalLocation))
            .data()
            .toString();
    }

    // `typed` in the first pane's location field (opened by Ctrl+L), and Return.
    void goTo(const QString& typed)
    {
        auto* field = paneAt(0)->pathView()->textField();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void openTrash()
    {
        ASSERT_NO_FATAL_FAILURE(goTo(QStringLiteral("trash:")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dynamic_cast<VKLTrashEntry*>(paneAt(0)->root().get()) && shown(0); }));
    }
    void openFolder(const QString& folder)
    {
        ASSERT_NO_FATAL_FAILURE(goTo(folder));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return paneAt(0)->root() && paneAt(0)->root()->path() == folder && shown(0); }));
    }

    // The row of `name` dragged from the Trash view (what its drag carries) and dropped on the
    // second pane's empty space as a move.
    void dragToSecondPane(const QString& name,
                          Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
    {
        std::unique_ptr<QMimeData> data(listAt(0)->model()->mimeData({rowOf(name)}));
        ASSERT_TRUE(data);
        QWidget* viewport = listAt(1)->outlineView()->viewport();
        const QPoint at = viewport->rect().bottomRight() - QPoint(8, 8);
        QDragEnterEvent enter(at, offered, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, offered, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        ASSERT_TRUE(move.isAccepted());
        ASSERT_EQ(move.dropAction(), Qt::MoveAction);
        QDropEvent drop(at, offered, data.get(), Qt::LeftButton, {});
        drop.setDropAction(move.dropAction());
        QApplication::sendEvent(viewport, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    std::unique_ptr<VKLAppDelegate> delegate;
    VKLTarnixWindowController* controller = nullptr;
    QPointer<VKLTabHostWindow> host;
};

// Each case trashes one file from "docs": by the Delete key in the pane, or as another program
// did long ago (its own record's bytes: a name that is not UTF-8, escapes for the rest). Then the
// drag out, Ctrl+Z and Put Back; `taken`: meanwhile another program trashes an item under the
// same name, which keeps its place and record while ours goes back under the next free name.
TEST_F(VKLTrashDragOutUndoTest, UndoPutsTheItemBackWithItsOwnRecord)
{
    struct Case {
        QByteArray name;
        bool byKey;
        bool taken;
        QString nameAfterUndo;
    };
    const Case cases[] = {
        {"plan.txt", true, false, "plan.txt"},
        {"caf\xe9 50% #1.txt", false, false, {}},
        {"notes.txt", true, true, "notes 2.txt"},
    };
    ASSERT_NO_FATAL_FAILURE(openWindow());
    makeDir(homeTrash() + "/files");
    makeDir(homeTrash() + "/info");
    for (const Case& test : cases) {
        const QString name = platform::decodeFileName(test.name);
        const QString nameAfterUndo = test.nameAfterUndo.isEmpty() ? name : test.nameAfterUndo;
        SCOPED_TRACE(test.name.toStdString());
        const QString original = home() + "/docs/" + name;
        const QString record = homeTrash() + "/info/" + name + ".trashinfo";
        if (test.byKey) {
            ASSERT_NO_FATAL_FAILURE(openFolder(home() + "/docs"));
            ASSERT_NO_FATAL_FAILURE(writeBytes(original, test.name));
            ASSERT_NO_FATAL_FAILURE(clickRow(name));
            press(Qt::Key_Delete);
            // The record is written whole before the item moves in.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return exists(homeTrash() + "/files/" + name); }, 10000));
        } else {
            ASSERT_NO_FATAL_FAILURE(writeBytes(homeTrash() + "/files/" + name, test.name));
            ASSERT_NO_FATAL_FAILURE(writeBytes(
                record, "[Trash Info]\nPath=" +
                            platform::encodeFileName(home() + "/docs/").toPercentEncoding("/") +
                            "caf%E9%2050%25%20%231.txt\nDeletionDate=2025-11-30T23:59:58\n"));
        }
        const QByteArray kept = contentsOf(record);
        ASSERT_NO_FATAL_FAILURE(openTrash());
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(name).isValid(); }, 10000));

        ASSERT_NO_FATAL_FAILURE(dragToSecondPane(name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(home() + "/drop/" + name); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !exists(record); }, 10000));
        QByteArray other;
        if (test.taken) {
            ASSERT_NO_FATAL_FAILURE(writeBytes(home() + "/elsewhere/" + name, "other"));
            run("trash-put", {home() + "/elsewhere/" + name});
            other = contentsOf(record);
            ASSERT_FALSE(other.isEmpty());
        }

        press(Qt::Key_Z, Qt::ControlModifier);
        const QString recordAfterUndo = homeTrash() + "/info/" + nameAfterUndo + ".trashinfo";
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(homeTrash() + "/files/" + nameAfterUndo); },
                                    10000));
        EXPECT_FALSE(exists(home() + "/drop/" + name));
        EXPECT_EQ(contentsOf(recordAfterUndo), kept);
        if (test.taken) {
            EXPECT_EQ(contentsOf(record), other);
            EXPECT_EQ(contentsOf(homeTrash() + "/files/" + name), "other");
        }
        // Redo takes it out again with its record; undo once more brings both back.
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(home() + "/drop/" + name); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !exists(recordAfterUndo); }, 10000));
        press(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(homeTrash() + "/files/" + nameAfterUndo); },
                                    10000));
        EXPECT_EQ(contentsOf(recordAfterUndo), kept);

        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return originalLocationOf(nameAfterUndo) == home() + "/docs"; }, 10000))
            << originalLocationOf(nameAfterUndo).toStdString();
        // trash-list shows a byte that is not UTF-8 as U+FFFD.
        EXPECT_TRUE(QString::fromUtf8(run("trash-list", {}))
                        .contains(QString::fromUtf8(platform::encodeFileName(original))));

        ASSERT_NO_FATAL_FAILURE(clickRow(nameAfterUndo));
        press(Qt::Key_Backspace, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(original); }, 10000));
        EXPECT_EQ(contentsOf(original), test.name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !exists(recordAfterUndo); }, 10000));

        // Nothing of this case is left for the next one.
        ASSERT_EQ(::unlink(platform::encodeFileName(original).constData()), 0);
        for (const QString& part : {QStringLiteral("/files"), QStringLiteral("/info")}) {
            ASSERT_TRUE(QDir(homeTrash() + part).removeRecursively());
            makeDir(homeTrash() + part);
        }
    }
}

// Put Back from the Trash view, then Ctrl+Z: the item is trashed again with the record it had,
// not a new one dated now. Put back under another name (Keep Both, as the name was taken), the
// record still names the place it was deleted from.
TEST_F(VKLTrashDragOutUndoTest, UndoOfAPutBackTrashesTheItemWithItsOwnRecord)
{
    struct Case {
        QString name;
        bool taken;
        QString putBackAs;
    };
    const Case cases[] = {{"plan.txt", false, "plan.txt"}, {"same.txt", true, "same 2.txt"}};
    ASSERT_NO_FATAL_FAILURE(openWindow());
    makeDir(homeTrash() + "/files");
    makeDir(homeTrash() + "/info");
    ASSERT_NO_FATAL_FAILURE(openTrash());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        const QString record = homeTrash() + "/info/" + test.name + ".trashinfo";
        const QByteArray kept =
            "[Trash Info]\nPath=" +
            platform::encodeFileName(home() + "/docs/" + test.name).toPercentEncoding("/") +
            "\nDeletionDate=2025-11-30T23:59:58\n";
        if (test.taken)
            ASSERT_NO_FATAL_FAILURE(writeBytes(home() + "/docs/" + test.name, "theirs"));
        ASSERT_NO_FATAL_FAILURE(writeBytes(homeTrash() + "/files/" + test.name, "ours"));
        ASSERT_NO_FATAL_FAILURE(writeBytes(record, kept));

        ASSERT_NO_FATAL_FAILURE(clickRow(test.name));
        press(Qt::Key_Backspace, Qt::ControlModifier);
        if (test.taken) {
            VKLFileOperationConflictViewController* question = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    for (QWidget* widget : QApplication::topLevelWidgets()) {
                        auto* found = widget->findChild<VKLFileOperationConflictViewController*>();
                        if (found && found->isVisible())
                            question = found;
                    }
                    return question != nullptr;
                },
                10000));
            QTest::mouseClick(question->button(VKLFileOperationConflictAction::keepBoth),
                              Qt::LeftButton);
        }
        const QString back = home() + "/docs/" + test.putBackAs;
        ASSERT_TRUE(QTest::qWaitFor([&] { return contentsOf(back) == "ours"; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !exists(record); }, 10000));

        // Back in the window after the question, by a click on the Trash's empty space.
        QApplication::setActiveWindow(host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        QWidget* viewport = listAt(0)->outlineView()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          viewport->rect().bottomRight() - QPoint(8, 8));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::focusWidget() == listAt(0)->outlineView(); }));
        press(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return contentsOf(homeTrash() + "/files/" + test.name) == "ours"; }, 10000));
        EXPECT_FALSE(exists(back));
        EXPECT_EQ(contentsOf(record), kept);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return originalLocationOf(test.name) == home() + "/docs"; }, 10000));

        ASSERT_TRUE(QDir(homeTrash() + "/files").removeRecursively());
        ASSERT_TRUE(QDir(homeTrash() + "/info").removeRecursively());
        makeDir(homeTrash() + "/files");
        makeDir(homeTrash() + "/info");
        QFile::remove(home() + "/docs/" + test.name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowOf(test.name).isValid(); }, 10000));
    }
}

// Dragged out to another file system, the item is copied and leaves the Trash with its record;
// undone, it is copied back into the Trash and gets that record again.
TEST_F(VKLTrashDragOutUndoTest, UndoAcrossFileSystemsGivesTheRecordBack)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/tarnix-drag-out-XXXXXX"));
    ASSERT_TRUE(shm.isValid()) << "the test needs /dev/shm, another file system than its home";
    ASSERT_NO_FATAL_FAILURE(openWindow(shm.path()));
    const QString record = homeTrash() + "/info/far.txt.trashinfo";
    ASSERT_NO_FATAL_FAILURE(writeBytes(home() + "/docs/far.txt", "far"));
    ASSERT_NO_FATAL_FAILURE(clickRow("far.txt"));
    press(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exists(homeTrash() + "/files/far.txt"); }, 10000));
    const QByteArray kept = contentsOf(record);
    ASSERT_NO_FATAL_FAILURE(openTrash());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf("far.txt").isValid(); }, 10000));

    // Across file systems a drag copies unless it offers only a move, as with Shift held.
    ASSERT_NO_FATAL_FAILURE(dragToSecondPane("far.txt", Qt::MoveAction));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exists(homeTrash() + "/files/far.txt"); }, 10000));
    EXPECT_EQ(contentsOf(shm.path() + "/far.txt"), "far");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exists(record); }, 10000));

    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exists(shm.path() + "/far.txt"); }, 10000));
    EXPECT_EQ(contentsOf(homeTrash() + "/files/far.txt"), "far");
    EXPECT_EQ(contentsOf(record), kept);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return originalLocationOf("far.txt") == home() + "/docs"; }, 10000));
}

} // namespace
