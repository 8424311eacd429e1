/*
 * Copies, cuts and pastes entries of a shown folder through the command object, checking both the
 * clipboard and the outcome on disk. Cut differs from copy by a marker string stored beside the
 * file URLs, and paste chooses between copying and moving from that marker, its own move argument
 * and the target. Pastes run as real file operation tasks, so a test waits for them before it
 * looks at the files, and shows the root again before it asks for entries that changed on disk.
 */
#include "SpaceView/VKLSpaceClipboardCommands.h"

#include "Platform/Desktop/VKLPasteboardType.h"
#include "Platform/Files/FileName.h"
#include "SpaceCommandTestSupport.h"

using namespace tarnix::test;

namespace {

class ClipboardCommandsTest : public SpaceCommandTest {
protected:
    QUrl url(const QString& relative) const { return platform::fileUrlFromPath(path(relative)); }

    // What a paste started: "copy", "move" or "nothing".
    QString pasteInto(const QString& folder, bool move)
    {
        // A refused paste is answered before lastTask() is read, which could otherwise tell of an
        // earlier paste.
        if (!commands.paste(entry(folder), move))
            return QStringLiteral("nothing");
        // The first item speaks for the whole task: the cases that get this far paste a single
        // file.
        const auto action = lastTask()->items.front()->action;
        return action == VKLFileOperation::copy ? QStringLiteral("copy") : QStringLiteral("move");
    }

    static bool noTasks() { return VKLFileOperationManager::shared().tasks()->empty(); }

    // Bound to the fixture's content, so what a test selects there is what copy() and cut() take.
    VKLSpaceClipboardCommands commands{content};
};

} // namespace

TEST_F(ClipboardCommandsTest, CopyAndCutPutTheFilesOnTheClipboardAndPasteFollowsTheMarker)
{
    content.setSelectedItems({entry("r/a.txt"), entry("r/b.txt")});
    commands.copy();
    EXPECT_EQ(clipboard->fileUrls(), (QList<QUrl>{url("r/a.txt"), url("r/b.txt")}));
    // A plain copy leaves no marker; its absence is what makes the next paste a copy.
    EXPECT_TRUE(clipboard->string(VKLPasteboardType::action).isEmpty());
    ASSERT_TRUE(commands.paste(entry("r/dest"), false));
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(QFile::exists(path("r/dest/a.txt")));
    EXPECT_TRUE(QFile::exists(path("r/a.txt")));
    EXPECT_EQ(clipboard->fileUrls().size(), 2);

    // The first paste already put a b.txt into r/dest, so the cut file goes to a fresh folder
    // where its name is free.
    makeDir(path("r/other"));
    showRoot();
    content.setSelectedItems({entry("r/b.txt")});
    commands.cut();
    EXPECT_EQ(clipboard->string(VKLPasteboardType::action), "cut");
    // The move argument is false here: the "cut" marker alone turns this paste into a move.
    ASSERT_TRUE(commands.paste(entry("r/other"), false));
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(QFile::exists(path("r/other/b.txt")));
    EXPECT_FALSE(QFile::exists(path("r/b.txt")));
    // Moved, the cut files are no longer offered for another paste, as in the other file
    // managers; copied ones stay.
    EXPECT_TRUE(clipboard->fileUrls().isEmpty());
    EXPECT_FALSE(clipboard->holdsCutFiles());
}

