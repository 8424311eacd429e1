/*
 * Runs file operations in a scratch folder, then undoes and redoes them and checks three things:
 * the files on disk, the history in the shared recorder, and the toasts sent to the user. Most
 * tests build their history by running a real operation, so the group holds whatever the operation
 * itself recorded; a few put a hand-made group straight into the recorder. Undo and redo walk that
 * history through a shared index, and a refused step empties it, so the order of steps within a
 * test matters. Copies are guarded by a stamp that shows whether the user changed them since,
 * while moves are checked only for a free place to return to.
 */
#include "Operations/VKLFileOperationUndoRedo.h"

#include "Core/VKLConf.h"
#include "OperationTestSupport.h"
#include "Operations/VKLFileOperationRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tarnix::test {
namespace {

class VKLFileOperationUndoRedoTest : public OperationTest {
protected:
    // Undo starts tasks that finish later, so the helper waits for them before the test looks at
    // the disk. A failed ASSERT here returns from the helper only; the test body goes on.
    void undo()
    {
        VKLFileOperationUndoRedo::shared().undo(presenter);
        ASSERT_TRUE(waitForTasks());
    }
    void redo()
    {
        VKLFileOperationUndoRedo::shared().redo(presenter);
        ASSERT_TRUE(waitForTasks());
    }
    static VKLFileOperationRecorder& recorder() { return VKLFileOperationRecorder::shared(); }
    // Puts a group into the history without running an operation. In each record the first path is
    // the source and the second the target; callers must create the files on disk that the group
    // claims to have made.
    static void record(VKLFileOperation kind, std::vector<VKLFileOperationRecord> records)
    {
        recorder().record(std::make_shared<VKLFileOperationRecordGroup>(kind, std::move(records)));
    }
    QString trashed(const QString& name) const
    {
        return home() + "/.local/share/Trash/files/" + name;
    }
    // Adds to the file in place, so it stays the same file with a new size. The data is flushed
    // when the QFile is destroyed at the end of the function, so the next step sees it.
    void append(const QString& file, const QByteArray& data)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::Append));
        out.write(data);
    }
};

TEST_F(VKLFileOperationUndoRedoTest, CopiesAndDuplicatesGoToTheTrashAndComeBack)
{
    writeFile(path("src/a"), "a");
    makeDir(path("dst"));
    for (const auto kind : {VKLFileOperation::copy, VKLFileOperation::duplicate}) {
        SCOPED_TRACE(int(kind));
        const bool isCopy = kind == VKLFileOperation::copy;
        // A duplicate is given no target and picks its own name beside the source: "a" becomes "a
        // 2".
        const QString made = isCopy ? path("dst/a") : path("src/a 2");
        run({makeItem(kind, path("src/a"),
                      isCopy ? std::optional<QString>(path("dst/a")) : std::nullopt)});
        ASSERT_EQ(contentsOf(made), "a");

        undo();
        EXPECT_FALSE(QFile::exists(made));
        EXPECT_EQ(contentsOf(trashed(isCopy ? "a" : "a 2")), "a"); // not deleted for good
        EXPECT_TRUE(recorder().canRedo());
        EXPECT_FALSE(recorder().canUndo());

        redo();
        EXPECT_EQ(contentsOf(made), "a");
        // Redo makes a new file, so the record must name where that file is now; the next undo
        // goes by this target.
        EXPECT_EQ(recorder().records.back()->records[0].target, made);
        // This second undo works only if the copy made by redo counts as unchanged, just as the
        // first one did.
        undo();
        EXPECT_FALSE(QFile::exists(made));
        EXPECT_TRUE(sink->toasts.isEmpty());
        // The undone group is still there for redo. List and index are reset together, as the
        // index points into the list and -1 means nothing is left to undo.
        recorder().records.clear();
        recorder().recordIndex = -1;
    }
}

TEST_F(VKLFileOperationUndoRedoTest, UndoLeavesACopyTheUserChangedAndEmptiesTheHistory)
{
    for (const bool messagesOn : {true, false}) {
        SCOPED_TRACE(messagesOn);
        // The setting silences only the message: in both passes the file stays and the history is
        // emptied.
        VKLConf::showFileUndoRedoMessage().set(messagesOn);
        const QString base = path(messagesOn ? "on" : "off");
        writeFile(base + "/src/a", "a");
        makeDir(base + "/dst");
        run({makeItem(VKLFileOperation::copy, base + "/src/a", base + "/dst/a")});
        append(base + "/dst/a", " and more");
        sink->toasts.clear();

        undo();
        EXPECT_EQ(contentsOf(base + "/dst/a"), "a and more");
        EXPECT_TRUE(recorder().records.empty());
        EXPECT_EQ(sink->toasts, messagesOn
                                    ? QStringList{"“a” has changed since, so it was left as it is."}
                                    : QStringList());
    }
}

