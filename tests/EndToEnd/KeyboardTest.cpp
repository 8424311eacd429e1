#include "EndToEnd/EndToEndFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kDefault = QStringLiteral("Default");

class KeyboardTest : public EndToEndFixture {
protected:
    // Everything in the folder, hidden items included.
    static QStringList itemsIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }

    // The names of the files on the clipboard once it holds `count` of them; what it holds
    // when the time is up.
    QStringList copiedNames(qsizetype count)
    {
        QStringList names;
        waitUntil([&] {
            names.clear();
            const QString list = clipboardText(QStringLiteral("text/uri-list"));
            for (const QString& line : list.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                names << QFileInfo(QUrl(line).toLocalFile()).fileName();
            return names.size() == count;
        });
        return names;
    }

    // Starts on a folder holding only "file2.txt", shows it in the view type `viewType` (1
    // icons, 2 list, 3 columns) and opens its name editor with Return. The window, or none when
    // a step failed.
    QString startRenaming(const QString& folder, int viewType = 2)
    {
        makeFile(folder + QStringLiteral("/file2.txt"), "two\n");
        const QString window = startOn({home() + QLatin1Char('/') + folder});
        if (window.isEmpty() || !showViewType(window, viewType) ||
            selectAllAndFindRow(window, 1).isEmpty())
            return {};
        const QImage before = grabScreen();
        const bool opened = press(window, {QStringLiteral("Return")}) &&
                            waitForScreenChange(before) && waitForSteadyScreen();
        return opened ? window : QString();
    }

    // The first pane in the view type its key (Command-1, -2, -3) chooses, once saved.
    bool showViewType(const QString& window, int viewType)
    {
        if (viewType == 2)
            return true;
        return clickPane(window, 1) && press(window, {QStringLiteral("ctrl+%1").arg(viewType)}) &&
               waitForSavedWorkspace(
                   window, kDefault,
                   [&](const QJsonObject& saved) { return paneViewType(saved, 1) == viewType; }) &&
               waitForSteadyScreen();
    }

    void expectCleanExit()
    {
        EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program().exitCode(), 0);
    }

    void quitWhileRenaming(bool bySignal, int viewType = 2)
    {
        const QString window = startRenaming(QStringLiteral("names"), viewType);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(type(window, QStringLiteral("typed")));
        ASSERT_TRUE(waitForSteadyScreen());
        if (bySignal)
            program().terminate();
        else
            ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
        ASSERT_TRUE(waitForExit());
        expectCleanExit();
        EXPECT_EQ(itemsIn(home() + QStringLiteral("/names")), QStringList{"typed.txt"});
    }
};

