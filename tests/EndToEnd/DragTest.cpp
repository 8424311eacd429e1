#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

const QString kDefault = QStringLiteral("Default");

class DragTest : public EndToEndFixture {
protected:
    bool runXdo(const QStringList& arguments) { return xdo().run(arguments).has_value(); }
    bool pointerTo(const QString& window, const QPoint& at)
    {
        return runXdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                       QString::number(at.x()), QString::number(at.y())});
    }

    // A hand's drag inside the window from one point to another, `key` held from the first
    // move on: sideways first, so that a list starts a drag instead of sweeping over rows,
    // then in small steps to the target, where the button is let go.
    bool drag(const QString& window, const QPoint& from, const QPoint& to, const QString& key = {})
    {
        if (!xdo().focus(window) || !pointerTo(window, from) ||
            !runXdo({QStringLiteral("mousedown"), QStringLiteral("1")}))
            return false;
        bool moved = true;
        QPoint at = from;
        for (int i = 0; i < 4 && moved; ++i) {
            at += QPoint(8, 0);
            moved = pointerTo(window, at);
            QTest::qWait(50);
        }
        if (moved && !key.isEmpty())
            moved = runXdo({QStringLiteral("keydown"), key});
        const QPoint start = at;
        constexpr int steps = 12;
        for (int i = 1; i <= steps && moved; ++i) {
            moved = pointerTo(window, start + (to - start) * i / steps);
            QTest::qWait(50);
        }
        const bool released = runXdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        if (!key.isEmpty())
            runXdo({QStringLiteral("keyup"), key});
        return moved && released;
    }

    // Starts on a folder holding "a-folder" and "b.txt", folders on top so that the folder is
    // listed first whatever the clock gave the two (the default order is newest first);
    // answers the window and the centres of the two rows, the selection cleared again.
    struct Rows {
        QString window;
        QPoint folder;
        QPoint file;
    };
    Rows startOnFolderAndFile(const QString& name)
    {
        storeSettings({{QStringLiteral("settings_default_sort_folders_ontop"), true}});
        makeFile(name + QStringLiteral("/a-folder/inner.txt"), "inner\n");
        makeFile(name + QStringLiteral("/b.txt"), "b\n");
        const QString window = startOn({home() + "/" + name});
        if (window.isEmpty())
            return {};
        const QRect both = selectAllAndFindRow(window, 1);
        if (both.isEmpty() || !clickPane(window, 1))
            return {};
        const int row = both.height() / 2;
        const int x = both.left() + 40;
        return {window, QPoint(x, both.top() + row / 2), QPoint(x, both.top() + row * 3 / 2)};
    }
};

// A file dragged in the list onto the folder above it moves into that folder, though the drag
// came into the list over a file's row.
TEST_F(DragTest, DragsAFileOntoTheFolderBesideItInTheList)
{
    const Rows rows = startOnFolderAndFile(QStringLiteral("sibling"));
    ASSERT_FALSE(rows.window.isEmpty());
    ASSERT_TRUE(drag(rows.window, rows.file, rows.folder));
    const QString folder = home() + QStringLiteral("/sibling");
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(folder + "/a-folder/b.txt"); }));
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(folder + "/b.txt"); }));
}

// Ctrl held while dragging on one volume copies instead of moving.
TEST_F(DragTest, CtrlDragCopies)
{
    const Rows rows = startOnFolderAndFile(QStringLiteral("copying"));
    ASSERT_FALSE(rows.window.isEmpty());
    ASSERT_TRUE(drag(rows.window, rows.file, rows.folder, QStringLiteral("ctrl")));
    const QString folder = home() + QStringLiteral("/copying");
    EXPECT_TRUE(waitUntil([&] { return contentOf(folder + "/a-folder/b.txt") == "b\n"; }));
    EXPECT_EQ(contentOf(folder + "/b.txt"), "b\n");
}

