#include "EndToEnd/EndToEndFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kDefault = QStringLiteral("Default");

using LaunchTest = EndToEndFixture;

// A first start with nothing saved makes the "Default" workspace, saves it and shows it; the
// window then saves its four panes into it.
TEST_F(LaunchTest, MakesAndOpensDefault)
{
    launch();
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(workspaceFile(kDefault)); }));
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, [](const QJsonObject& saved) {
        if (saved.value(QStringLiteral("layoutId")).toInt(-1) != 0)
            return false;
        for (int pane = 1; pane <= 4; ++pane) {
            if (!saved.contains(QStringLiteral("vd%1").arg(pane)))
                return false;
        }
        return true;
    }));
}

// Without a session bus (no address at all) the program still opens its window, takes a second
// launch's folder through its own channel, and quits by its key; only the desktop's
// file-manager service is not offered.
TEST_F(LaunchTest, WithoutASessionBusTheWindowStillOpens)
{
    withSessionBus = false;
    const QString folder = makeFolderOfFiles(QStringLiteral("no bus"), 3);
    launch();
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty()) << "no window without a session bus";
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(workspaceFile(kDefault)); }));
    EXPECT_EQ(runAgain({folder}), 0);
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& saved) {
        for (int pane = 1; pane <= 4; ++pane) {
            if (paneRoot(saved, pane) == folder)
                return true;
        }
        return false;
    }));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program().exitCode(), 0);
}

// A second `tarnix FOLDER` hands the folder to the running program and ends with 0; the folder
// opens in the first program's window.
TEST_F(LaunchTest, ASecondLaunchOpensItsFolderInTheFirst)
{
    const QString folder = makeFolderOfFiles(QStringLiteral("handed over"), 5);
    launch();
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(workspaceFile(kDefault)); }));
    EXPECT_EQ(runAgain({folder}), 0);
    EXPECT_EQ(program().state(), QProcess::Running);
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& saved) {
        for (int pane = 1; pane <= 4; ++pane) {
            if (paneRoot(saved, pane) == folder)
                return true;
        }
        return false;
    }));
}

// Quitting (File > Quit) and starting again brings back the same window with the folder its
// pane showed.
TEST_F(LaunchTest, QuitAndRestartKeepsTheWindow)
{
    const QString folder = makeFolderOfFiles(QStringLiteral("kept"), 5);
    launch({folder});
    QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitForSavedWorkspace(
        window, kDefault, [&](const QJsonObject& saved) { return paneRoot(saved, 1) == folder; }));
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("f"), -1));
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program().exitCode(), 0);

    // The program remembered which windows were open.
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(settings.readAll()).object();
    EXPECT_EQ(stored.value(QStringLiteral("cached_open_tarnix_names"))
                  .toObject()
                  .value(QStringLiteral("value"))
                  .toArray()
                  .size(),
              1);

    launch();
    window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(waitForSavedWorkspace(
        window, kDefault, [&](const QJsonObject& saved) { return paneRoot(saved, 1) == folder; }));
}

// A file double-clicked right after a start opens in the application its type is given to,
// as its desktop file reads at that start: a desktop file changed between two starts is read
// again at the second, though the first left what it read of every desktop file.
TEST_F(LaunchTest, AFileOpensWithTheApplicationAsItsDesktopFileReadsAtThisStart)
{
    const QString marker = home() + QStringLiteral("/opened.txt");
    const auto installRecorder = [&](const QString& word) {
        const QString script =
            makeFile(QStringLiteral("bin/") + word + QStringLiteral(".sh"),
                     "#!/bin/sh\necho " + word.toUtf8() + " \"$@\" >> '" + marker.toUtf8() + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        makeFile(QStringLiteral(".local/share/applications/recorder.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=text/plain;\n"
                 "Exec=" +
                     script.toUtf8() + " %f\n");
    };
    makeFile(QStringLiteral(".config/mimeapps.list"),
             "[Default Applications]\ntext/plain=recorder.desktop\n");
    const QString note = makeFile(QStringLiteral("notes/note.txt"), "note\n");
    const auto startAndOpen = [&](const QString& expected) {
        const QString window = startOn({home() + QStringLiteral("/notes")});
        ASSERT_FALSE(window.isEmpty());
        const QRect row = selectAllAndFindRow(window, 1);
        ASSERT_FALSE(row.isEmpty());
        ASSERT_TRUE(xdo().doubleClick(window, row.left() + 40, row.center().y()));
        EXPECT_TRUE(waitUntil([&] { return contentOf(marker).contains(expected.toUtf8()); }))
            << contentOf(marker).constData();
        ASSERT_TRUE(runMenuItem(window, QStringLiteral("f"), -1));
        ASSERT_TRUE(waitForExit());
    };

    installRecorder(QStringLiteral("first"));
    ASSERT_NO_FATAL_FAILURE(startAndOpen(QStringLiteral("first ") + note));
    installRecorder(QStringLiteral("second"));
    ASSERT_NO_FATAL_FAILURE(startAndOpen(QStringLiteral("second ") + note));
}

// Command-W closes the window; with no status icon the program then ends.
TEST_F(LaunchTest, ClosingTheLastWindowByItsKeyQuits)
{
    launch();
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+w")}));
    EXPECT_TRUE(waitForExit());
}

} // namespace
