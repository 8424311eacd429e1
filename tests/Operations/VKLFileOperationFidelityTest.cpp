/*
 * Checks that copies and moves keep what belongs to a file besides its content: tags, holes, mode
 * and modification time. It also covers moves between file systems, which have to copy and then
 * remove the source, and what is left when a step of that fails. Most faults come from a hook on
 * the shared file system that returns an error number for a chosen step; one case uses a real
 * second file system instead. Results are read back with direct system calls, independently of the
 * code under test.
 */
#include "OperationTestSupport.h"
#include "Operations/VKLFileOperationRecorder.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tarnix::test {
namespace {

using platform::FileSystem;

QByteArray encoded(const QString& path)
{
    return platform::encodeFileName(path);
}

// Works on the item itself, not on what a link points to. Flags of 0 create the attribute or
// replace it.
bool setTags(const QString& path, const QByteArray& tags)
{
    return ::lsetxattr(encoded(path).constData(), "user.xdg.tags", tags.constData(),
                       size_t(tags.size()), 0) == 0;
}

QByteArray tagsOf(const QString& path)
{
    char buffer[256];
    const ssize_t length =
        ::lgetxattr(encoded(path).constData(), "user.xdg.tags", buffer, sizeof buffer);
    return length < 0 ? QByteArray("<none>") : QByteArray(buffer, int(length));
}

struct stat lstatOf(const QString& path)
{
    // Starts zeroed, so a path that cannot be read gives size 0 and time 0.
    struct stat facts {};
    ::lstat(encoded(path).constData(), &facts);
    return facts;
}

// Every move across volumes, as when the two folders lie on different disks.
int acrossVolumes(FileSystem::Step step, const QString&)
{
    // EXDEV is what a rename reports between file systems. It forces the move to copy and then
    // delete.
    return step == FileSystem::Step::move ? EXDEV : 0;
}

class VKLFileOperationFidelityTest : public OperationTest {};

TEST_F(VKLFileOperationFidelityTest, CopiesAndMovesAcrossVolumesKeepTags)
{
    writeFile(path("src/tree/sub/file"), "file");
    writeFile(path("src/single"), "single");
    writeFile(path("src/moved/inner"), "inner");
    ASSERT_TRUE(setTags(path("src/tree"), "Red"));
    ASSERT_TRUE(setTags(path("src/tree/sub"), "Green"));
    ASSERT_TRUE(setTags(path("src/tree/sub/file"), "Blue"));
    ASSERT_TRUE(setTags(path("src/single"), "Work"));
    ASSERT_TRUE(setTags(path("src/moved"), "Home"));
    ASSERT_TRUE(setTags(path("src/moved/inner"), "Later"));
    makeDir(path("dst"));

    run({makeItem(VKLFileOperation::copy, path("src/tree"), path("dst/tree")),
         makeItem(VKLFileOperation::copy, path("src/single"), path("dst/single"))});
    FileSystem::shared().setFaultHook(acrossVolumes);
    run({makeItem(VKLFileOperation::move, path("src/moved"), path("dst/moved"))});

    EXPECT_TRUE(sink->alerts.empty());
    EXPECT_EQ(tagsOf(path("dst/tree")), "Red");
    EXPECT_EQ(tagsOf(path("dst/tree/sub")), "Green");
    EXPECT_EQ(tagsOf(path("dst/tree/sub/file")), "Blue");
    EXPECT_EQ(tagsOf(path("dst/single")), "Work");
    EXPECT_EQ(tagsOf(path("dst/moved")), "Home");
    EXPECT_EQ(tagsOf(path("dst/moved/inner")), "Later");
    EXPECT_FALSE(QFile::exists(path("src/moved")));
}

TEST_F(VKLFileOperationFidelityTest, ASparseFileIsCopiedWithItsHolesInChunks)
{
    // The 3 extra bytes make the size no multiple of a chunk, so the last piece is a short one.
    const qint64 size = 64 * 1024 * 1024 + 3;
    const int fd = ::open(encoded(path("sparse")).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Extending the empty file makes all of it a hole; the two writes below then put data in the
    // middle and at the very end.
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ASSERT_EQ(::pwrite(fd, "middle", 6, 30 * 1024 * 1024), 6);
    ASSERT_EQ(::pwrite(fd, "end", 3, size - 3), 3);
    ::close(fd);
    // Each look at this clock moves it on by a second, so a quick copy does not hold back its
    // progress reports for lack of elapsed time.
    auto looks = std::make_shared<std::atomic<int>>(0);
    VKLFileOperationItemCopier::setClockForTesting(
        [looks] { return std::chrono::steady_clock::time_point(std::chrono::seconds(++*looks)); });
    QList<quint64> reported;
    // Declared after the list, so it is destroyed first and ends the connection before the list
    // that the slot writes to is gone.
    QObject context;
    QObject::connect(&VKLFileOperationSignals::shared(), &VKLFileOperationSignals::itemProgress,
                     &context,
                     [&reported](const QString&, const QString&, quint64, quint64 current) {
                         reported.append(current);
                     });

    const auto task = run({makeItem(VKLFileOperation::copy, path("sparse"), path("copy"))});

    EXPECT_TRUE(sink->alerts.empty());
    EXPECT_TRUE(contentsOf(path("copy")) == contentsOf(path("sparse")));
    // st_blocks counts units of 512 bytes, so at most 512 of them may be in use. Written out in
    // full, 64 MiB would take 131072.
    EXPECT_LE(qint64(lstatOf(path("copy")).st_blocks) * 512, 256 * 1024);
    EXPECT_EQ(task->items[0]->currentSize, quint64(size));
    // Holes count as copied bytes: progress still moves a chunk at a time.
    EXPECT_GE(reported.size(), 16);
}

TEST_F(VKLFileOperationFidelityTest, ThePlaceholderBorrowsNothingFromItsSource)
{
    writeFile(path("src/a"), "content");
    ::chmod(encoded(path("src/a")).constData(), 0640);
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, encoded(path("src/a")).constData(), old, 0);
    makeDir(path("dst"));
    // Creating the placeholder is a write step too, so the gate has to stop at the second one.
    gate.hold(FileSystem::Step::write, "/dst/a", 2); // the first chunk, after the placeholder
    start({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a"))});
    ASSERT_TRUE(gate.waitUntilReached());

    // Killed now, this is what would stay: an empty file that cannot pass for the original.
    EXPECT_EQ(lstatOf(path("dst/a")).st_size, 0);
    EXPECT_NE(lstatOf(path("dst/a")).st_mtime, 1000000000);
    // The mask drops the file type bits and leaves the permissions to compare.
    EXPECT_NE(lstatOf(path("dst/a")).st_mode & 07777, 0640u);

    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_EQ(contentsOf(path("dst/a")), "content");
    // Time and mode arrive only with the finished content, so a file that carries them is a
    // complete one.
    EXPECT_EQ(lstatOf(path("dst/a")).st_mtime, 1000000000);
    EXPECT_EQ(lstatOf(path("dst/a")).st_mode & 07777, 0640u);
}

TEST_F(VKLFileOperationFidelityTest, ACopyOnAFileSystemThatRefusesModesAndTimesStillSucceeds)
{
    writeFile(path("src/tree/file"), "file");
    writeFile(path("src/single"), "single");
    makeDir(path("dst"));
    // Every attempt to set attributes fails, but the contents still arrive, so this must neither
    // raise an alert nor undo the copy.
    FileSystem::shared().setFaultHook([](FileSystem::Step step, const QString&) {
        return step == FileSystem::Step::attributes ? EPERM : 0;
    });
    run({makeItem(VKLFileOperation::copy, path("src/tree"), path("dst/tree")),
         makeItem(VKLFileOperation::copy, path("src/single"), path("dst/single"))});
    EXPECT_TRUE(sink->alerts.empty());
    EXPECT_EQ(contentsOf(path("dst/tree/file")), "file");
    EXPECT_EQ(contentsOf(path("dst/single")), "single");
    // One undo group for the task: it counts as a success.
    EXPECT_EQ(VKLFileOperationRecorder::shared().records.size(), 1u);
}

TEST_F(VKLFileOperationFidelityTest, AMoveWhoseSourceCannotBeRemovedReportsIt)
{
    writeFile(path("src/tree/a"), "a");
    writeFile(path("src/tree/sub/b"), "b");
    writeFile(path("src/first"), "first");
    makeDir(path("dst"));
    // Both faults are needed: without EXDEV the move would be a mere rename, and nothing would be
    // removed one by one. The prefix covers the folder "sub" and the file in it.
    FileSystem::shared().setFaultHook([this](FileSystem::Step step, const QString& item) {
        if (step == FileSystem::Step::remove && item.startsWith(path("src/tree/sub")))
            return EACCES;
        return acrossVolumes(step, item);
    });

    // The first item meets no fault in removal, so the single alert below belongs to the second.
    run({makeItem(VKLFileOperation::move, path("src/first"), path("dst/first")),
         makeItem(VKLFileOperation::move, path("src/tree"), path("dst/tree"))});

    ASSERT_EQ(sink->alerts.size(), 1u);
    const QString message = sink->alerts[0].message;
    EXPECT_TRUE(message.contains("copied, but the original could not be removed"))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(path("src/tree/sub"))) << qPrintable(message);
    // Both copies are complete and stay; what could not be removed stays too.
    EXPECT_EQ(contentsOf(path("dst/tree/a")), "a");
    EXPECT_EQ(contentsOf(path("dst/tree/sub/b")), "b");
    EXPECT_EQ(contentsOf(path("dst/first")), "first");
    EXPECT_EQ(contentsOf(path("src/tree/sub/b")), "b");
    // No undo step claims a move that did not happen.
    EXPECT_TRUE(VKLFileOperationRecorder::shared().records.empty());
}

// A folder moved from another file system (a tmpfs) whose files have several names in it:
// removing one name changes the file's change time, yet every name goes and nothing is left.
TEST_F(VKLFileOperationFidelityTest, AMoveFromAnotherFileSystemTakesEveryNameOfALinkedFile)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/tarnix-links-XXXXXX"));
    ASSERT_TRUE(shm.isValid()) << "the test needs /dev/shm, another file system than its home";
    const QString tree = shm.path() + "/tree";
    writeFile(tree + "/a", "linked");
    writeFile(tree + "/plain", "plain");
    makeDir(tree + "/sub");
    // Gives one file three names, "a", "b" and "sub/c", spread over two folders.
    for (const char* name : {"/b", "/sub/c"})
        ASSERT_EQ(::link(encoded(tree + "/a").constData(), encoded(tree + name).constData()), 0);
    // Different devices make the rename fail by itself, so no hook is needed here.
    ASSERT_NE(lstatOf(shm.path()).st_dev, lstatOf(path("")).st_dev);
    makeDir(path("dst"));

    run({makeItem(VKLFileOperation::move, tree, path("dst/tree"))});

    EXPECT_TRUE(sink->alerts.empty())
        << qPrintable(sink->alerts.empty() ? QString() : sink->alerts[0].message);
    EXPECT_FALSE(QFile::exists(tree));
    for (const char* name : {"/a", "/b", "/sub/c"})
        EXPECT_EQ(contentsOf(path("dst/tree") + name), "linked") << name;
    EXPECT_EQ(contentsOf(path("dst/tree/plain")), "plain");
}

TEST_F(VKLFileOperationFidelityTest, CopiedDataIsFlushedBeforeTheSourceIsRemoved)
{
    writeFile(path("src/tree/a"), "a");
    writeFile(path("src/b"), "b");
    makeDir(path("dst"));
    auto flushes = std::make_shared<QStringList>();
    auto failing = std::make_shared<std::atomic<bool>>(false);
    // The flag is atomic because the hook may run on the task's own thread while the test changes
    // it.
    FileSystem::shared().setFaultHook(
        [this, flushes, failing](FileSystem::Step step, const QString& item) {
            if (step == FileSystem::Step::flush) {
                // The sources are all still there when the copies are flushed.
                flushes->append(item + (QFile::exists(path("src/tree/a")) ? " before" : " after"));
                return failing->load() ? EIO : 0;
            }
            return acrossVolumes(step, item);
        });

    run({makeItem(VKLFileOperation::move, path("src/tree"), path("dst/tree"))});
    // One flush, named by the target's top folder, covers the whole tree, and it came while the
    // source still existed.
    EXPECT_EQ(*flushes, QStringList{path("dst/tree") + " before"});
    EXPECT_FALSE(QFile::exists(path("src/tree")));

    // From now on the flush fails. The copy cannot be relied on to have reached the disk, so the
    // source must stay, with an alert.
    failing->store(true);
    run({makeItem(VKLFileOperation::move, path("src/b"), path("dst/b"))});
    ASSERT_EQ(sink->alerts.size(), 1u);
    EXPECT_EQ(contentsOf(path("src/b")), "b");
    EXPECT_EQ(contentsOf(path("dst/b")), "b");
}

} // namespace
} // namespace tarnix::test
