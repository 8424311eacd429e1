#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kDefault = QStringLiteral("Default");

class FileTest : public EndToEndFixture {
protected:
    QString trashFolder() const { return home() + QStringLiteral("/.local/share/Trash"); }

    // Selects everything in pane `pane` and waits until the selection is drawn.
    bool selectAllIn(const QString& window, int pane)
    {
        if (!clickPane(window, pane))
            return false;
        const QImage before = grabScreen();
        return press(window, {QStringLiteral("ctrl+a")}) && waitForScreenChange(before);
    }

    // Starts on "from" (holding note.txt) and "to", copies the note in the first pane and
    // pastes it into the second. The window, or none when a step failed.
    QString pasteNoteIntoSecondPane()
    {
        makeFile(QStringLiteral("from/note.txt"), "a note\n");
        QDir().mkpath(home() + QStringLiteral("/to"));
        const QString window =
            startOn({home() + QStringLiteral("/from"), home() + QStringLiteral("/to")});
        const bool pasted = !window.isEmpty() && selectAllIn(window, 1) &&
                            press(window, {QStringLiteral("ctrl+c")}) && clickPane(window, 2) &&
                            press(window, {QStringLiteral("ctrl+v")}) &&
                            waitUntil([&] { return contentOf(noteCopy()) == "a note\n"; });
        return pasted ? window : QString();
    }
    QString noteCopy() const { return home() + QStringLiteral("/to/note.txt"); }
};

// A file copied in one pane and pasted into the next lands there; Edit > Undo takes the copy
// away and Edit > Redo makes it again.
TEST_F(FileTest, CopiesAndPastesIntoAnotherPaneThenUndoesAndRedoes)
{
    const QString window = pasteNoteIntoSecondPane();
    ASSERT_FALSE(window.isEmpty());
    const QString source = home() + QStringLiteral("/from/note.txt");
    EXPECT_EQ(contentOf(source), "a note\n");

    ASSERT_TRUE(runMenuItem(window, QStringLiteral("e")));
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(noteCopy()); }));
    // With the one change undone, Redo is the first enabled item of the Edit menu.
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("e")));
    EXPECT_TRUE(waitUntil([&] { return contentOf(noteCopy()) == "a note\n"; }));
    EXPECT_EQ(contentOf(source), "a note\n");
}

// Command-Z undoes the paste and Shift-Command-Z makes it again.
TEST_F(FileTest, UndoesAndRedoesByTheirKeys)
{
    const QString window = pasteNoteIntoSecondPane();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+z")}));
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(noteCopy()); }));
    ASSERT_TRUE(press(window, {QStringLiteral("shift+ctrl+z")}));
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(noteCopy()); }));
}

// Return on the selected file opens the name editor with the base name selected; the typed name
// replaces it and Return renames on disk.
TEST_F(FileTest, RenamesInPlace)
{
    const QString old = makeFile(QStringLiteral("names/old name.txt"), "kept\n");
    const QString window = startOn({home() + QStringLiteral("/names")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(selectAllIn(window, 1));
    const QImage before = grabScreen();
    ASSERT_TRUE(press(window, {QStringLiteral("Return")}));
    ASSERT_TRUE(waitForScreenChange(before)) << "no name editor opened";
    ASSERT_TRUE(type(window, QStringLiteral("new name")));
    ASSERT_TRUE(press(window, {QStringLiteral("Return")}));
    const QString renamed = home() + QStringLiteral("/names/new name.txt");
    EXPECT_TRUE(waitUntil([&] { return contentOf(renamed) == "kept\n"; }));
    EXPECT_FALSE(QFileInfo::exists(old));
}

// Shift-Command-N makes a new folder in the pane's folder.
TEST_F(FileTest, MakesANewFolder)
{
    const QString folder = home() + QStringLiteral("/parent");
    makeFile(QStringLiteral("parent/existing.txt"), "x");
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("shift+ctrl+n")}));
    EXPECT_TRUE(waitUntil(
        [&] { return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1; }));
    press(window, {QStringLiteral("Escape")});
}

// Command-Backspace moves the selection to the home Trash with its record; Edit > Undo puts it
// back.
TEST_F(FileTest, MovesToTheTrashAndPutsBack)
{
    const QString file = makeFile(QStringLiteral("bin/junk.txt"), "junk\n");
    const QString window = startOn({home() + QStringLiteral("/bin")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(selectAllIn(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+BackSpace")}));
    const QString trashed = trashFolder() + QStringLiteral("/files/junk.txt");
    const QString record = trashFolder() + QStringLiteral("/info/junk.txt.trashinfo");
    ASSERT_TRUE(waitUntil([&] { return contentOf(trashed) == "junk\n"; }));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(contentOf(record).contains("Path="));

    ASSERT_TRUE(runMenuItem(window, QStringLiteral("e")));
    EXPECT_TRUE(waitUntil([&] { return contentOf(file) == "junk\n"; }));
    EXPECT_FALSE(QFileInfo::exists(trashed));
    // The record leaves only once its item is back, on a thread of its own.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(record); }));
}

} // namespace
