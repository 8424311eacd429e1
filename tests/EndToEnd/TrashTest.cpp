// The Trash as a place in the running program, checked against the desktop's own trash tools:
// what gio trashed is put back by Tarnix and gone from trash-list; what Tarnix trashed is listed
// by trash-list and, restored by trash-restore, leaves the Trash another pane shows; a put back
// cut short by a kill leaves no record behind at the next start, and one killed or terminated
// midway (as its first item is back, or as its records leave) leaves every item either trashed
// with its record or back without it; the Trash stays shown across a
// restart, and so does its selection after view switches while gio trashes.

#include "EndToEnd/EndToEndFixture.h"
#include "Platform/Files/PutBackJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace {

const QString kDefault = QStringLiteral("Default");

class TrashTest : public EndToEndFixture {
protected:
    QString trashFolder() const { return home() + QStringLiteral("/.local/share/Trash"); }

    // Runs a trash tool of the desktop with the program's environment; its output, or a
    // failure when it cannot run.
    QByteArray tool(const QString& program, const QStringList& arguments,
                    const QByteArray& input = {})
    {
        QProcess process;
        process.setProcessEnvironment(programEnvironment());
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    QStringList records() const
    {
        return QDir(trashFolder() + QStringLiteral("/info")).entryList(QDir::Files | QDir::Hidden);
    }

    // Shows the Trash in a pane by its typed location.
    bool showTrash(const QString& window, int pane = 1)
    {
        return clickPane(window, pane) &&
               press(window, {QStringLiteral("ctrl+l"), QStringLiteral("ctrl+a")}) &&
               type(window, QStringLiteral("trash:")) &&
               press(window, {QStringLiteral("Return")}) &&
               waitForSavedWorkspace(window, kDefault, [pane](const QJsonObject& saved) {
                   return paneRoot(saved, pane) == QStringLiteral("trash:");
               });
    }

    // Selects every one of the `count` items of the Trash shown in pane 1, once they are all
    // listed.
    bool selectAllInTrash(const QString& window, qsizetype count)
    {
        return clickPane(window, 1) &&
               selectAllRows(window, trashFolder() + QStringLiteral("/files"), count).size() ==
                   count;
    }

    // When a big put back is cut short: as its first item is back (its notes still being
    // written beside the moves), or as its first record reaches the holding folder.
    enum class CutAt { firstItemBack, firstRecordHeld };

    // Thousands of items put back from the shown Trash and the program ended by `signal` at
    // `cutAt`: after the next start every item is either still trashed with its record or back
    // in its folder without one, trash-list names exactly the items still trashed, and the
    // holding folder the records went through is emptied.
    void expectConsistentAfterPutBackCutShort(CutAt cutAt, bool kill)
    {
        constexpr int kCount = 4000;
        const QString folder = home() + QStringLiteral("/letters");
        const QString files = trashFolder() + QStringLiteral("/files/");
        const QString info = trashFolder() + QStringLiteral("/info/");
        const QString holding = trashFolder() + QStringLiteral("/expunged");
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(files) && QDir().mkpath(info));
        // Written as trashing leaves them: gio would take minutes for so many.
        for (int i = 0; i < kCount; ++i) {
            const QString name = QStringLiteral("letter %1.txt").arg(i);
            makeFile(QStringLiteral(".local/share/Trash/files/") + name, QByteArray::number(i));
            makeFile(QStringLiteral(".local/share/Trash/info/") + name +
                         QStringLiteral(".trashinfo"),
                     "[Trash Info]\nPath=" + QUrl::toPercentEncoding(folder + u'/' + name, "/") +
                         "\nDeletionDate=2026-03-10T09:20:00\n");
        }
        const auto names = [](const QString& in) {
            return QDir(in).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        const QString window = startOn({folder});
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(showTrash(window));
        ASSERT_TRUE(selectAllInTrash(window, kCount));
        ASSERT_TRUE(press(window, {QStringLiteral("ctrl+BackSpace")}));
        if (cutAt == CutAt::firstItemBack)
            ASSERT_TRUE(waitUntil([&] { return !names(folder).isEmpty(); }, 60000))
                << "no item went back";
        else
            // Or, on a machine so busy that the test looked only after the put back had ended,
            // fewer records in "info".
            ASSERT_TRUE(waitUntil(
                [&] { return !names(holding).isEmpty() || names(info).size() < kCount; }, 60000))
                << "no record left the Trash";
        if (kill)
            program().kill();
        else
            program().terminate();
        ASSERT_TRUE(program().waitForFinished(20000));
        const qsizetype backAtEnd = names(folder).size();

        launch();
        ASSERT_FALSE(waitForWindow(kDefault).isEmpty());
        EXPECT_TRUE(waitUntil([&] { return names(holding).isEmpty(); }))
            << names(holding).size() << " records still held";
        const QStringList trashed = names(files);
        const QStringList back = names(folder);
        EXPECT_GE(back.size(), backAtEnd);
        EXPECT_EQ(trashed.size() + back.size(), kCount);
        EXPECT_TRUE(waitUntil([&] { return names(info).size() == trashed.size(); }))
            << names(info).size() << " records for " << trashed.size() << " trashed items";
        for (const QString& name : trashed)
            EXPECT_TRUE(QFileInfo::exists(info + name + QStringLiteral(".trashinfo")))
                << name.toStdString();
        for (const QString& name : back)
            EXPECT_FALSE(QFileInfo::exists(info + name + QStringLiteral(".trashinfo")))
                << name.toStdString();
        const QByteArray listed = tool(QStringLiteral("trash-list"), {});
        EXPECT_EQ(listed.count('\n'), trashed.size()) << listed.left(400).toStdString();
    }

    // What a pane shows on the screen, its frame's edge left out.
    QImage paneImage(const QString& window, int pane)
    {
        const QPoint origin = xdo().geometry(window).topLeft();
        return grabScreen().copy(paneFrame(window, pane).translated(origin).adjusted(4, 4, -4, -4));
    }
};

// gio trashes a file; in Tarnix's Trash the key that trashes puts it back, trash-list no longer
// names it, and Undo trashes it again where trash-list sees it.
TEST_F(TrashTest, PutsBackWhatGioTrashedAndUndoes)
{
    const QString file = makeFile(QStringLiteral("docs/letter.txt"), "dear\n");
    tool(QStringLiteral("gio"), {QStringLiteral("trash"), file});
    ASSERT_FALSE(QFileInfo::exists(file));
    const QString window = startOn({home() + QStringLiteral("/docs")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showTrash(window));
    ASSERT_TRUE(selectAllInTrash(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+BackSpace")}));
    ASSERT_TRUE(waitUntil([&] { return contentOf(file) == "dear\n"; }));
    EXPECT_TRUE(waitUntil([&] { return records().isEmpty(); }))
        << records().join(' ').toStdString();
    EXPECT_TRUE(tool(QStringLiteral("trash-list"), {}).trimmed().isEmpty());

    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+z")}));
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(file); }));
    EXPECT_TRUE(
        waitUntil([&] { return tool(QStringLiteral("trash-list"), {}).contains(file.toUtf8()); }));
}

// Hundreds of items put back at once come back whole with none of their records left, and one
// Undo trashes every one of them again.
TEST_F(TrashTest, PutsBackManyItemsAtOnceAndUndoesThemAll)
{
    constexpr int kCount = 300;
    QStringList files;
    for (int i = 0; i < kCount; ++i)
        files << makeFile(QStringLiteral("many/item %1.txt").arg(i), QByteArray::number(i));
    tool(QStringLiteral("gio"), QStringList{QStringLiteral("trash")} + files);
    ASSERT_EQ(records().size(), kCount);
    const QString window = startOn({home() + QStringLiteral("/many")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showTrash(window));
    ASSERT_TRUE(selectAllInTrash(window, kCount));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+BackSpace")}));
    const auto allBack = [&] {
        for (int i = 0; i < kCount; ++i) {
            if (contentOf(files[i]) != QByteArray::number(i))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitUntil(allBack));
    EXPECT_TRUE(waitUntil([&] { return records().isEmpty(); })) << records().size();
    EXPECT_TRUE(tool(QStringLiteral("trash-list"), {}).trimmed().isEmpty());

    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+z")}));
    EXPECT_TRUE(waitUntil([&] {
        return std::none_of(files.begin(), files.end(),
                            [](const QString& file) { return QFileInfo::exists(file); });
    }));
    EXPECT_TRUE(waitUntil([&] { return records().size() == kCount; })) << records().size();
}

// Tarnix trashes a file while its Trash is shown in another pane: the row comes, trash-list
// names the file with its original path, trash-restore brings it back and the row goes.
TEST_F(TrashTest, WhatTarnixTrashedIsRestoredByTrashRestoreAndLeavesTheShownTrash)
{
    const QString file = makeFile(QStringLiteral("work/draft.txt"), "draft\n");
    const QString window = startOn({home() + QStringLiteral("/work"), home()});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showTrash(window, 2));
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(waitForSteadyScreen());
    const QImage empty = paneImage(window, 2);

    const QImage before = grabScreen();
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+a")}) && waitForScreenChange(before));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+BackSpace")}));
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(file); }));
    EXPECT_TRUE(waitUntil(
        [&] { return tool(QStringLiteral("trash-list"), {}).contains(" " + file.toUtf8()); }));
    ASSERT_TRUE(waitUntil([&] { return paneImage(window, 2) != empty; }))
        << "the trashed file's row does not show in the Trash";

    tool(QStringLiteral("trash-restore"), {home() + QStringLiteral("/work")}, "0\n");
    EXPECT_TRUE(waitUntil([&] { return contentOf(file) == "draft\n"; }));
    EXPECT_TRUE(waitUntil([&] { return waitForSteadyScreen() && paneImage(window, 2) == empty; }))
        << "the restored file's row stays in the Trash";
}