// A file dragged from a list onto the icons of another pane moves into that pane's folder.
TEST_F(DragTest, DropsOntoTheIconsView)
{
    makeFile(QStringLiteral("from/b.txt"), "b\n");
    QDir().mkpath(home() + QStringLiteral("/to"));
    const QString window =
        startOn({home() + QStringLiteral("/from"), home() + QStringLiteral("/to")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 2));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+1")}));
    ASSERT_TRUE(waitForSavedWorkspace(
        window, kDefault, [](const QJsonObject& saved) { return paneViewType(saved, 2) == 1; }));
    const QRect row = selectAllAndFindRow(window, 1);
    ASSERT_FALSE(row.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(
        drag(window, QPoint(row.left() + 40, row.center().y()), paneFrame(window, 2).center()));
    EXPECT_TRUE(waitUntil([&] { return contentOf(home() + "/to/b.txt") == "b\n"; }));
    EXPECT_FALSE(QFileInfo::exists(home() + "/from/b.txt"));
}

// A file dragged from another file system (a tmpfs under /dev/shm, which the volume list leaves
// out as it does the desktop's network shares) onto a pane of a home folder is copied: the
// original stays where it was.
TEST_F(DragTest, ADragFromAnotherFileSystemCopies)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/tarnix-drag-XXXXXX"));
    ASSERT_TRUE(shm.isValid()) << "the test needs /dev/shm, another file system than its home";
    const QString from = shm.path() + QStringLiteral("/from");
    ASSERT_TRUE(QDir().mkpath(from));
    QFile file(from + QStringLiteral("/b.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("b\n") == 2);
    file.close();
    QDir().mkpath(home() + QStringLiteral("/to"));
    const QString window = startOn({from, home() + QStringLiteral("/to")});
    ASSERT_FALSE(window.isEmpty());
    const QRect row = selectAllAndFindRow(window, 1);
    ASSERT_FALSE(row.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(
        drag(window, QPoint(row.left() + 40, row.center().y()), paneFrame(window, 2).center()));
    EXPECT_TRUE(waitUntil([&] { return contentOf(home() + "/to/b.txt") == "b\n"; }));
    EXPECT_EQ(contentOf(from + "/b.txt"), "b\n");
}

// A folder moved (Shift held) from another file system whose files have several names in it
// goes whole: every name arrives and nothing stays behind.
TEST_F(DragTest, AShiftDragFromAnotherFileSystemMovesLinkedFilesWhole)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/tarnix-drag-XXXXXX"));
    ASSERT_TRUE(shm.isValid()) << "the test needs /dev/shm, another file system than its home";
    const QString tree = shm.path() + QStringLiteral("/from/tree");
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/sub")));
    QFile file(tree + QStringLiteral("/a"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("a\n") == 2);
    file.close();
    for (const QString& name : {QStringLiteral("/b"), QStringLiteral("/sub/c")})
        ASSERT_EQ(::link(QFile::encodeName(tree + "/a").constData(),
                         QFile::encodeName(tree + name).constData()),
                  0);
    QDir().mkpath(home() + QStringLiteral("/to"));
    const QString window =
        startOn({shm.path() + QStringLiteral("/from"), home() + QStringLiteral("/to")});
    ASSERT_FALSE(window.isEmpty());
    const QRect row = selectAllAndFindRow(window, 1);
    ASSERT_FALSE(row.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(drag(window, QPoint(row.left() + 40, row.center().y()),
                     paneFrame(window, 2).center(), QStringLiteral("shift")));
    const QString moved = home() + QStringLiteral("/to/tree");
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(tree); }))
        << QDir(tree).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    for (const char* name : {"/a", "/b", "/sub/c"})
        EXPECT_EQ(contentOf(moved + name), "a\n") << name;
}

// Space opens the preview on the selected file, Down in the preview moves the list's selection
// and the preview follows it, and Space closes it again.
TEST_F(DragTest, ThePreviewFollowsDownAndSpaceClosesIt)
{
    // By name, a.txt first: the default order, newest first, depends on the clock here.
    storeSettings({{QStringLiteral("settings_default_sort_column"), QStringLiteral("Name")},
                   {QStringLiteral("settings_default_sort_ascend"), true}});
    makeFile(QStringLiteral("look/a.txt"), "a\n");
    makeFile(QStringLiteral("look/b.txt"), "b\n");
    const QString window = startOn({home() + QStringLiteral("/look")});
    ASSERT_FALSE(window.isEmpty());
    const QRect both = selectAllAndFindRow(window, 1);
    ASSERT_FALSE(both.isEmpty());
    ASSERT_TRUE(xdo().click(window, both.left() + 40, both.top() + both.height() / 4));
    ASSERT_TRUE(press(window, {QStringLiteral("space")}));
    const QString first = waitForWindow(QStringLiteral("a.txt"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(xdo().focus(first));
    ASSERT_TRUE(xdo().keys({QStringLiteral("Down")}));
    const QString second = waitForWindow(QStringLiteral("b.txt"));
    ASSERT_FALSE(second.isEmpty());
    ASSERT_TRUE(xdo().keys({QStringLiteral("space")}));
    EXPECT_TRUE(
        waitUntil([&] { return xdo().windowsNamed(QStringLiteral("^b\\.txt$")).isEmpty(); }));
}

} // namespace