// A row clicked, another found by typing its name, then Shift-Down: the two rows drawn as
// selected are what Copy puts on the clipboard, not everything from the clicked row on.
TEST_F(KeyboardTest, ShiftArrowAfterTypeToSelectActsOnWhatIsDrawn)
{
    const QString folder = home() + QStringLiteral("/photos");
    // A minute apart, so the list's date order is the order of the names too.
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < 400; ++i) {
        QFile file(
            makeFile(QStringLiteral("photos/photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "x"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(start.addSecs(60 * i), QFileDevice::FileModificationTime));
    }
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    // The click lands on one of the first rows (the pane is full of them).
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(type(window, QStringLiteral("photo-150")));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(press(window, {QStringLiteral("shift+Down"), QStringLiteral("ctrl+c")}));
    // The found row and the one below it, whichever way the list is sorted.
    QStringList copied = copiedNames(2);
    copied.sort();
    const QStringList upwards{QStringLiteral("photo-149.jpg"), QStringLiteral("photo-150.jpg")};
    const QStringList downwards{QStringLiteral("photo-150.jpg"), QStringLiteral("photo-151.jpg")};
    EXPECT_TRUE(copied == upwards || copied == downwards) << copied.join(u' ').toStdString();
}

// Down and Up in the name field move nothing and end nothing: the rename goes on and ends with
// Return, with everything typed before and after them.
TEST_F(KeyboardTest, ArrowsInTheNameFieldNeitherCommitNorMoveTheSelection)
{
    const QString window = startRenaming(QStringLiteral("arrows"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, QStringLiteral("new")));
    ASSERT_TRUE(press(window, {QStringLiteral("Down"), QStringLiteral("Up")}));
    ASSERT_TRUE(type(window, QStringLiteral("er")));
    ASSERT_TRUE(press(window, {QStringLiteral("Return")}));
    const QString folder = home() + QStringLiteral("/arrows");
    EXPECT_TRUE(waitUntil([&] { return itemsIn(folder) == QStringList{"newer.txt"}; }))
        << itemsIn(folder).join(u' ').toStdString();
}

// A click on the selected file, then Space before the rename's wait is over: Space opens the
// preview, and no name editor opens later to take the keys (the name stays as it was, also when
// the program quits, which would finish an open rename).
TEST_F(KeyboardTest, AQuickSpaceAfterAClickOnTheSelectedNamePreviewsInsteadOfRenaming)
{
    const QString folder = home() + QStringLiteral("/quick");
    makeFile(QStringLiteral("quick/file2.txt"), "two\n");
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    const QRect row = selectAllAndFindRow(window, 1);
    ASSERT_FALSE(row.isEmpty());
    // The user's own pace: half a second between the click and Space.
    ASSERT_TRUE(xdo().focus(window));
    ASSERT_TRUE(xdo().run({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                           QString::number(row.left() + 40), QString::number(row.center().y()),
                           QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                           QStringLiteral("0.5"), QStringLiteral("key"), QStringLiteral("space")}));
    const QString panel = waitForWindow(QStringLiteral("file2.txt"));
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(press(panel, {QStringLiteral("space")}));
    ASSERT_TRUE(waitUntil([&] { return xdo().windowsNamed(QStringLiteral("^file2")).isEmpty(); }));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
    ASSERT_TRUE(waitForExit());
    expectCleanExit();
    EXPECT_EQ(itemsIn(folder), QStringList{QStringLiteral("file2.txt")});
}

// Quitting (Command-Q, or the session's SIGTERM) while a name is typed finishes the rename as
// a click elsewhere would: the program ends normally and the file has the typed name.
TEST_F(KeyboardTest, CommandQDuringARenameKeepsTheTypedNameAndEndsCleanly)
{
    quitWhileRenaming(false);
}

TEST_F(KeyboardTest, SigtermDuringARenameKeepsTheTypedNameAndEndsCleanly)
{
    quitWhileRenaming(true);
}

// The icons and the columns keep the typed name on quitting as the list does.
TEST_F(KeyboardTest, CommandQDuringARenameInTheIconsKeepsTheTypedName)
{
    quitWhileRenaming(false, 1);
}

TEST_F(KeyboardTest, CommandQDuringARenameInTheColumnsKeepsTheTypedName)
{
    quitWhileRenaming(false, 3);
}

// A click into the text of the preview leaves the keys with the view: Down moves the selection
// (the preview follows it) and Space closes the preview.
TEST_F(KeyboardTest, ThePreviewKeepsTheKeysAfterAClickIntoItsText)
{
    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + QByteArray::number(i) + '\n';
    makeFile(QStringLiteral("texts/a.txt"), lines);
    makeFile(QStringLiteral("texts/b.txt"), lines);
    const QString window = startOn({home() + QStringLiteral("/texts")});
    ASSERT_FALSE(window.isEmpty());
    // Down from no selection takes the first row (a or b, as the list is sorted).
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("Down")}));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(press(window, {QStringLiteral("space")}));
    QString panel;
    ASSERT_TRUE(waitUntil([&] {
        panel = xdo().windowsNamed(QStringLiteral("^[ab]\\.txt$")).value(0);
        return !panel.isEmpty();
    }));
    const QString other = xdo().windowName(panel) == QStringLiteral("a.txt")
                              ? QStringLiteral("b.txt")
                              : QStringLiteral("a.txt");
    ASSERT_TRUE(waitForSteadyScreen());
    // The text takes the upper part of the panel.
    const QRect frame = xdo().geometry(panel);
    ASSERT_FALSE(frame.isEmpty());
    ASSERT_TRUE(xdo().click(panel, frame.width() / 2, frame.height() / 4));
    ASSERT_TRUE(press(panel, {QStringLiteral("Down")}));
    const QString next = waitForWindow(other);
    ASSERT_FALSE(next.isEmpty()) << "Down did not move the selection";
    ASSERT_TRUE(xdo().click(next, frame.width() / 2, frame.height() / 4));
    ASSERT_TRUE(press(next, {QStringLiteral("space")}));
    EXPECT_TRUE(waitUntil([&] {
        return xdo().windowsNamed(QStringLiteral("^[ab]\\.txt$")).isEmpty();
    })) << "Space did not close the preview";
}

} // namespace
