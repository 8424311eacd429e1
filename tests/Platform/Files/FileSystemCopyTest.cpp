/*
 * Runs copies, moves and clean-ups in a real test folder and reads much of the outcome back with
 * direct system calls, so FileSystem is not the only witness of its own work. Errors that are hard
 * to provoke come from a fault hook: it is asked at a named step, and a nonzero errno makes that
 * step fail while 0 lets it go on. The hook sits on the shared FileSystem, so it outlives a test
 * unless it is cleared.
 */
#include "Platform/FileTestHelpers.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PosixCalls.h"
#include "Support/TarnixTest.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using platform::FileError;
using platform::FileErrorCode;
using platform::FileSystem;
using namespace tarnix::test;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The result is a temporary; calling constData() on it inside the system call's own argument list
// keeps the bytes alive until that call returns.
QByteArray encoded(const QString& path)
{
    return platform::encodeFileName(path);
}

// Sets the attribute on the item itself, not on a link's target; flags of 0 create it or replace
// an existing value.
bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::lsetxattr(encoded(path).constData(), name, value.constData(), size_t(value.size()),
                       0) == 0;
}

QByteArray attributeOf(const QString& path, const char* name)
{
    char buffer[4096];
    const ssize_t length = ::lgetxattr(encoded(path).constData(), name, buffer, sizeof buffer);
    return length < 0 ? QByteArray("<none>") : QByteArray(buffer, int(length));
}

struct stat lstatOf(const QString& path)
{
    // Zeroed first, so a missing item reads as size 0 and not as stray memory.
    struct stat facts {};
    ::lstat(encoded(path).constData(), &facts);
    return facts;
}

// A file of `size` bytes holding data only in the given ranges (offset, length); the rest are
// holes.
void writeSparse(const QString& path, qint64 size,
                 const std::vector<std::pair<qint64, qint64>>& data)
{
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Setting the full length first leaves the whole file a hole; only the ranges written below
    // take up blocks.
    ASSERT_EQ(::ftruncate(fd, size), 0);
    for (const auto& [offset, length] : data) {
        QByteArray bytes(length, Qt::Uninitialized);
        // Each byte follows from its place in the file, and the pattern's length of 23 does not
        // divide the chunk size. At 4 MiB the remainder is 1, so that byte is 'b' where offset 0
        // has 'a', and data written one chunk off is noticed. The letters are never zero, so lost
        // data cannot pass for a hole.
        for (qint64 i = 0; i < length; ++i)
            bytes[i] = char('a' + (offset + i) % 23);
        ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(length), offset), length);
    }
    ::close(fd);
}

qint64 allocatedBytes(const QString& path)
{
    // Linux counts st_blocks in units of 512 bytes, whatever the block size of the file system.
    return qint64(lstatOf(path).st_blocks) * 512;
}

class FileSystemCopyTest : public tarnix::test::TarnixTest {
protected:
    FileSystem& fs() { return FileSystem::shared(); }
    void TearDown() override
    {
        // Cleared even after a failed assertion, or the next test in this process would meet the
        // injected error.
        fs().setFaultHook({});
        TarnixTest::TearDown();
    }
};

TEST_F(FileSystemCopyTest, ACopyKeepsTheUserAttributesOfFilesAndFolders)
{
    writeFile(path("src/file"), "content");
    writeFile(path("src/sub/inner"), "inner");
    ASSERT_TRUE(setAttribute(path("src"), "user.xdg.tags", "Red"));
    ASSERT_TRUE(setAttribute(path("src/file"), "user.xdg.tags", "Blue,Green"));
    // A long value and, below, an empty one: the copy has to carry both ends of the range, on a
    // nested file as well.
    ASSERT_TRUE(setAttribute(path("src/file"), "user.other", QByteArray(3000, 'x')));
    ASSERT_TRUE(setAttribute(path("src/sub/inner"), "user.empty", ""));

    fs().copyItem(path("src"), path("copy"));
    fs().copyItem(path("src/file"), path("single"));

    EXPECT_EQ(attributeOf(path("copy"), "user.xdg.tags"), "Red");
    EXPECT_EQ(attributeOf(path("copy/file"), "user.xdg.tags"), "Blue,Green");
    EXPECT_EQ(attributeOf(path("copy/file"), "user.other"), QByteArray(3000, 'x'));
    EXPECT_EQ(attributeOf(path("copy/sub/inner"), "user.empty"), "");
    EXPECT_EQ(attributeOf(path("single"), "user.xdg.tags"), "Blue,Green");
    EXPECT_EQ(contentsOf(path("single")), "content");
}

