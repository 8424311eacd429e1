#include "Core/VKLSoundManager.h"
#include "Model/VKLFileOperationChecks.h"
#include "OperationTestSupport.h"
#include "Operations/VKLFileOperationDelegate.h"
#include "Operations/VKLFileOperationRecorder.h"
#include "Operations/VKLFileOperationSignals.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QRegularExpression>
#include <QThread>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tarnix::test {
namespace {

using platform::FileSystem;

struct stat lstatOf(const QString& path)
{
    struct stat facts {};
    ::lstat(QFile::encodeName(path).constData(), &facts);
    return facts;
}

void setModified(const QString& path, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

bool hasLeftovers(const QString& folder)
{
    return !namesIn(folder).filter(QRegularExpression("^\\.tarnix-|\\.tarnix-temp")).isEmpty();
}

class VKLFileOperationTaskTest : public OperationTest {};

TEST_F(VKLFileOperationTaskTest, CopiesFilesFoldersAndLinksWithTheirAttributes)
{
    writeFile(path("src/a.txt"), "alpha");
    writeFile(path("src/tree/sub/b.bin"), QByteArray(5 * 1024 * 1024, 'b'));
    writeFile(path("src/tree/.hidden"), "h");
    makeDir(path("src/tree/empty"));
    ASSERT_EQ(::symlink("../.hidden", QFile::encodeName(path("src/tree/sub/link")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(path("src/toplink")).constData()), 0);
    ::chmod(QFile::encodeName(path("src/tree/sub/b.bin")).constData(), 0640);
    ::chmod(QFile::encodeName(path("src/tree/sub")).constData(), 0550);
    setModified(path("src/tree/sub/b.bin"), 1000000000);
    setModified(path("src/tree/sub"), 1100000000);
    setModified(path("src/tree"), 1200000000);
    makeDir(path("dst"));

    run({makeItem(VKLFileOperation::copy, path("src/a.txt"), path("dst/a.txt")),
         makeItem(VKLFileOperation::copy, path("src/tree"), path("dst/tree")),
         makeItem(VKLFileOperation::copy, path("src/toplink"), path("dst/toplink"))});

    EXPECT_TRUE(sink->alerts.empty());
    EXPECT_EQ(contentsOf(path("dst/a.txt")), "alpha");
    EXPECT_EQ(contentsOf(path("dst/tree/sub/b.bin")), QByteArray(5 * 1024 * 1024, 'b'));
    EXPECT_EQ(contentsOf(path("dst/tree/.hidden")), "h");
    EXPECT_TRUE(QFileInfo(path("dst/tree/empty")).isDir());
    EXPECT_EQ(QFileInfo(path("dst/tree/sub/link")).symLinkTarget(), path("dst/tree/.hidden"));
    EXPECT_EQ(QFile::symLinkTarget(path("dst/toplink")), path("dst/nowhere"));
    EXPECT_EQ(lstatOf(path("dst/tree/sub/b.bin")).st_mode & 07777, 0640u);
    EXPECT_EQ(lstatOf(path("dst/tree/sub/b.bin")).st_mtime, 1000000000);
    // Each folder the copy made keeps its source's date and permissions, although it was filled
    // after it was made.
    EXPECT_EQ(lstatOf(path("dst/tree/sub")).st_mtime, 1100000000);
    EXPECT_EQ(lstatOf(path("dst/tree/sub")).st_mode & 07777, 0550u);
    EXPECT_EQ(lstatOf(path("dst/tree")).st_mtime, 1200000000);
    EXPECT_FALSE(hasLeftovers(path("dst")));
    EXPECT_FALSE(hasLeftovers(path("dst/tree/sub")));
    EXPECT_EQ(contentsOf(path("src/a.txt")), "alpha");

    auto& recorder = VKLFileOperationRecorder::shared();
    ASSERT_EQ(recorder.records.size(), 1u);
    const auto& group = *recorder.records.front();
    EXPECT_EQ(group.action, VKLFileOperation::copy);
    ASSERT_EQ(group.records.size(), 3u);
    EXPECT_EQ(group.records[1].source, path("src/tree"));
    EXPECT_EQ(group.records[1].target, path("dst/tree"));
    EXPECT_TRUE(group.records[1].stamp);
}

TEST_F(VKLFileOperationTaskTest, AnExistingLongerFileIsRewrittenFromItsFirstByte)
{
    // A destination that the task itself reserved (its empty placeholder) gives way to the copy;
    // an empty source gives an empty copy.
    writeFile(path("src/short"), "abc");
    writeFile(path("src/empty"));
    makeDir(path("dst"));
    run({makeItem(VKLFileOperation::copy, path("src/short"), path("dst/short")),
         makeItem(VKLFileOperation::copy, path("src/empty"), path("dst/empty"))});
    EXPECT_EQ(contentsOf(path("dst/short")), "abc");
    EXPECT_EQ(QFileInfo(path("dst/empty")).size(), 0);
    EXPECT_TRUE(QFileInfo(path("dst/empty")).isFile());
}

TEST_F(VKLFileOperationTaskTest, AFileThatTookThePlaceOfTheCopyMeanwhileIsKept)
{
    writeFile(path("src/a"), "copied");
    makeDir(path("dst"));
    gate.hold(FileSystem::Step::write, "/dst/a", 2); // the first chunk, after the placeholder
    start({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a"))});
    ASSERT_TRUE(gate.waitUntilReached());
    writeFile(path("saved"), "mine"); // saved by another program, which renames it in place
    ASSERT_EQ(::rename(QFile::encodeName(path("saved")).constData(),
                       QFile::encodeName(path("dst/a")).constData()),
              0);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(contentsOf(path("dst/a")), "mine");
    EXPECT_EQ(namesIn(path("dst")), QStringList{"a"});
    ASSERT_EQ(sink->alerts.size(), 1u);
    EXPECT_TRUE(sink->alerts[0].message.contains("exists")) << qPrintable(sink->alerts[0].message);
}

TEST_F(VKLFileOperationTaskTest, MovesInPlaceOnOneVolumeAndByCopyAcrossVolumes)
{
    for (const bool acrossVolumes : {false, true}) {
        SCOPED_TRACE(acrossVolumes);
        const QString base = path(acrossVolumes ? "across" : "inplace");
        writeFile(base + "/src/file", "content");
        writeFile(base + "/src/folder/inner", "inner");
        makeDir(base + "/dst");
        const ino_t fileInode = lstatOf(base + "/src/file").st_ino;
        FileSystem::shared().setFaultHook([acrossVolumes](FileSystem::Step step, const QString&) {
            return acrossVolumes && step == FileSystem::Step::move ? EXDEV : 0;
        });

        run({makeItem(VKLFileOperation::move, base + "/src/file", base + "/dst/file"),
             makeItem(VKLFileOperation::move, base + "/src/folder", base + "/dst/folder")});

        EXPECT_TRUE(sink->alerts.empty());
        EXPECT_EQ(namesIn(base + "/src"), QStringList());
        EXPECT_EQ(contentsOf(base + "/dst/file"), "content");
        EXPECT_EQ(contentsOf(base + "/dst/folder/inner"), "inner");
        // A move in place keeps the very item; across volumes it is a copy.
        EXPECT_EQ(lstatOf(base + "/dst/file").st_ino == fileInode, !acrossVolumes);
        const auto& group = *VKLFileOperationRecorder::shared().records.back();
        EXPECT_EQ(group.action, VKLFileOperation::move);
        EXPECT_EQ(group.records[0].target, base + "/dst/file");
    }
}

// A move is tried as a rename before anything looks at its item: a folder moved into itself,
// straight or through a link to it, on one volume or across two, is still refused, and the task
// fails naming it with the folder whole where it was.
TEST_F(VKLFileOperationTaskTest, AFolderMovedIntoItselfIsRefusedAndStaysWhole)
{
    const struct {
        const char* name;
        const char* destination; // below the case's folder
        bool acrossVolumes;
    } cases[] = {
        {"straight", "folder/inner/folder", false},
        {"through a link", "link/inner/folder", false},
        {"across volumes", "folder/inner/folder", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = path(c.name);
        writeFile(base + "/folder/inner/file", "kept");
        ASSERT_EQ(::symlink("folder", QFile::encodeName(base + "/link").constData()), 0);
        FileSystem::shared().setFaultHook([&c](FileSystem::Step step, const QString&) {
            return c.acrossVolumes && step == FileSystem::Step::move ? EXDEV : 0;
        });
        sink->alerts.clear();

        run({makeItem(VKLFileOperation::move, base + "/folder", base + "/" + c.destination)});

        ASSERT_EQ(sink->alerts.size(), 1u);
        EXPECT_TRUE(sink->alerts[0].message.contains("into itself"))
            << qPrintable(sink->alerts[0].message);
        EXPECT_EQ(namesIn(base + "/folder/inner"), QStringList{"file"});
        EXPECT_EQ(contentsOf(base + "/folder/inner/file"), "kept");
    }
}

TEST_F(VKLFileOperationTaskTest, AMoveAcrossVolumesKeepsWhatChangedInItsSourceMeanwhile)
{
    writeFile(path("src/tree/a"), "a");
    writeFile(path("src/tree/sub/b"), "b");
    makeDir(path("dst"));
    gate.hold(FileSystem::Step::write, "/dst/tree/a", 1, [](FileSystem::Step step, const QString&) {
        return step == FileSystem::Step::move ? EXDEV : 0;
    });
    start({makeItem(VKLFileOperation::move, path("src/tree"), path("dst/tree"))});
    ASSERT_TRUE(gate.waitUntilReached());
    QFile changed(path("src/tree/a")); // already opened for its copy
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write(" and more");
    changed.close();
    writeFile(path("src/tree/sub/new"), "new");
    gate.open();
    ASSERT_TRUE(waitForTasks());

    EXPECT_EQ(contentsOf(path("dst/tree/sub/b")), "b");
    EXPECT_EQ(contentsOf(path("src/tree/a")), "a and more");
    EXPECT_EQ(contentsOf(path("src/tree/sub/new")), "new");
    EXPECT_FALSE(QFile::exists(path("src/tree/sub/b")));
    // What stays is no secret: the alert names it, and no undo step claims a move.
    ASSERT_EQ(sink->alerts.size(), 1u);
    EXPECT_TRUE(sink->alerts[0].message.contains(path("src/tree/a")))
        << qPrintable(sink->alerts[0].message);
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
}

TEST_F(VKLFileOperationTaskTest, AFullDiskLeavesTheSourceAndNoPartialFile)
{
    // A move across volumes whose second chunk finds the disk full.
    const QByteArray content(9 * 1024 * 1024, 'x');
    writeFile(path("src/first"), "first");
    writeFile(path("src/big"), content);
    makeDir(path("dst"));
    auto writes = std::make_shared<std::atomic<int>>(0);
    FileSystem::shared().setFaultHook([writes](FileSystem::Step step, const QString& target) {
        if (step == FileSystem::Step::move)
            return EXDEV;
        if (step == FileSystem::Step::write && target.endsWith("/big") && ++*writes == 2)
            return ENOSPC;
        return 0;
    });

    run({makeItem(VKLFileOperation::move, path("src/first"), path("dst/first")),
         makeItem(VKLFileOperation::move, path("src/big"), path("dst/big"))});

    ASSERT_EQ(sink->alerts.size(), 1u);
    EXPECT_TRUE(sink->alerts[0].message.contains(path("dst/big")))
        << qPrintable(sink->alerts[0].message);
    EXPECT_EQ(sink->alerts[0].style, VKLAlertStyle::informational);
    EXPECT_EQ(contentsOf(path("src/big")), content);
    EXPECT_EQ(namesIn(path("dst")), QStringList{"first"});
    EXPECT_EQ(contentsOf(path("dst/first")), "first");
    EXPECT_FALSE(QFile::exists(path("src/first")));
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
}

TEST_F(VKLFileOperationTaskTest, AnUnreadableFolderFailsTheItemNamingIt)
{
    writeFile(path("src/tree/open/a"), "a");
    writeFile(path("src/tree/closed/b"), "b");
    makeDir(path("dst"));
    FileSystem::shared().setFaultHook([](FileSystem::Step step, const QString& folder) {
        if (step == FileSystem::Step::move)
            return EXDEV;
        return step == FileSystem::Step::list && folder.endsWith("/closed") ? EACCES : 0;
    });

    run({makeItem(VKLFileOperation::move, path("src/tree"), path("dst/tree"))});

    ASSERT_EQ(sink->alerts.size(), 1u);
    EXPECT_TRUE(sink->alerts[0].message.contains(path("src/tree/closed")))
        << qPrintable(sink->alerts[0].message);
    // The top folder the preparation made is gone again; nothing of the source moved.
    EXPECT_EQ(namesIn(path("dst")), QStringList());
    EXPECT_EQ(contentsOf(path("src/tree/closed/b")), "b");
}

TEST_F(VKLFileOperationTaskTest, DuplicatesTrashesAndRemoves)
{
    writeFile(path("a.txt"), "a");
    writeFile(path("gone"), "g");
    writeFile(path("trashed"), "t");
    run({makeItem(VKLFileOperation::duplicate, path("a.txt")),
         makeItem(VKLFileOperation::duplicate, path("a.txt"))});
    EXPECT_EQ(contentsOf(path("a 2.txt")), "a");
    EXPECT_EQ(contentsOf(path("a 3.txt")), "a");

    const auto trash = run({makeItem(VKLFileOperation::trash, path("trashed"))});
    const QString trashed = home() + "/.local/share/Trash/files/trashed";
    EXPECT_EQ(trash->items[0]->target(), trashed);
    EXPECT_EQ(contentsOf(trashed), "t");
    EXPECT_TRUE(QFile::exists(home() + "/.local/share/Trash/info/trashed.trashinfo"));

    const size_t groups = VKLFileOperationRecorder::shared().records.size();
    run({makeItem(VKLFileOperation::remove, path("gone"))});
    EXPECT_FALSE(QFile::exists(path("gone")));
    EXPECT_EQ(VKLFileOperationRecorder::shared().records.size(), groups); // never undoable
    EXPECT_EQ(VKLFileOperationRecorder::shared().records.back()->action, VKLFileOperation::trash);
}

class RecordingTaskDelegate final : public VKLFileOperationDelegate {
public:
    explicit RecordingTaskDelegate(QStringList& events)
        : m_events(events)
    {}
    void fileOperationTaskWillRun(VKLFileOperationTask&) override { m_events.append("will run"); }
    void fileOperationTaskDidFinish(VKLFileOperationTask&) override
    {
        const bool listed = !VKLFileOperationManager::shared().tasks()->empty();
        m_events.append(listed ? "did finish (listed)" : "did finish");
    }

private:
    QStringList& m_events;
};

// The undo group is filed before the last item's end is announced: whatever follows that end
// (the task list, the views, a key pressed on it) finds the operation to undo.
TEST_F(VKLFileOperationTaskTest, TheEndOfATaskIsAnnouncedInOrder)
{
    writeFile(path("src/a"), "a");
    writeFile(path("src/b"), "b");
    makeDir(path("dst"));
    OperationLog log;
    auto delegate = std::make_shared<RecordingTaskDelegate>(log.events);
    VKLSoundManager::shared().setPlayer([&log](const QString& sound) {
        log.events.append("sound " + sound + " with " +
                          QString::number(VKLFileOperationRecorder::shared().records.size()) +
                          " groups");
        return true;
    });

    const QObject watching;
    QObject::connect(&VKLFileOperationSignals::shared(), &VKLFileOperationSignals::itemFinished,
                     &watching, [&log] {
                         log.events.append(
                             QString::number(VKLFileOperationRecorder::shared().records.size()));
                     });

    VKLFileOperationManager::shared().addTask(
        {makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a")),
         makeItem(VKLFileOperation::copy, path("src/b"), path("dst/b"))},
        VKLSoundEffect::file_added, true, presenter, delegate);
    ASSERT_TRUE(waitForTasks());

    EXPECT_EQ(log.events, QStringList({"started", "will run", "finished " + path("dst/a"), "0",
                                       "finished " + path("dst/b"), "1", "did finish", "ended",
                                       "sound file added with 1 groups"}));
    EXPECT_EQ(VKLFileOperationRecorder::shared().records.size(), 1u);
}

TEST_F(VKLFileOperationTaskTest, ATaskWithoutItemsOrDestinationsEndsAtOnce)
{
    QStringList events;
    auto delegate = std::make_shared<RecordingTaskDelegate>(events);
    VKLFileOperationManager::shared().addTask({}, VKLSoundEffect::file_added, true, presenter,
                                              delegate);
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(events, QStringList({"will run", "did finish"}));

    writeFile(path("a"), "a");
    const auto task = run({makeItem(VKLFileOperation::copy, path("a"))});
    EXPECT_TRUE(task->items[0]->finished);
    EXPECT_FALSE(task->items[0]->target());
    EXPECT_TRUE(sink->alerts.empty());
}

TEST_F(VKLFileOperationTaskTest, ProgressIsPostedAtMostEveryHalfSecond)
{
    // A clock that moves 300 ms at every look: a report is due at every second chunk.
    auto ticks = std::make_shared<std::atomic<int>>(0);
    VKLFileOperationItemCopier::setClockForTesting([ticks] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(300 * ++*ticks));
    });
    const qint64 size = 3 * VKLFileOperationItemCopier::chunkLength;
    writeFile(path("big"), QByteArray(size, 'z'));
    struct Report {
        QString source;
        QString target;
        quint64 total = 0;
        quint64 current = 0;
    };
    QList<Report> reports;
    QObject context;
    QObject::connect(
        &VKLFileOperationSignals::shared(), &VKLFileOperationSignals::itemProgress, &context,
        [&reports](const QString& source, const QString& target, quint64 total, quint64 current) {
            reports.append({source, target, total, current});
        });

    run({makeItem(VKLFileOperation::copy, path("big"), path("copy"))});

    // Looks after chunks 1 to 3 and after the empty read: reports after chunk 2 and the last.
    ASSERT_EQ(reports.size(), 2);
    for (const Report& report : reports) {
        EXPECT_EQ(report.source, path("big"));
        EXPECT_EQ(report.target, path("copy"));
        EXPECT_EQ(report.total, quint64(size));
        EXPECT_GE(report.current, quint64(2 * VKLFileOperationItemCopier::chunkLength));
    }
}

TEST_F(VKLFileOperationTaskTest, ItemsOfARunningTaskAreBusy)
{
    writeFile(path("src/a"), "a");
    makeDir(path("dst"));
    gate.hold(FileSystem::Step::write, "/dst/a", 2);
    start({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a"))});
    ASSERT_TRUE(gate.waitUntilReached());
    EXPECT_TRUE(checkPathsAvailable({path("src")}));
    EXPECT_TRUE(checkPathsAvailable({path("dst/a")}));
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_FALSE(checkPathsAvailable({path("src")}));
}

TEST_F(VKLFileOperationTaskTest, TheCopiesGoOnWhileTheMainThreadIsBusy)
{
    // The main thread takes each item's end, but the queue never waits for it: the copies
    // behind a held one run while the main thread does something else.
    makeDir(path("dst"));
    Items items;
    for (int index = 0; index < 5; ++index) {
        const QString name = QStringLiteral("f%1").arg(index);
        writeFile(path("src/" + name), name.toUtf8());
        items.push_back(makeItem(VKLFileOperation::copy, path("src/" + name), path("dst/" + name)));
    }
    gate.hold(FileSystem::Step::write, "/dst/f0", 2); // the first copy, after its placeholder
    start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    gate.open();
    const auto allCopied = [&] {
        for (int index = 0; index < 5; ++index) {
            const QString name = QStringLiteral("f%1").arg(index);
            if (contentsOf(path("dst/" + name)) != name.toUtf8())
                return false;
        }
        return true;
    };
    // No event is handled here. A copy complete on disk is no longer busy either, although the
    // main thread has not taken its end yet.
    const auto busy = [&] { return checkPathsAvailable({path("dst")}).has_value(); };
    QDeadlineTimer deadline(10000);
    while ((!allCopied() || busy()) && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_TRUE(allCopied());
    EXPECT_FALSE(busy());
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(sink->alerts.empty());
    EXPECT_EQ(namesIn(path("dst")), (QStringList{"f0", "f1", "f2", "f3", "f4"}));
}

TEST_F(VKLFileOperationTaskTest, AFailedCopyStopsTheItemsQueuedBehindIt)
{
    // Folders are copied one after another, in the order of the items.
    makeDir(path("dst"));
    Items items;
    for (const QString name : {"a", "b", "c"}) {
        writeFile(path("src/" + name + "/x"), name.toUtf8());
        items.push_back(makeItem(VKLFileOperation::copy, path("src/" + name), path("dst/" + name)));
    }
    // The first copy's file finds the disk full; the other folders are queued behind it.
    FileSystem::shared().setFaultHook([](FileSystem::Step step, const QString& target) {
        return step == FileSystem::Step::write && target.endsWith("/dst/a/x") ? ENOSPC : 0;
    });
    run(items);
    ASSERT_EQ(sink->alerts.size(), 1u);
    EXPECT_TRUE(sink->alerts[0].message.contains(path("dst/a/x")))
        << qPrintable(sink->alerts[0].message);
    // Neither the failed copy nor the folders of the items that never ran stay.
    EXPECT_EQ(namesIn(path("dst")), QStringList{});
    EXPECT_FALSE(hasLeftovers(path("dst")));
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
}

// Many lone small files, each an item of its own (what a selection of files dropped on a folder
// makes): their copies run side by side on a few lanes.
class VKLLoneSmallFilesTest : public OperationTest {
protected:
    void SetUp() override
    {
        OperationTest::SetUp();
        makeDir(path("dst"));
        for (int index = 0; index < 12; ++index) {
            const QString name = QStringLiteral("f%1").arg(index, 2, 10, QChar('0'));
            writeFile(path("src/" + name), QByteArray(100 + index, char('a' + index)));
            items.push_back(
                makeItem(VKLFileOperation::copy, path("src/" + name), path("dst/" + name)));
            names.append(name);
        }
    }
    // The ends announced, as the names of their targets.
    QStringList finishedNames(const OperationLog& log) const
    {
        QStringList finished;
        for (const QString& event : log.events) {
            if (event.startsWith("finished "))
                finished.append(event.mid(event.lastIndexOf('/') + 1));
        }
        return finished;
    }
    bool isWholeCopy(const QString& name) const
    {
        return contentsOf(path("dst/" + name)) == contentsOf(path("src/" + name));
    }
    // Whether copies run beside the first item's copy (the lanes follow the cores).
    static bool copiesRunSideBySide() { return std::thread::hardware_concurrency() >= 3; }

    Items items;
    QStringList names;
};

TEST_F(VKLLoneSmallFilesTest, CopiesThatEndBeforeTheirTurnAreAnnouncedInTheItemsOrder)
{
    if (!copiesRunSideBySide())
        GTEST_SKIP() << "one lane on fewer than three cores: nothing runs beside the first copy";
    OperationLog log;
    gate.hold(FileSystem::Step::write, "/dst/f00", 2); // the first copy, after its placeholder
    start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    // The second item's copy, on a lane beside the held one, ends and reports meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return items[1]->finished.load(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(isWholeCopy("f01"));
    EXPECT_EQ(finishedNames(log), QStringList{});
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(sink->alerts.empty());
    EXPECT_EQ(finishedNames(log), names);
    EXPECT_EQ(namesIn(path("dst")), names);
    for (const QString& name : names)
        EXPECT_TRUE(isWholeCopy(name)) << qPrintable(name);
    auto& recorder = VKLFileOperationRecorder::shared();
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records.front()->records.size(), names.size());
}

TEST_F(VKLLoneSmallFilesTest, AFailedCopyEndsTheTaskAfterTheItemsBeforeIt)
{
    if (!copiesRunSideBySide())
        GTEST_SKIP() << "one lane on fewer than three cores: nothing runs beside the first copy";
    OperationLog log;
    // The first copy is held while the third finds the disk full beside it.
    std::atomic<int> writes{0};
    gate.hold(FileSystem::Step::write, "/dst/f00", 2,
              [&writes](FileSystem::Step step, const QString& target) {
                  return step == FileSystem::Step::write && target.endsWith("/dst/f02") &&
                                 ++writes == 2
                             ? ENOSPC
                             : 0;
              });
    start(items);
    ASSERT_TRUE(gate.waitUntilReached());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return items[1]->finished.load() && items[2]->finished.load(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finishedNames(log), QStringList{});
    gate.open();
    ASSERT_TRUE(waitForTasks());
    ASSERT_EQ(sink->alerts.size(), 1u);
    EXPECT_TRUE(sink->alerts[0].message.contains(path("dst/f02")))
        << qPrintable(sink->alerts[0].message);
    // The items before the failure end in their turn; none after it is announced.
    EXPECT_EQ(finishedNames(log), (QStringList{"f00", "f01", "f02"}));
    // Copies that were under way beside the failed one end whole; nothing half written, no
    // placeholder and no hidden file stays.
    const QStringList left = namesIn(path("dst"));
    EXPECT_TRUE(left.contains("f00") && left.contains("f01") && !left.contains("f02"))
        << qPrintable(left.join(' '));
    for (const QString& name : left)
        EXPECT_TRUE(isWholeCopy(name)) << qPrintable(name);
    EXPECT_FALSE(hasLeftovers(path("dst")));
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
}

// Side by side, a lane writes each next copy into the empty file the last one left behind in
// its folder: nothing of one copy (its bytes, mode, times) may reach the next, and once the
// task has ended no hidden file stays in any folder it copied into.
TEST_F(VKLLoneSmallFilesTest, EachCopyIsItsOwnAndNoHiddenFileStays)
{
    makeDir(path("other"));
    Items alternating;
    for (int index = 0; index < names.size(); ++index) {
        const QString source = path("src/" + names[index]);
        // Shorter each time, so bytes left of an earlier copy would show at the end.
        writeFile(source, QByteArray(2000 - index * 150, char('a' + index)));
        ::chmod(QFile::encodeName(source).constData(), index % 3 ? 0640 : 0755);
        setModified(source, 1000000 + index);
        // Two runs into one folder, then one into the other, and so on.
        const QString folder = index % 3 == 2 ? "other/" : "dst/";
        alternating.push_back(
            makeItem(VKLFileOperation::copy, source, path(folder + names[index])));
    }
    run(alternating);
    EXPECT_TRUE(sink->alerts.empty());
    QStringList inDst;
    QStringList inOther;
    for (int index = 0; index < names.size(); ++index) {
        SCOPED_TRACE(names[index].toStdString());
        const QString copy = path((index % 3 == 2 ? "other/" : "dst/") + names[index]);
        (index % 3 == 2 ? inOther : inDst).append(names[index]);
        EXPECT_EQ(contentsOf(copy), contentsOf(path("src/" + names[index])));
        EXPECT_EQ(lstatOf(copy).st_mode & 07777, index % 3 ? 0640u : 0755u);
        EXPECT_EQ(lstatOf(copy).st_mtime, 1000000 + index);
    }
    EXPECT_EQ(namesIn(path("dst")), inDst);
    EXPECT_EQ(namesIn(path("other")), inOther);
}

// Every file name below `folder`, hidden ones too, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList names;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        names.append(walk.next().mid(folder.size() + 1));
    names.sort();
    return names;
}

// A tree with enough small files that they are copied on threads of their own: two folders of
// 24 files each (sizes 0 to 2,300 bytes, each its own mode and date) and one big file.
class VKLManySmallFilesTest : public OperationTest {
protected:
    // The files' paths below the tree, sorted.
    QStringList writeManySmallFiles()
    {
        QStringList names;
        for (const QString folder : {"a", "b/deep"}) {
            for (int index = 0; index < 24; ++index) {
                const QString name = QStringLiteral("%1/f%2").arg(folder).arg(index);
                writeFile(path("tree/" + name), QByteArray(index * 100, char('a' + index)));
                ::chmod(QFile::encodeName(path("tree/" + name)).constData(),
                        index % 2 ? 0640 : 0600);
                setModified(path("tree/" + name), 1000000 + index);
                names.append(name);
            }
        }
        writeFile(path("tree/big"),
                  QByteArray(VKLFileOperationItemCopier::smallFileLength + 1, 'B'));
        names.append("big");
        names.sort();
        return names;
    }
};

TEST_F(VKLManySmallFilesTest, ManySmallFilesAreCopiedWholeBeforeTheirFoldersClose)
{
    const QStringList names = writeManySmallFiles();
    // Closed to writing, and dated: its files must all be in before it closes again and takes
    // its date back.
    ::chmod(QFile::encodeName(path("tree/b/deep")).constData(), 0555);
    setModified(path("tree/b/deep"), 2000000);

    run({makeItem(VKLFileOperation::copy, path("tree"), path("copy"))});

    EXPECT_TRUE(sink->alerts.empty());
    ASSERT_EQ(filesBelow(path("copy")), names);
    for (const QString& name : names) {
        const struct stat source = lstatOf(path("tree/" + name));
        const struct stat copy = lstatOf(path("copy/" + name));
        EXPECT_EQ(contentsOf(path("copy/" + name)), contentsOf(path("tree/" + name)))
            << qPrintable(name);
        EXPECT_EQ(copy.st_mode, source.st_mode) << qPrintable(name);
        EXPECT_EQ(copy.st_mtim.tv_sec, source.st_mtim.tv_sec) << qPrintable(name);
    }
    EXPECT_EQ(lstatOf(path("copy/b/deep")).st_mode & 07777, 0555u);
    EXPECT_EQ(lstatOf(path("copy/b/deep")).st_mtim.tv_sec, 2000000);
    ::chmod(QFile::encodeName(path("tree/b/deep")).constData(), 0755);
    ::chmod(QFile::encodeName(path("copy/b/deep")).constData(), 0755);
}

TEST_F(VKLManySmallFilesTest, AFailedSmallFileHaltsTheOthersAndTheMoveKeepsItsSource)
{
    const QStringList names = writeManySmallFiles();
    makeDir(path("dst"));
    FileSystem::shared().setFaultHook([](FileSystem::Step step, const QString& target) {
        if (step == FileSystem::Step::move)
            return EXDEV;
        return step == FileSystem::Step::write && target.endsWith("/a/f7") ? ENOSPC : 0;
    });

    run({makeItem(VKLFileOperation::move, path("tree"), path("dst/tree"))});

    ASSERT_EQ(sink->alerts.size(), 1u);
    EXPECT_TRUE(sink->alerts[0].message.contains(path("dst/tree/a/f7")))
        << qPrintable(sink->alerts[0].message);
    EXPECT_EQ(filesBelow(path("tree")), names);
    // Nothing half written is left, under its own name or a hidden one.
    for (const QString& name : filesBelow(path("dst")))
        EXPECT_EQ(contentsOf(path("dst/" + name)), contentsOf(path("tree/" + name.mid(5))))
            << qPrintable(name);
}

TEST_F(VKLManySmallFilesTest, AStopWhileSmallFilesAreCopiedLeavesNoHiddenFile)
{
    writeManySmallFiles();
    gate.hold(FileSystem::Step::write, "/copy/a/f5");
    const auto item = makeItem(VKLFileOperation::copy, path("tree"), path("copy"));
    const auto task = start({item});
    ASSERT_TRUE(gate.waitUntilReached());
    task->stop(*item);
    gate.open();
    ASSERT_TRUE(waitForTasks());

    EXPECT_TRUE(sink->alerts.empty());
    for (const QString& name : filesBelow(path("copy"))) {
        EXPECT_FALSE(name.contains(".tarnix-")) << qPrintable(name);
        EXPECT_EQ(contentsOf(path("copy/" + name)), contentsOf(path("tree/" + name)))
            << qPrintable(name);
    }
}

} // namespace
} // namespace tarnix::test