TEST_F(ClipboardCommandsTest, PasteCopiesOrMovesByTheMarkerTheCommandAndTheTarget)
{
    struct Case {
        const char* name;
        QStringList files;
        QString marker;
        bool move;
        QString target;
        QString expected;
    };
    // The marker and the argument each suffice for a move: "cut" with false gives "move", and so
    // does no marker with true. A foreign marker such as "copy" counts as none. Within r itself,
    // a.txt can be copied but not moved.
    const QList<Case> cases = {
        {"copied files", {"r/a.txt"}, "", false, "r/dest", "copy"},
        {"another program's marker", {"r/a.txt"}, "copy", false, "r/dest", "copy"},
        {"cut files", {"r/a.txt"}, "cut", false, "r/dest", "move"},
        {"copied files moved on request", {"r/a.txt"}, "", true, "r/dest", "move"},
        {"a copy beside itself", {"r/a.txt"}, "", false, "r", "copy"},
        {"a move onto itself", {"r/a.txt"}, "cut", false, "r", "nothing"},
        {"a folder into itself", {"r/dest"}, "", false, "r/dest", "nothing"},
        {"nothing on the clipboard", {}, "", false, "r/dest", "nothing"},
    };
    for (const Case& c : cases) {
        QList<QUrl> urls;
        for (const QString& file : c.files)
            urls.append(url(file));
        QMap<QString, QString> strings;
        // Without a marker the key is left out altogether, as after a plain copy, instead of being
        // set to an empty string.
        if (!c.marker.isEmpty())
            strings.insert(VKLPasteboardType::action, c.marker);
        clipboard->setContent(urls, strings);
        EXPECT_EQ(pasteInto(c.target, c.move), c.expected) << c.name;
        // A copy beside itself asks how to name the copy; that is the operation's matter.
        (void)QTest::qWaitFor([&] { return !presenter->requests.empty() || noTasks(); }, 5000);
        // The task waits for this decision, so it has to be given before waitForTasks().
        if (!presenter->requests.empty())
            presenter->answerLast(VKLFileOperationConflictAction::keepBoth);
        ASSERT_TRUE(waitForTasks());
        showRoot();
    }
}

TEST_F(ClipboardCommandsTest, PasteIsOfferedForNoSelectionOrOneFolderWhileFilesAreThere)
{
    clipboard->setContent({url("r/a.txt")});
    struct Case {
        QStringList selected;
        bool offered;
    };
    for (const Case& c : QList<Case>{{{}, true},
                                     {{"r/dest"}, true},
                                     {{"r/a.txt"}, false},
                                     {{"r/dest", "r/b.txt"}, false}}) {
        std::vector<VKLFileEntryPtr> selection;
        for (const QString& relative : c.selected)
            selection.push_back(entry(relative));
        content.setSelectedItems(selection);
        EXPECT_EQ(commands.canPaste(), c.offered) << c.selected.join(", ").toStdString();
    }
    // A web address is a URL but no file. The selection is emptied as well, which was accepted
    // above, so the refusal can come only from the clipboard.
    clipboard->setContent({QUrl("https://example.com/")});
    content.setSelectedItems({});
    EXPECT_FALSE(commands.canPaste());
}

TEST_F(ClipboardCommandsTest, CutRedrawsOneRowOrReloadsUnlessANameIsBeingEdited)
{
    commands.cutEntries({entry("r/a.txt")});
    EXPECT_EQ(content.refreshed, std::vector{entry("r/a.txt")});
    EXPECT_EQ(content.reloads, 0);

    // Two entries take the other path: one reload of the view, so the count goes from 0 to 1.
    commands.cutEntries({entry("r/a.txt"), entry("r/b.txt")});
    EXPECT_EQ(content.reloads, 1);

    content.setEditingFilename(true);
    commands.cutEntries({entry("r/a.txt"), entry("r/b.txt")});
    // The count stays at 1, since a reload now would disturb the name being edited; dirtyData
    // records that one is still owed.
    EXPECT_EQ(content.reloads, 1);
    EXPECT_TRUE(content.dirtyData);
}

TEST_F(ClipboardCommandsTest, ABusyEntryIsNeitherCopiedNorCut)
{
    clipboard->setContent({url("r/b.txt")});
    // Holding the write of the copy keeps its task running, and so keeps r/a.txt busy while the
    // commands are tried.
    gate.hold(platform::FileSystem::Step::write, "dest/a.txt");
    clipboard->setContent({url("r/a.txt")});
    ASSERT_TRUE(commands.paste(entry("r/dest"), false));
    ASSERT_TRUE(gate.waitUntilReached());
    // Another file is put on the clipboard so that a copy or cut that wrongly went through would
    // show as a.txt in its place.
    clipboard->setContent({url("r/b.txt")});

    commands.copyEntries({entry("r/a.txt")});
    commands.cutEntries({entry("r/a.txt")});
    // One alert for the copy and one for the cut.
    ASSERT_EQ(alerts->messages.size(), 2u);
    EXPECT_TRUE(alerts->messages[0].text.contains("busy"));
    EXPECT_EQ(clipboard->fileUrls(), QList<QUrl>{url("r/b.txt")});
    gate.open();
}