// The state a kill leaves between a put back's move and its record's removal: the item back in
// its folder, its record still in the Trash, the program's note of the put back unheld. The next
// start takes the record away, so trash-list and the Trash no longer name the item.
TEST_F(TrashTest, APutBackCutShortByAKillLeavesNoRecordAtTheNextStart)
{
    const QString file = makeFile(QStringLiteral("docs/memo.txt"), "memo\n");
    tool(QStringLiteral("gio"), {QStringLiteral("trash"), file});
    const QString trashed = trashFolder() + QStringLiteral("/files/memo.txt");
    const QString info = trashFolder() + QStringLiteral("/info/memo.txt.trashinfo");
    ASSERT_TRUE(QFileInfo::exists(info));
    ASSERT_TRUE(QFile::rename(trashed, file));
    makeFile(QStringLiteral(".local/state/Tarnix/put-back/killed"),
             platform::PutBackJournal::contents(info, trashed, file));
    ASSERT_TRUE(tool(QStringLiteral("trash-list"), {}).contains(file.toUtf8()));

    const QString window = startOn({home() + QStringLiteral("/docs")});
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(info); }));
    EXPECT_TRUE(tool(QStringLiteral("trash-list"), {}).trimmed().isEmpty());
    EXPECT_EQ(contentOf(file), "memo\n");
}

