#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSize>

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

    // Compresses the only item of `folder` (a sparse file of `size`) from the running program,
    // through the File menu, and waits until libzip writes beside the reserved name. The
    // progress window, or none.
    QString startArchive(const QString& folder, qint64 size)
    {
        if (!makeSparse(folder + QStringLiteral("/huge.img"), size))
            return {};
        const QString window = startOn({folder});
        if (window.isEmpty() || selectAllAndFindRow(window, 1).isEmpty())
            return {};
        const QStringList before = visibleWindows();
        // From the end of the File menu: Quit, Preferences, Empty Trash, Move to Trash, Quick
        // Look, Duplicate, Compress.
        if (!runMenuItem(window, QStringLiteral("f"), -7) ||
            !waitUntil([&] { return itemsIn(folder).size() >= 3; }))
            return {};
        // The strip by its fixed size: the menu's own pop-up comes and goes meanwhile.
        QString strip;
        waitUntil([&] {
            for (const QString& shown : visibleWindows()) {
                if (!before.contains(shown) && xdo().geometry(shown).size() == QSize(400, 70))
                    strip = shown;
            }
            return !strip.isEmpty();
        });
        EXPECT_FALSE(strip.isEmpty()) << "no progress window";
        return strip;
    }

    // The program's visible windows, by their class: the progress strip has no title.
    QStringList visibleWindows()
    {
        const auto found = xdo().run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--class"), QStringLiteral("tarnix")});
        return found ? found->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    }

    // A window shown since `before` was listed; empty when none came.
    QString newWindow(const QStringList& before)
    {
        QString found;
        waitUntil([&] {
            for (const QString& window : visibleWindows()) {
                if (!before.contains(window))
                    found = window;
            }
            return !found.isEmpty();
        });
        return found;
    }

    // Presses the program's Quit key in the progress window, which has the focus and blocks
    // its workspace window; the question that comes, or none.
    QString quitFrom(const QString& strip)
    {
        const QStringList before = visibleWindows();
        if (!press(strip, {QStringLiteral("ctrl+q")}))
            return {};
        return newWindow(before);
    }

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

// A kill while a file is copied leaves its empty placeholder under the final name and its part
// file beside it: the next start removes both, and nothing else of the folder.
TEST_F(QuitTest, AFileCopyCutShortByAKillLeavesNothingAfterTheNextStart)
{
    makeFile(QStringLiteral("to/kept.txt"), "the user's\n");
    const QString window = startCopy();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] {
        return !itemsIn(targetFolder())
                    .filter(QRegularExpression(QStringLiteral("^\\.tarnix-")))
                    .isEmpty();
    }));
    program().kill();
    ASSERT_TRUE(waitForExit());
    const QFileInfo placeholder(targetFolder() + QStringLiteral("/huge.img"));
    EXPECT_TRUE(placeholder.isFile() && placeholder.size() == 0);

    launch();
    ASSERT_FALSE(waitForWindow(QStringLiteral("Default")).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return itemsIn(targetFolder()) == QStringList{"kept.txt"}; }))
        << qPrintable(itemsIn(targetFolder()).join(", "));
}

// A kill while a folder is copied leaves the folder, part-filled, under its final name: the next
// start says which copy was cut short and where, in an alert over the workspace window, and
// removes nothing of it.
TEST_F(QuitTest, AFolderCopyCutShortByAKillIsNamedAtTheNextStart)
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
    const QString workspace = waitForWindow(QStringLiteral("Default"));
    ASSERT_FALSE(workspace.isEmpty());
    // Without a window manager the server stacks the windows in the order they were shown, and
    // xdotool lists them from the bottom up: an alert shown before its window is hidden by it.
    EXPECT_EQ(xdo().windowsNamed(QStringLiteral("^(Tarnix|Default)$")),
              (QStringList{workspace, alert}));
    // The message box puts its whole text on the clipboard with Ctrl+C.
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

// Quit from the compress window while a ZIP is written asks first; "Stop and Quit" ends the
// program within seconds and nothing stays under the archive's name, nor libzip's temporary
// file.
TEST_F(QuitTest, QuitDuringAZipNamesItThenStopAndQuitLeavesNothing)
{
    const QString folder = home() + QStringLiteral("/packing");
    const QString strip = startArchive(folder, qint64(1) << 40);
    ASSERT_FALSE(strip.isEmpty());
    const QString question = quitFrom(strip);
    ASSERT_FALSE(question.isEmpty()) << "Ctrl+Q in the compress window asked nothing";
    EXPECT_EQ(program().state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(press(question, {QStringLiteral("alt+s")}));
    ASSERT_TRUE(waitForExit(5000)) << "still running after " << clock.elapsed() << " ms";
    EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program().exitCode(), 0);
    EXPECT_EQ(itemsIn(folder), QStringList{QStringLiteral("huge.img")});
}

// The archive ends while the quit question is shown (its file was cut short, so the last
// bytes are read at once): the question goes by itself and the program quits, nothing being
// left to stop; the archive it finished stays.
TEST_F(QuitTest, AQuestionWhoseZipEndedGoesAndTheProgramQuits)
{
    const QString folder = home() + QStringLiteral("/packing");
    const QString strip = startArchive(folder, qint64(1) << 40);
    ASSERT_FALSE(strip.isEmpty());
    const QString question = quitFrom(strip);
    ASSERT_FALSE(question.isEmpty()) << "Ctrl+Q in the compress window asked nothing";
    ASSERT_TRUE(QFile(folder + QStringLiteral("/huge.img")).resize(0));
    ASSERT_TRUE(waitForExit()) << "the question stayed, or the quit did not go on";
    EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program().exitCode(), 0);
    EXPECT_EQ(itemsIn(folder),
              (QStringList{QStringLiteral("huge.img"), QStringLiteral("huge.img.zip")}));
}

} // namespace