// A copy is stamped as it ended, not as the task ended: a file the user changed while later
// items still copied is a changed file for undo, which then leaves the whole group as it is.
TEST_F(VKLFileOperationUndoRedoTest, UndoLeavesACopyChangedWhileLaterItemsCopied)
{
    writeFile(path("src/a"), "a");
    writeFile(path("src/b"), "b");
    makeDir(path("dst"));
    OperationLog log;
    // The hold must be in place before the tasks start, or b could be written before the gate is
    // there to stop it.
    gate.hold(platform::FileSystem::Step::write, "/dst/b", 2); // b's copy, after its placeholder
    start({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a")),
           makeItem(VKLFileOperation::copy, path("src/b"), path("dst/b"))});
    ASSERT_TRUE(gate.waitUntilReached());
    // The two may be copied side by side: a's copy has ended once its end is told.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.events.contains("finished " + path("dst/a")); }, 10000));
    ASSERT_EQ(contentsOf(path("dst/a")), "a");
    // This falls after a's copy has ended but before the task has. A stamp taken at the end of the
    // task would already include " and more", and undo would then take the file for an untouched
    // copy.
    append(path("dst/a"), " and more");
    // The gate has to open before the wait, as the held write keeps the task from ending.
    gate.open();
    ASSERT_TRUE(waitForTasks());

    VKLConf::showFileUndoRedoMessage().set(true);
    sink->toasts.clear();
    undo();
    EXPECT_EQ(contentsOf(path("dst/a")), "a and more");
    EXPECT_EQ(contentsOf(path("dst/b")), "b");
    EXPECT_EQ(sink->toasts, QStringList{"“a” has changed since, so it was left as it is."});
}