// Killed (SIGKILL) while the records leave the Trash.
TEST_F(TrashTest, APutBackKilledMidwayLeavesTheTrashConsistentAfterTheNextStart)
{
    expectConsistentAfterPutBackCutShort(CutAt::firstRecordHeld, true);
}

// Killed as the first item is back, while the notes of the later ones are still being written.
TEST_F(TrashTest, APutBackKilledAsItsFirstItemIsBackLeavesTheTrashConsistent)
{
    expectConsistentAfterPutBackCutShort(CutAt::firstItemBack, true);
}

// Asked to end (SIGTERM) as the first item is back.
TEST_F(TrashTest, APutBackTerminatedAsItsFirstItemIsBackLeavesTheTrashConsistent)
{
    expectConsistentAfterPutBackCutShort(CutAt::firstItemBack, false);
}

// A pane showing the Trash shows it again after the program is started anew.
TEST_F(TrashTest, TheTrashStaysShownAcrossARestart)
{
    makeFile(QStringLiteral("docs/a.txt"), "a");
    const QString window = startOn({home() + QStringLiteral("/docs")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showTrash(window));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
    ASSERT_TRUE(waitForExit());
    launch();
    const QString again = waitForWindow(kDefault);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_TRUE(waitForSavedWorkspace(again, kDefault, [](const QJsonObject& saved) {
        return paneRoot(saved, 1) == QStringLiteral("trash:");
    }));
}

// gio trashes items while the Trash's view is switched icons → columns → list by the view keys
// and its attributes fill in anew after each: the item the user selected by typing its name is
// still the one the column browser keeps, and the Trash and its view come back after the
// program is started anew.
TEST_F(TrashTest, TheSelectionSurvivesViewSwitchesWhileGioTrashesAndARestart)
{
    QStringList early{QStringLiteral("trash")};
    for (int i = 0; i < 300; ++i)
        early << makeFile(QStringLiteral("docs/early-%1.txt").arg(i, 3, 10, QChar('0')),
                          QByteArray(i + 1, 'e'));
    tool(QStringLiteral("gio"), early);
    const QString window = startOn({home() + QStringLiteral("/docs")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showTrash(window));
    const QString chosen = trashFolder() + QStringLiteral("/files/early-007.txt");
    // The column browser saves its selection; the other views save their folder and type.
    const auto selects = [&](int viewType) {
        return [viewType, chosen](const QJsonObject& saved) {
            const QJsonObject pane = saved.value(QStringLiteral("vd1")).toObject();
            return paneRoot(saved, 1) == QStringLiteral("trash:") &&
                   paneViewType(saved, 1) == viewType &&
                   (viewType != 3 ||
                    pane.value(QStringLiteral("selections")).toArray() == QJsonArray{chosen});
        };
    };
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(type(window, QStringLiteral("early-007")));
    const auto savedPane = [&] {
        return QJsonDocument(readWorkspace(kDefault).value(QStringLiteral("vd1")).toObject())
            .toJson(QJsonDocument::Compact)
            .toStdString();
    };
    ASSERT_TRUE(waitForSavedWorkspace(window, kDefault, selects(2))) << savedPane();

    int round = 0;
    const std::pair<QString, int> switches[] = {{QStringLiteral("ctrl+1"), 1},
                                                {QStringLiteral("ctrl+3"), 3},
                                                {QStringLiteral("ctrl+2"), 2}};
    for (const auto& [key, viewType] : switches) {
        const QString late =
            makeFile(QStringLiteral("docs/late-%1.txt").arg(round++), QByteArray(1000, 'l'));
        tool(QStringLiteral("gio"), {QStringLiteral("trash"), late});
        ASSERT_TRUE(press(window, {key}));
        EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, selects(viewType)))
            << key.toStdString() << " " << savedPane();
    }

    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
    ASSERT_TRUE(waitForExit());
    launch();
    const QString again = waitForWindow(kDefault);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_TRUE(waitForSavedWorkspace(again, kDefault, selects(2)));
}

// The Trash in the column browser, then the X server goes away under the program, as at the
// end of a session that did not ask it to quit: Qt ends the program there, which goes without
// a crash and without a wiring warning on its way out (the fixture reads what it printed).
TEST_F(TrashTest, EndsCleanlyWhenTheDisplayGoesAwayWhileTheColumnsShowIt)
{
    tool(QStringLiteral("gio"),
         {QStringLiteral("trash"), makeFile(QStringLiteral("docs/kept.txt"), "kept\n")});
    const QString window = startOn({home() + QStringLiteral("/docs")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showTrash(window));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+3")}));
    ASSERT_TRUE(waitForSavedWorkspace(window, kDefault, [](const QJsonObject& saved) {
        return paneRoot(saved, 1) == QStringLiteral("trash:") && paneViewType(saved, 1) == 3;
    }));
    stopDisplay();
    ASSERT_TRUE(program().waitForFinished(scaledTimeout(20000)));
    EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
    const QByteArray printed = contentOf(path(QStringLiteral("tarnix-1.log")));
    EXPECT_FALSE(printed.contains("ERROR: AddressSanitizer")) << printed.right(3000).toStdString();
}

} // namespace
