// Cut and paste between a pane and the desktop's other file managers, through the real
// clipboard: the keys pressed in the pane, the other program's bytes put on the clipboard; and
// their drags of the same lists dropped on the pane.

#include "App/VKLPasteboardWatch.h"
#include "Core/VKLDataCenter.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Files/FileName.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/PaneWindowTest.h"
#include "Support/PeerClipboard.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

namespace {

class VKLSpacePeerClipboardTest : public tarnix::test::PaneWindowTest {
protected:
    void SetUp() override
    {
        PaneWindowTest::SetUp();
        // As at launch: the data centre follows the clipboard's cut files from now on.
        VKLDataCenter::shared().start();
        writeFile(path("shown/a.txt"), "a");
        writeFile(path("shown/keep.txt"), "k");
        writeFile(path("elsewhere/b.txt"), "b");
    }
    void open(const QString& folder)
    {
        ASSERT_NO_FATAL_FAILURE(openPane(folder));
        ASSERT_TRUE(QTest::qWaitFor([&] { return row("a.txt").isValid(); }));
    }

    VKLSpaceListOutlineView* outline() const
    {
        return pane->contentView()->findChild<VKLSpaceListOutlineView*>();
    }
    QModelIndex row(const QString& name) const
    {
        VKLSpaceListOutlineView* list = outline();
        if (!list || !list->model() || list->model()->rowCount() == 0)
            return {};
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name);
        return found.isEmpty() ? QModelIndex() : found.front();
    }
    bool dimmed(const QString& name) const
    {
        return row(name).data(VKLSpaceListModel::AlphaRole).toDouble() < 1.0;
    }
    void clickRow(const QString& name)
    {
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {},
                          outline()->visualRect(row(name)).center());
    }
    static void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }
    static void putOnClipboard(const QList<std::pair<QString, QByteArray>>& formats)
    {
        auto data = std::make_unique<QMimeData>();
        for (const auto& [format, bytes] : formats)
            data->setData(format, bytes);
        QGuiApplication::clipboard()->setMimeData(data.release());
    }
    static bool noTasks() { return VKLFileOperationManager::shared().tasks()->empty(); }

    VKLPasteboardWatch watch;
};

} // namespace

// Ctrl+X in the pane puts the file on the clipboard as a cut in every peer's format, and it is
// drawn dimmed until another program's copy takes the clipboard over.
TEST_F(VKLSpacePeerClipboardTest,
       ACutInThePaneIsACutForThePeersAndStaysDimmedUntilTheClipboardChangesHands)
{
    ASSERT_NO_FATAL_FAILURE(open(path("shown")));
    clickRow("a.txt");
    press(Qt::Key_X);
    EXPECT_TRUE(
        tarnix::test::clipboardOffersToPeers(path("shown/a.txt"), tarnix::test::PeerOffer::cut));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dimmed("a.txt"); }, 3000));
    EXPECT_FALSE(dimmed("keep.txt"));

    // A text editor copies a word: the cut is over.
    QGuiApplication::clipboard()->setText(QStringLiteral("a word"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dimmed("a.txt"); }, 3000));
}

// Another file manager's cut (each in its own bytes) shows dimmed where the pane lists it, and
// Ctrl+V in the pane moves the file; the moved file is no longer offered for another paste.
TEST_F(VKLSpacePeerClipboardTest, AnotherFileManagersCutPastedWithTheKeysMovesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(open(path("shown")));
    struct Case {
        const char* peer;
        const char* format;
        const char* prefix;
        const char* suffix;
        QList<std::pair<QString, QByteArray>> extra;
    };
    const Case cases[] = {
        {"Nautilus", "x-special/gnome-copied-files", "cut\n", "", {}},
        {"Dolphin", "text/uri-list", "", "\r\n", {{"application/x-kde-cutselection", "1"}}},
        {"Caja", "x-special/mate-copied-files", "cut\n", "", {}},
        {"Nautilus 3.30 to 3.38", "text/plain", "x-special/nautilus-clipboard\ncut\n", "\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        writeFile(path("elsewhere/b.txt"), "b");
        // The peer's cut of a file the pane shows is dimmed here too.
        const QByteArray shownUri = QUrl::fromLocalFile(path("shown/keep.txt")).toEncoded();
        auto formats = c.extra;
        formats.append({c.format, c.prefix + shownUri + c.suffix});
        putOnClipboard(formats);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dimmed("keep.txt"); }, 3000));

        const QByteArray uri = QUrl::fromLocalFile(path("elsewhere/b.txt")).toEncoded();
        formats = c.extra;
        formats.append({c.format, c.prefix + uri + c.suffix});
        putOnClipboard(formats);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dimmed("keep.txt"); }, 3000));
        clickRow("keep.txt");
        press(Qt::Key_V);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("shown/b.txt")) && noTasks(); },
                                    10000));
        EXPECT_FALSE(QFile::exists(path("elsewhere/b.txt"))) << "copied, not moved";
        const QMimeData* after = QGuiApplication::clipboard()->mimeData();
        EXPECT_TRUE(!after || after->urls().isEmpty()) << "the moved file is still offered";
        QFile::remove(path("shown/b.txt"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !row("b.txt").isValid(); }, 5000));
    }
}

