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
