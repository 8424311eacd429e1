#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Far more than can be copied in the time a case takes, yet made at once: a sparse file. Its
// copy steps through the holes chunk by chunk, as long as a real file of that size would keep
// the copy running.
constexpr qint64 kHugeSize = qint64(15) << 40;

class QuitTest : public EndToEndFixture {
protected:
    QString source() const { return home() + QStringLiteral("/from/huge.img"); }
    QString targetFolder() const { return home() + QStringLiteral("/to"); }

    static bool makeSparse(const QString& file, qint64 size)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.resize(size);
    }

    // Everything in the folder, hidden items included.
    static QStringList itemsIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }

    // Starts on "from" and "to", copies the huge file from the first pane into the second and
    // waits until the copy runs (its placeholder stands in the target). The window, or none.
    QString startCopy()
    {
        if (!makeSparse(source(), kHugeSize))
            return {};
        QDir().mkpath(targetFolder());
        const QString window = startOn({home() + QStringLiteral("/from"), targetFolder()});
        if (window.isEmpty() || !clickPane(window, 1))
            return {};
        const QImage before = grabScreen();
        const bool started = press(window, {QStringLiteral("ctrl+a")}) &&
                             waitForScreenChange(before) &&
                             press(window, {QStringLiteral("ctrl+c")}) && clickPane(window, 2) &&
                             press(window, {QStringLiteral("ctrl+v")}) &&
                             waitUntil([&] { return itemsIn(targetFolder()).size() >= 2; });
        return started ? window : QString();
    }

    bool questionShown() { return !xdo().windowsNamed(QStringLiteral("^Tarnix$")).isEmpty(); }

    void expectCleanExit()
    {
        EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program().exitCode(), 0);
        EXPECT_EQ(itemsIn(targetFolder()), QStringList());
        EXPECT_EQ(QFileInfo(source()).size(), kHugeSize);
    }
};

// Quit while a copy runs asks first; Return keeps the copy going; "Stop and Quit" stops it,
// removes what it wrote (no empty file under the name, no part file) and ends the program.
TEST_F(QuitTest, QuitDuringACopyAsksThenStopsAndCleansUp)
{
    const QString window = startCopy();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
    const QString question = waitForWindow(QStringLiteral("Tarnix"));
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(press(question, {QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil([&] { return !questionShown(); }));
    EXPECT_EQ(program().state(), QProcess::Running);
    EXPECT_GE(itemsIn(targetFolder()).size(), 2) << "Cancel stopped the copy";

    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
    const QString again = waitForWindow(QStringLiteral("Tarnix"));
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(press(again, {QStringLiteral("alt+s")}));
    ASSERT_TRUE(waitForExit());
    expectCleanExit();
}

// The session's SIGTERM stops the copy without a question and the program ends within 5 s,
// leaving nothing of the copy behind.
TEST_F(QuitTest, SigtermDuringACopyStopsItAndEnds)
{
    const QString window = startCopy();
    ASSERT_FALSE(window.isEmpty());
    QElapsedTimer clock;
    clock.start();
    program().terminate();
    ASSERT_TRUE(waitForExit(5000)) << "still running after " << clock.elapsed() << " ms";
    expectCleanExit();
}

// A kill while a folder is copied leaves the folder, part-filled, under its final name: the next
// start says which copy was cut short and where, and removes nothing of it.
// Waits: the alert at the next start does not reach the clipboard in time under Xvfb; to be
// found out before it runs again.
TEST_F(QuitTest, DISABLED_AFolderCopyCutShortByAKillIsNamedAtTheNextStart)
{
    const QString tree = home() + QStringLiteral("/from/tree");
    makeFile(QStringLiteral("from/tree/a-small.txt"), "small\n");
    ASSERT_TRUE(makeSparse(tree + QStringLiteral("/huge.img"), kHugeSize));
    QDir().mkpath(targetFolder());
    const QString window = startOn({home() + QStringLiteral("/from"), targetFolder()});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(selectAllAndFindRow(window, 1).isEmpty());
    const QString copy = targetFolder() + QStringLiteral("/tree");
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+c")}) && clickPane(window, 2) &&
                press(window, {QStringLiteral("ctrl+v")}));
    // The huge file's copy runs: its hidden part file stands in the copied folder.
    ASSERT_TRUE(waitUntil([&] {
        return !itemsIn(copy).filter(QRegularExpression(QStringLiteral("^\\.tarnix-"))).isEmpty();
    }));
    program().kill();
    ASSERT_TRUE(waitForExit());

    launch();
    const QString alert = waitForWindow(QStringLiteral("Tarnix"));
    ASSERT_FALSE(alert.isEmpty()) << "no word of the copy that was cut short";
    // A message box puts its text on the clipboard with Ctrl-C.
    ASSERT_TRUE(press(alert, {QStringLiteral("ctrl+c")}));
    QString said;
    EXPECT_TRUE(waitUntil([&] {
        said = clipboardText();
        return said.contains(QStringLiteral("cut short"));
    })) << said.toStdString();
    EXPECT_TRUE(said.contains(copy)) << said.toStdString();
    EXPECT_TRUE(QFileInfo(copy).isDir());
    EXPECT_EQ(QFileInfo(tree + QStringLiteral("/huge.img")).size(), kHugeSize);
}

// SIGTERM while a ZIP archive is written closes its progress window, which stops it: the program
// ends and neither the archive nor libzip's temporary file stays.
TEST_F(QuitTest, SigtermWhileArchivingEndsAndLeavesNothing)
{
    const QString folder = home() + QStringLiteral("/packing");
    ASSERT_TRUE(makeSparse(folder + QStringLiteral("/huge.img"), qint64(1) << 40));
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(selectAllAndFindRow(window, 1).isEmpty());
    // From the end of the File menu: Quit, Preferences, Empty Trash, Move to Trash, Quick Look,
    // Duplicate, Compress.
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("f"), -7));
    // libzip writes beside the archive's reserved name once the entries are collected.
    ASSERT_TRUE(waitUntil([&] { return itemsIn(folder).size() >= 3; }))
        << itemsIn(folder).join(u' ').toStdString();
    program().terminate();
    ASSERT_TRUE(waitForExit(5000));
    EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program().exitCode(), 0);
    EXPECT_EQ(itemsIn(folder), QStringList{QStringLiteral("huge.img")});
}

} // namespace