TEST_F(VKLFileOperationUndoRedoTest, UndoLeavesACopiedFolderChangedAnywhereInside)
{
    // The changes are made two levels down because they leave the date of the copied folder itself
    // alone: adding or removing an entry touches only "deeper", and editing a file touches no
    // folder's date. Only a check of the whole tree notices them. The "nothing" case proves that
    // an untouched tree is still undone.
    const struct {
        const char* label;
        std::function<void(const QString& copy)> change;
    } cases[] = {
        {"nothing", [](const QString&) {}},
        {"a file deep inside edited",
         [this](const QString& copy) { append(copy + "/sub/deeper/file", " and more"); }},
        {"a file added deep inside",
         [this](const QString& copy) { writeFile(copy + "/sub/deeper/new", "new"); }},
        {"a file removed deep inside",
         [](const QString& copy) { QFile::remove(copy + "/sub/deeper/file"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString base = path(c.label);
        writeFile(base + "/src/tree/sub/deeper/file", "file");
        writeFile(base + "/src/tree/top", "top");
        makeDir(base + "/dst");
        run({makeItem(VKLFileOperation::copy, base + "/src/tree", base + "/dst/tree")});
        c.change(base + "/dst/tree");
        sink->toasts.clear();

        undo();
        const bool changed = std::string(c.label) != "nothing";
        // "top" is not edited in any case, so it shows whether the tree as a whole was left or
        // taken away.
        EXPECT_EQ(QFile::exists(base + "/dst/tree/top"), changed);
        EXPECT_EQ(sink->toasts, changed ? QStringList{"“tree” has changed since, so it was left "
                                                      "as it is."}
                                        : QStringList());
        // The "nothing" case leaves an undone group behind while the others empty the history; the
        // reset gives each case the same start.
        recorder().records.clear();
        recorder().recordIndex = -1;
    }
}

TEST_F(VKLFileOperationUndoRedoTest, UndoSparesANewFileOnTheCopysFreedInode)
{
    // The user deletes the copy and makes another file of the same size and date in its
    // place; ext4 gives the new file the freed inode number at once.
    writeFile(path("src/a"), "a");
    makeDir(path("dst"));
    run({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a"))});
    const QByteArray copy = QFile::encodeName(path("dst/a"));
    struct stat made {};
    ASSERT_EQ(::lstat(copy.constData(), &made), 0);
    struct stat mine {};
    // The inode number starts at zero, so the loop body runs at least once. Each further attempt
    // frees the number again and hopes that the next file gets the one the copy had.
    for (int attempt = 0; attempt < 20 && mine.st_ino != made.st_ino; ++attempt) {
        ASSERT_TRUE(QFile::remove(path("dst/a")));
        // One byte, like the copy's "a", so the size does not give the new file away.
        writeFile(path("dst/a"), "b");
        // Access and modification time are carried over, but the call cannot set the change time,
        // which the system moves to now. Inode number, size and modification date therefore match,
        // and a stamp of these alone would take the user's file for the copy.
        const timespec times[2] = {made.st_atim, made.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, copy.constData(), times, 0), 0);
        ASSERT_EQ(::lstat(copy.constData(), &mine), 0);
    }
    // Without a reused inode number the case was not built, and a pass would prove nothing.
    if (mine.st_ino != made.st_ino || mine.st_dev != made.st_dev)
        GTEST_SKIP() << "this file system did not hand the inode number on";

    undo();
    EXPECT_EQ(contentsOf(path("dst/a")), "b");
    EXPECT_FALSE(QFile::exists(trashed("a")));
}

TEST_F(VKLFileOperationUndoRedoTest, RedoWritesBackWhereTheCopyWentSoUndoSparesTheUsersFile)
{
    writeFile(path("src/a"), "a");
    makeDir(path("dst"));
    run({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a"))});
    undo();
    writeFile(path("dst/a"), "mine");

    // The redo helper is not used here: it waits for the tasks to end, and they cannot while the
    // conflict question is unanswered.
    VKLFileOperationUndoRedo::shared().redo(presenter);
    ASSERT_TRUE(waitForQuestion());
    presenter->answerLast(VKLFileOperationConflictAction::keepBoth);
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(contentsOf(path("dst/a 2")), "a");
    // Had the record kept "dst/a", the next undo would look at the user's file instead of the
    // copy.
    EXPECT_EQ(recorder().records[0]->records[0].target, path("dst/a 2"));

    undo();
    EXPECT_EQ(namesIn(path("dst")), QStringList{"a"});
    EXPECT_EQ(contentsOf(path("dst/a")), "mine");
}

TEST_F(VKLFileOperationUndoRedoTest, MovesGoBackAndForth)
{
    writeFile(path("src/a"), "a");
    writeFile(path("src/b/inner"), "b");
    makeDir(path("dst"));
    run({makeItem(VKLFileOperation::move, path("src/a"), path("dst/a")),
         makeItem(VKLFileOperation::move, path("src/b"), path("dst/b"))});
    undo();
    EXPECT_EQ(namesIn(path("src")), QStringList({"a", "b"}));
    EXPECT_EQ(namesIn(path("dst")), QStringList());
    redo();
    EXPECT_EQ(namesIn(path("dst")), QStringList({"a", "b"}));

    // The former place of the second item is taken now: nothing moves.
    makeDir(path("src/b"));
    undo();
    EXPECT_EQ(sink->toasts, QStringList{"“b” already exists."});
    EXPECT_EQ(namesIn(path("dst")), QStringList({"a", "b"}));
    EXPECT_TRUE(recorder().records.empty());
}

// A move keeps no stamp of what it moved: undone, the item goes back as the user left it, and
// the same again after a redo.
TEST_F(VKLFileOperationUndoRedoTest, AMovedItemChangedSinceStillGoesBack)
{
    writeFile(path("src/a"), "a");
    makeDir(path("dst"));
    run({makeItem(VKLFileOperation::move, path("src/a"), path("dst/a"))});
    EXPECT_FALSE(recorder().records.back()->records[0].stamp);

    append(path("dst/a"), "+");
    undo();
    EXPECT_EQ(contentsOf(path("src/a")), "a+");
    append(path("src/a"), "+");
    redo();
    // One "+" was added after the move and one after the undo, so "a++" shows that both edits
    // travelled with the file.
    EXPECT_EQ(contentsOf(path("dst/a")), "a++");
    EXPECT_FALSE(QFile::exists(path("src/a")));
    EXPECT_TRUE(sink->toasts.isEmpty());
}

TEST_F(VKLFileOperationUndoRedoTest, ALinkAtTheFormerPlaceTakesIt)
{
    writeFile(path("src/a"), "a");
    makeDir(path("dst"));
    run({makeItem(VKLFileOperation::move, path("src/a"), path("dst/a"))});
    // The link points to nothing, and a check that follows links, as QFile::exists does, would
    // call the place free. Undo has to look at the link itself.
    ASSERT_TRUE(QFile::link(path("nowhere"), path("src/a")));
    undo();
    EXPECT_EQ(sink->toasts, QStringList{"“a” already exists."});
    EXPECT_EQ(contentsOf(path("dst/a")), "a");
}

TEST_F(VKLFileOperationUndoRedoTest, TrashedItemsComeBackAndReturnToTheirPlaceInTheTrash)
{
    writeFile(path("src/a"), "a");
    run({makeItem(VKLFileOperation::trash, path("src/a"))});
    const QString info = home() + "/.local/share/Trash/info/a.trashinfo";
    ASSERT_TRUE(QFile::exists(info));
    undo();
    EXPECT_EQ(contentsOf(path("src/a")), "a");
    // The info file belongs to the trash entry: it must go when the item is restored and return
    // with it on redo.
    EXPECT_FALSE(QFile::exists(info));
    redo();
    EXPECT_EQ(contentsOf(trashed("a")), "a");
    EXPECT_TRUE(QFile::exists(info));
    EXPECT_FALSE(QFile::exists(path("src/a")));
}

TEST_F(VKLFileOperationUndoRedoTest, RenamesTakeTheirBookmarkAlong)
{
    makeDir(path("new"));
    // The group says that "old" was renamed to "new", so only "new" is created beforehand. Undo
    // renames it to "old" and rewrites the bookmark to match.
    record(VKLFileOperation::rename, {{path("old"), path("new")}});
    VKLConf::cachedFavoriteUrls().set({VKLConf::folderUrlString(path("new"))});
    undo();
    EXPECT_TRUE(QFileInfo(path("old")).isDir());
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(),
              QStringList{VKLConf::folderUrlString(path("old"))});
    redo();
    EXPECT_TRUE(QFileInfo(path("new")).isDir());
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(),
              QStringList{VKLConf::folderUrlString(path("new"))});

    // With the renamed folder gone there is nothing to rename back, so undo reports it and clears
    // the history in both directions.
    QDir(path("new")).removeRecursively();
    undo();
    EXPECT_EQ(sink->toasts, QStringList{"“new” doesn’t exists."});
    EXPECT_FALSE(recorder().canUndo() || recorder().canRedo());
}

TEST_F(VKLFileOperationUndoRedoTest, NewFoldersGoToTheTrashWhileEmptyAndComeBackUntitled)
{
    makeDir(path("parent/my folder"));
    // This takes the default name, so the redone folder becomes "untitled folder 2". Redo does not
    // bring back the name "my folder".
    makeDir(path("parent/untitled folder"));
    record(VKLFileOperation::create_folder, {{"", path("parent/my folder")}});
    undo();
    EXPECT_FALSE(QFile::exists(path("parent/my folder")));
    EXPECT_TRUE(QFileInfo(trashed("my folder")).isDir());
    redo();
    EXPECT_TRUE(QFileInfo(path("parent/untitled folder 2")).isDir());
    EXPECT_EQ(recorder().records[0]->records[0].target, path("parent/untitled folder 2"));

    // One file inside is enough to make undo refuse, as the folder is no longer empty.
    writeFile(path("parent/untitled folder 2/note"), "kept");
    undo();
    EXPECT_EQ(sink->toasts, QStringList{"“untitled folder 2” has changed since, so it was left "
                                        "as it is."});
    EXPECT_EQ(contentsOf(path("parent/untitled folder 2/note")), "kept");
    EXPECT_TRUE(recorder().records.empty());
}

TEST_F(VKLFileOperationUndoRedoTest, NewFilesAreMadeAgainFromTheirTemplate)
{
    QStringList calls;
    VKLFileOperationUndoRedo::shared().setNewFileMaker(
        [&](const QString& templateName, const QString& folder) -> std::optional<QString> {
            calls.append(templateName + " in " + folder);
            // The name differs from "first" on purpose: the record can only end up with "made 1"
            // if redo stores the path that the maker returned.
            const QString made = folder + "/made " + QString::number(calls.size());
            writeFile(made, "new");
            return made;
        });
    writeFile(path("parent/first"), "new");
    // For a new file the source field holds the template name, not a path. Redo passes it to the
    // maker as it stands, with "$date(yyyy)" unexpanded, along with the folder of the old target.
    record(VKLFileOperation::create_file, {{"note $date(yyyy)", path("parent/first")}});
    undo();
    EXPECT_FALSE(QFile::exists(path("parent/first")));
    redo();
    EXPECT_EQ(calls, QStringList{"note $date(yyyy) in " + path("parent")});
    EXPECT_EQ(recorder().records[0]->records[0].target, path("parent/made 1"));
    undo();
    EXPECT_FALSE(QFile::exists(path("parent/made 1")));
    EXPECT_EQ(contentsOf(trashed("made 1")), "new");
}

TEST_F(VKLFileOperationUndoRedoTest, EmptyGroupsSucceedAndRemoveGroupsFail)
{
    record(VKLFileOperation::copy, {});
    undo();
    // With nothing to do, undo still counts as done: the index steps back to -1, the group stays
    // for redo, and no task is started.
    EXPECT_EQ(recorder().recordIndex, -1);
    EXPECT_EQ(recorder().records.size(), 1u);
    EXPECT_TRUE(VKLFileOperationManager::shared().tasks()->empty());

    // Removed files cannot be brought back, so undoing such a group fails and empties the history
    // like other refusals.
    record(VKLFileOperation::remove, {{path("x"), path("y")}});
    undo();
    EXPECT_TRUE(recorder().records.empty());
}

} // namespace
} // namespace tarnix::test