TEST_F(FileSystemCopyTest, AttributesTheDestinationCannotHoldAreDroppedOtherFailuresFailTheCopy)
{
    writeFile(path("src/file"), "content");
    ASSERT_TRUE(setAttribute(path("src"), "user.xdg.tags", "Red"));
    ASSERT_TRUE(setAttribute(path("src/file"), "user.xdg.tags", "Blue"));
    // The answer is the errno the hook injects; copied tells whether the copy must succeed in
    // spite of it.
    const struct {
        int answer;
        bool copied;
    } cases[] = {{ENOTSUP, true}, {EIO, false}, {ENOSPC, false}}; // EOPNOTSUPP is ENOTSUP here
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every case gets its own target, so a leftover of one cannot decide the next.
        const QString target = path(QStringLiteral("copy-%1").arg(c.answer));
        // The case is captured by value because the hook stays installed after the loop variable
        // is gone.
        fs().setFaultHook([c](FileSystem::Step step, const QString&) {
            return step == FileSystem::Step::extendedAttributes ? c.answer : 0;
        });
        if (c.copied) {
            fs().copyItem(path("src"), target);
            EXPECT_EQ(contentsOf(target + "/file"), "content");
            // The source does have this attribute, so its absence shows that the copy went on
            // without it.
            EXPECT_EQ(attributeOf(target + "/file", "user.xdg.tags"), "<none>");
        } else {
            EXPECT_EQ(errorOf([&] { fs().copyItem(path("src"), target); }).errnoValue(), c.answer);
            // A failed copy leaves nothing under the target's name, not even the folder it had
            // begun.
            EXPECT_FALSE(fs().itemExists(target));
        }
    }
    // The targets lie directly in the test folder, so temporary files left beside them would show
    // up in this listing.
    EXPECT_TRUE(namesIn(path("")).filter(".part").isEmpty());
}