// Names a URI must escape (a percent sign, a newline, a byte that is no UTF-8) cut with the keys
// in one pane: the peers' lists name exactly those bytes, and Ctrl+V in a pane on another
// folder moves each file under its own name.
TEST_F(VKLSpacePeerClipboardTest, ACutOfNamesAURIMustEscapeReachesThePeersAndMovesByteForByte)
{
    const QList<QByteArray> names{"50% off.txt", "two\nlines.txt", "caf\xE9.txt"};
    const QByteArray from = platform::encodeFileName(path("odd/"));
    const QByteArray to = platform::encodeFileName(path("to/"));
    makeDir(path("odd"));
    for (const QByteArray& name : names) {
        const int fd = ::open((from + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ASSERT_EQ(::write(fd, name.constData(), size_t(name.size())), name.size());
        ::close(fd);
    }
    ASSERT_NO_FATAL_FAILURE(openPane(path("odd")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownNames().size() == names.size(); }));
    press(Qt::Key_A);
    press(Qt::Key_X);

    // What a peer takes from each list once it has undone the escapes.
    const auto pathsIn = [](const QByteArray& lines) {
        QList<QByteArray> paths;
        for (const QByteArray& line : lines.split('\n')) {
            const QByteArray uri = line.trimmed();
            if (uri.startsWith("file://"))
                paths << QByteArray::fromPercentEncoding(uri.mid(7));
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    QList<QByteArray> expected;
    for (const QByteArray& name : names)
        expected << from + name;
    std::sort(expected.begin(), expected.end());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    for (const char* format :
         {"text/uri-list", "x-special/gnome-copied-files", "x-special/mate-copied-files"}) {
        SCOPED_TRACE(format);
        const QByteArray list = data->data(format);
        EXPECT_EQ(pathsIn(list), expected) << list.toStdString();
    }

    makeDir(path("to"));
    ASSERT_NO_FATAL_FAILURE(openPane(path("to")));
    press(Qt::Key_V);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shownNames().size() == names.size() && noTasks(); }, 10000))
        << shownNames().join(u'|').toStdString();
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(::access((to + name).constData(), F_OK), 0);
        EXPECT_NE(::access((from + name).constData(), F_OK), 0) << "copied, not moved";
        // The test's folder goes by names Qt reads as text, which lose such a byte.
        ::unlink((to + name).constData());
        ::unlink((from + name).constData());
    }
}

// Another file manager's drag of files whose names a URI must escape, its URI list in the bytes
// GLib writes, dropped with Shift on the pane's empty rows: each file moves under its own name,
// byte for byte.
TEST_F(VKLSpacePeerClipboardTest, ADropOfNamesAURIMustEscapeMovesByteForByte)
{
    struct Name {
        QByteArray bytes;
        QByteArray escaped;
    };
    const Name names[] = {{"50% off.txt", "50%25%20off.txt"},
                          {"two\nlines.txt", "two%0Alines.txt"},
                          {"caf\xE9.txt", "caf%E9.txt"}};
    const QByteArray from = platform::encodeFileName(path("elsewhere/"));
    const QByteArray to = platform::encodeFileName(path("shown/"));
    QByteArray uriList;
    for (const Name& name : names) {
        const int fd =
            ::open((from + name.bytes).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        uriList += "file://" + QUrl::toPercentEncoding(QString::fromUtf8(from), "/") +
                   name.escaped + "\r\n";
    }
    ASSERT_NO_FATAL_FAILURE(open(path("shown")));
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    const QPoint below = outline()->viewport()->rect().bottomRight() - QPoint(4, 4);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(below, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(outline()->viewport(), &enter);
    QDragMoveEvent move(below, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(outline()->viewport(), &move);
    ASSERT_TRUE(move.isAccepted());
    ASSERT_EQ(move.dropAction(), Qt::MoveAction);
    QDropEvent drop(below, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    drop.setDropAction(move.dropAction());
    QApplication::sendEvent(outline()->viewport(), &drop);

    const auto allMoved = [&] {
        for (const Name& name : names) {
            if (::access((to + name.bytes).constData(), F_OK) != 0)
                return false;
        }
        return noTasks();
    };
    EXPECT_TRUE(QTest::qWaitFor(allMoved, 10000));
    for (const Name& name : names) {
        SCOPED_TRACE(name.escaped.toStdString());
        EXPECT_EQ(::access((to + name.bytes).constData(), F_OK), 0);
        EXPECT_NE(::access((from + name.bytes).constData(), F_OK), 0) << "copied, not moved";
        // The test's folder goes by names Qt reads as text, which lose such a byte.
        ::unlink((to + name.bytes).constData());
        ::unlink((from + name.bytes).constData());
    }
}