TEST_F(FileSystemCopyTest, SparseFilesKeepTheirHolesAndEveryByte)
{
    // In the chunk border case, 20 bytes from 4 MiB - 10 put ten on each side of the border, and
    // two bytes from 8 MiB - 1 put one on each side of the next. The size of big + 17 makes the
    // file end off any block border.
    const qint64 big = 64 * kMiB;
    const struct {
        const char* name;
        qint64 size;
        std::vector<std::pair<qint64, qint64>> data;
    } cases[] = {
        {"holes only", big, {}},
        {"data in the middle", big, {{20 * kMiB + 5, 12 * 1024}}},
        {"data at both ends", big + 17, {{0, 4096}, {big + 17 - 100, 100}}},
        {"data across a chunk border", big, {{4 * kMiB - 10, 20}, {8 * kMiB - 1, 2}}},
        {"ends on a chunk border", 8 * kMiB, {{100, 100}}},
        // Files without holes are copied by their length as opened, with no look for holes.
        {"no holes, two whole chunks", 8 * kMiB, {{0, 8 * kMiB}}},
        {"no holes, small", 5000, {{0, 5000}}},
        {"empty", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = path(QString("src/") + c.name);
        const QString target = path(QString("copy/") + c.name);
        makeDir(path("src"));
        makeDir(path("copy"));
        writeSparse(source, c.size, c.data);
        fs().copyItem(source, target);
        EXPECT_EQ(lstatOf(target).st_size, c.size);
        // Compared inside EXPECT_TRUE, so a mismatch does not print up to 64 MiB of bytes.
        EXPECT_TRUE(contentsOf(target) == contentsOf(source));
        // The copy takes no more room than its source, up to a few blocks of rounding.
        EXPECT_LE(allocatedBytes(target), allocatedBytes(source) + 64 * 1024);
    }
}

TEST_F(FileSystemCopyTest, ModeAndTimesTheFileSystemRefusesAreLeftAsTheyCome)
{
    writeFile(path("src/sub/file"), "content");
    ::chmod(encoded(path("src/sub/file")).constData(), 0640);
    const struct {
        int answer;
        bool copied;
    } cases[] = {{EPERM, true}, {EOPNOTSUPP, true}, {EIO, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString target = path(QStringLiteral("copy-%1").arg(c.answer));
        fs().setFaultHook([c](FileSystem::Step step, const QString&) {
            return step == FileSystem::Step::attributes ? c.answer : 0;
        });
        if (c.copied) {
            fs().copyItem(path("src"), target);
            EXPECT_EQ(contentsOf(target + "/sub/file"), "content");
            // Setting attributes directly follows the same rule as the copy: with this hook in
            // place it must not throw, and an exception here would fail the test.
            fs().setAttributes(target + "/sub/file", *fs().attributesOfItem(path("src/sub/file")));
        } else {
            EXPECT_EQ(errorOf([&] { fs().copyItem(path("src"), target); }).errnoValue(), c.answer);
            EXPECT_FALSE(fs().itemExists(target));
            // The direct call passes on the same errno that failed the copy.
            EXPECT_EQ(errorOf([&] {
                          fs().setAttributes(path("src/sub/file"),
                                             *fs().attributesOfItem(path("src/sub/file")));
                      }).errnoValue(),
                      c.answer);
        }
    }
}

TEST_F(FileSystemCopyTest, AFolderNeverMovesIntoItselfThroughALink)
{
    writeFile(path("a/sub/file"), "file");
    makeDir(path("x"));
    // Through this link x/link/sub/a really means a/sub/a, inside the folder being moved, though
    // the path's text does not start with that folder.
    ASSERT_TRUE(makeLink(path("a"), path("x/link")));
    // Creating or removing an entry in a/sub would renew its modification time. The old time set
    // here therefore also reveals a folder that was made and removed again, which a listing
    // afterwards would miss.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, encoded(path("a/sub")).constData(), old, 0), 0);

    // With 0 the hook stays out of the way and the real rename is tried.
    for (const int refused : {0, EINVAL}) {
        SCOPED_TRACE(refused);
        // EINVAL stands for a file system that refuses RENAME_NOREPLACE: the fallback must
        // still never make a folder inside the source.
        fs().setFaultHook([refused](FileSystem::Step step, const QString&) {
            return step == FileSystem::Step::move ? refused : 0;
        });
        const FileError error = errorOf([&] { fs().moveItem(path("a"), path("x/link/sub/a")); });
        EXPECT_TRUE(error.description().contains("into itself")) << qPrintable(error.description());
        EXPECT_EQ(lstatOf(path("a/sub")).st_mtime, 1000000000);
        EXPECT_EQ(namesIn(path("a/sub")), QStringList{"file"});
    }
    // The same answer from the system itself: refused, never taken for a missing flag.
    fs().setFaultHook({});
    // The kernel answers EINVAL both for a move into itself and for a flag it does not support, so
    // the number alone cannot tell the two apart.
    EXPECT_EQ(platform::posix::renameNoReplace(encoded(path("a")), encoded(path("x/link/sub/a"))),
              EINVAL);
    EXPECT_EQ(lstatOf(path("a/sub")).st_mtime, 1000000000);
    // A plain move beside it still takes the fallback.
    fs().setFaultHook([](FileSystem::Step step, const QString&) {
        return step == FileSystem::Step::move ? EINVAL : 0;
    });
    // The folder x lies outside a, so here the fallback has to carry the move through.
    fs().moveItem(path("a"), path("x/a"));
    EXPECT_EQ(contentsOf(path("x/a/sub/file")), "file");
}

TEST_F(FileSystemCopyTest, OnlyOurOwnOldTemporaryFilesAreSweptAway)
{
    // Only this item has both the full name pattern and the right type. The others miss by a
    // longer ending, a short middle part or no prefix, and the folder and the link match by name
    // but are not regular files.
    writeFile(path("dst/.tarnix-0123456789abcdef.part"), "ours");
    writeFile(path("dst/.tarnix-0123456789abcdef.part.keep"), "not ours");
    writeFile(path("dst/.tarnix-short.part"), "not ours");
    writeFile(path("dst/file.part"), "the user's");
    makeDir(path("dst/.tarnix-fedcba9876543210.part"));
    ASSERT_TRUE(makeLink(path("dst/file.part"), path("dst/.tarnix-00000000000000aa.part")));

    // Taken before any sweep, so both checks below compare with the same full list.
    const QStringList all = namesIn(path("dst"));
    // Made just now: younger than a day, so they may belong to a copy that runs.
    fs().removeStaleTemporaryFiles(path("dst"),
                                   QDateTime::currentDateTimeUtc().addDays(-1).toSecsSinceEpoch());
    EXPECT_EQ(namesIn(path("dst")), all);

    // A limit one minute ahead makes every item old enough, so only name and type decide what
    // goes.
    fs().removeStaleTemporaryFiles(path("dst"),
                                   QDateTime::currentDateTimeUtc().addSecs(60).toSecsSinceEpoch());
    QStringList left = all;
    left.removeAll(".tarnix-0123456789abcdef.part");
    EXPECT_EQ(namesIn(path("dst")), left);
    fs().removeStaleTemporaryFiles(path("missing"), 0); // never throws
}

} // namespace
