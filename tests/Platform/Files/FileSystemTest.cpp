/*
 * Runs the operations of the shared FileSystem that move, copy, remove, create, list and exchange
 * items on real files. A test typically builds a small tree, runs an operation, and checks both
 * the reported error and what is left on disk. Where a failure is hard to bring about, a fault
 * hook set on the shared instance makes a chosen step fail with a given errno. Tests that go on to
 * work normally after such a failure clear the hook first by setting an empty one.
 */
#include "Platform/Files/FileSystem.h"

#include "Platform/FileTestHelpers.h"
#include "Platform/Files/AtomicFileWriter.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using platform::FileError;
using platform::FileErrorCode;
using platform::FileSystem;
using platform::ItemType;
using namespace tarnix::test;

namespace {

// The fallback taken where a file system refuses RENAME_NOREPLACE.
void refuseNoReplace(FileSystem& fs)
{
    // Returning 0 lets a step go on, so only the move step fails. EINVAL is what renameat2 gives
    // for a flag the file system does not support.
    fs.setFaultHook([](FileSystem::Step step, const QString&) {
        return step == FileSystem::Step::move ? EINVAL : 0;
    });
}

class FileSystemTest : public tarnix::test::TarnixTest {
protected:
    FileSystem& fs() { return FileSystem::shared(); }
};

TEST_F(FileSystemTest, AMoveNeverReplacesAnExistingItem)
{
    // Both ways of moving must pass the same cases. Each round works in a folder of its own, so
    // the items moved in the first do not stand in the way of the second.
    for (const bool fallback : {false, true}) {
        SCOPED_TRACE(fallback ? "link/mkdir fallback" : "renameat2");
        const QString base = path(fallback ? "fallback" : "native");
        writeFile(base + "/file", "file");
        writeFile(base + "/other", "other");
        makeDir(base + "/empty");
        writeFile(base + "/folder/inside", "inside");
        ASSERT_TRUE(makeLink(base + "/nowhere", base + "/dangling"));
        if (fallback)
            refuseNoReplace(fs());

        // A plain rename would silently replace the target in four of these pairs: file onto file,
        // folder onto empty folder, file onto link and link onto file. The other two it would
        // refuse with a different errno, yet here all six must give alreadyExists.
        const struct {
            const char* source;
            const char* target;
        } cases[] = {{"file", "other"},  {"file", "empty"},    {"folder", "empty"},
                     {"folder", "file"}, {"file", "dangling"}, {"dangling", "file"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.source) + " onto " + c.target);
            const QString source = base + "/" + c.source;
            const QString target = base + "/" + c.target;
            const FileError error = errorOf([&] { fs().moveItem(source, target); });
            EXPECT_EQ(error.code(), FileErrorCode::alreadyExists);
            EXPECT_TRUE(error.description().contains(source)) << qPrintable(error.description());
        }
        // After six refused moves each item must still be where it was, with the content it had.
        EXPECT_EQ(contentsOf(base + "/file"), "file");
        EXPECT_EQ(contentsOf(base + "/other"), "other");
        EXPECT_EQ(contentsOf(base + "/folder/inside"), "inside");
        EXPECT_TRUE(namesIn(base + "/empty").isEmpty());
        EXPECT_EQ(linkTargetOf(base + "/dangling"), base + "/nowhere");

        // The same three kinds of item, moved to free names, must go through in both rounds.
        fs().moveItem(base + "/file", base + "/moved-file");
        fs().moveItem(base + "/folder", base + "/moved-folder");
        fs().moveItem(base + "/dangling", base + "/moved-link");
        EXPECT_EQ(contentsOf(base + "/moved-file"), "file");
        EXPECT_EQ(contentsOf(base + "/moved-folder/inside"), "inside");
        EXPECT_EQ(linkTargetOf(base + "/moved-link"), base + "/nowhere");
        // The full list also catches leftovers, such as an old name still standing beside the new
        // one after the fallback.
        EXPECT_EQ(namesIn(base),
                  (QStringList{"empty", "moved-file", "moved-folder", "moved-link", "other"}));
        fs().setFaultHook({});
    }
}

TEST_F(FileSystemTest, AMoveAcrossDevicesIsReportedAndMovesNothing)
{
    writeFile(path("a/file"), "data");
    makeDir(path("b"));
    // The injected EXDEV imitates a second device, so the test needs no other mount.
    fs().setFaultHook([](FileSystem::Step step, const QString&) {
        return step == FileSystem::Step::move ? EXDEV : 0;
    });
    const FileError error = errorOf([&] { fs().moveItem(path("a/file"), path("b/file")); });
    EXPECT_EQ(error.code(), FileErrorCode::crossDevice);
    EXPECT_EQ(error.errnoValue(), EXDEV);
    EXPECT_EQ(error.path(), path("a/file"));
    // The source is intact and the target name still free, so moveItem did not turn to copying on
    // its own.
    EXPECT_EQ(contentsOf(path("a/file")), "data");
    EXPECT_FALSE(fs().itemExists(path("b/file")));
}

TEST_F(FileSystemTest, AFolderCannotGoIntoItself)
{
    writeFile(path("a/file"));
    // Only the presence of an error message is checked here, not its code.
    EXPECT_NE(errorOf([&] { fs().moveItem(path("a"), path("a/sub/a")); }).description(), "");
    EXPECT_NE(errorOf([&] { fs().copyItem(path("a"), path("a/copy")); }).description(), "");
    // Neither a new folder nor a partial copy may remain, so the list must hold the original file
    // alone.
    EXPECT_EQ(namesIn(path("a")), QStringList{"file"});
}

TEST_F(FileSystemTest, ACopyKeepsLinksAsLinksAndTheSourcesAttributes)
{
    // This file can be reached from src only through the to-folder link. A copy that followed the
    // link would hold an entry named secret, which the loop over the copied tree looks for.
    writeFile(path("outside/secret"), "secret");
    writeFile(path("src/file"), "content");
    writeFile(path("src/sub/inner"), "inner");
    // Link targets are given both as relative and as absolute paths, because the copy must repeat
    // the stored text as it stands: dst/to-file still says "file", not a full path.
    ASSERT_TRUE(makeLink("file", path("src/to-file")));
    ASSERT_TRUE(makeLink(path("outside"), path("src/to-folder")));
    ASSERT_TRUE(makeLink("gone", path("src/dangling")));
    ASSERT_EQ(::chmod(platform::encodeFileName(path("src/file")).constData(), 0640), 0);
    ASSERT_EQ(::chmod(platform::encodeFileName(path("src/sub")).constData(), 0750), 0);
    // The fraction of a second is there so that a copy keeping whole seconds only would fail the
    // tv_nsec check.
    const timespec old{1'000'000'000, 123'000'000};
    // The times are set after the contents are in place, since adding an entry to src/sub would
    // move its modification time on.
    fs().setModificationTime(path("src/file"), old);
    fs().setModificationTime(path("src/sub"), old);

    fs().copyItem(path("src"), path("dst"));

    EXPECT_EQ(contentsOf(path("dst/file")), "content");
    EXPECT_EQ(contentsOf(path("dst/sub/inner")), "inner");
    EXPECT_EQ(linkTargetOf(path("dst/to-file")), "file");
    EXPECT_EQ(linkTargetOf(path("dst/to-folder")), path("outside"));
    EXPECT_EQ(linkTargetOf(path("dst/dangling")), "gone");
    const auto file = fs().attributesOfItem(path("dst/file"));
    const auto sub = fs().attributesOfItem(path("dst/sub"));
    ASSERT_TRUE(file && sub);
    EXPECT_EQ(file->permissions(), 0640u);
    EXPECT_EQ(sub->permissions(), 0750u);
    EXPECT_EQ(file->modificationTime.tv_sec, old.tv_sec);
    EXPECT_EQ(file->modificationTime.tv_nsec, old.tv_nsec);
    EXPECT_EQ(sub->modificationTime.tv_sec, old.tv_sec); // set after its content was written
    for (const auto& entry : fs().listTree(path("dst")))
        EXPECT_FALSE(entry.path.contains("secret")) << qPrintable(entry.path);

    // A lone link is copied as a link, and nothing is copied over an existing item.
    fs().copyItem(path("src/to-folder"), path("link-copy"));
    EXPECT_EQ(linkTargetOf(path("link-copy")), path("outside"));
    writeFile(path("taken"), "mine");
    // Both a file and a folder are tried as the source, and the item already there must survive
    // both.
    EXPECT_EQ(errorOf([&] { fs().copyItem(path("src/file"), path("taken")); }).code(),
              FileErrorCode::alreadyExists);
    EXPECT_EQ(errorOf([&] { fs().copyItem(path("src"), path("taken")); }).code(),
              FileErrorCode::alreadyExists);
    EXPECT_EQ(contentsOf(path("taken")), "mine");
}

TEST_F(FileSystemTest, RemovalNeverFollowsLinks)
{
    // Three links lead to this folder or the file in it: two inside the removed tree and one
    // removed by itself. Following any of them could destroy the file.
    writeFile(path("outside/keep"), "keep");
    writeFile(path("folder/own"), "own");
    ASSERT_TRUE(makeLink(path("outside"), path("folder/to-folder")));
    ASSERT_TRUE(makeLink(path("outside/keep"), path("folder/to-file")));
    ASSERT_TRUE(makeLink(path("outside"), path("lone-link")));

    fs().removeItem(path("folder"));
    fs().removeItem(path("lone-link"));

    EXPECT_FALSE(fs().itemExists(path("folder")));
    EXPECT_FALSE(fs().itemExists(path("lone-link")));
    EXPECT_EQ(contentsOf(path("outside/keep")), "keep");

    // Removing a missing item is an error, not a silent success, and it carries the errno and the
    // path.
    const FileError missing = errorOf([&] { fs().removeItem(path("folder")); });
    EXPECT_EQ(missing.code(), FileErrorCode::noSuchItem);
    EXPECT_EQ(missing.errnoValue(), ENOENT);
    EXPECT_TRUE(missing.description().contains(path("folder")));
}

TEST_F(FileSystemTest, AFailedReadOrWriteLeavesNothingUnderTheFinalName)
{
    // The size, 3145733 bytes, is meant to take more than one chunk, as the hook below fails the
    // second. Being odd, it is also no multiple of an even chunk size, so the last chunk is a
    // short one.
    const QByteArray big(3 * 1024 * 1024 + 5, 'x');
    writeFile(path("src/big"), big);
    writeFile(path("src/small"), "small");
    makeDir(path("dst"));
    const struct {
        FileSystem::Step step;
        int error;
        FileErrorCode code;
    } faults[] = {{FileSystem::Step::write, ENOSPC, FileErrorCode::noSpace},
                  {FileSystem::Step::read, EIO, FileErrorCode::ioError}};
    for (const auto& fault : faults) {
        int calls = 0;
        // The second chunk fails, once the first is already written.
        fs().setFaultHook([&](FileSystem::Step step, const QString&) {
            // The counter moves only when the step matches, because && stops before it otherwise.
            // With the write fault, reads leave it alone, the first write makes it 1 and passes,
            // and the second makes it 2 and gets ENOSPC.
            return step == fault.step && ++calls == 2 ? fault.error : 0;
        });
        const FileError error = errorOf([&] { fs().copyItem(path("src/big"), path("dst/big")); });
        EXPECT_EQ(error.code(), fault.code);
        EXPECT_EQ(error.errnoValue(), fault.error);
        // An empty folder means that no partly written file is left under a temporary name either.
        EXPECT_TRUE(namesIn(path("dst")).isEmpty()) << qPrintable(namesIn(path("dst")).join(","));

        // The hook is still set and shares this counter. Left at 2 or more it would never equal 2
        // again, and the copy of the tree would succeed.
        calls = 0;
        EXPECT_EQ(errorOf([&] { fs().copyItem(path("src"), path("dst/tree")); }).code(),
                  fault.code);
        // The folder for the tree must be gone as well, not only the file that failed.
        EXPECT_TRUE(namesIn(path("dst")).isEmpty()) << qPrintable(namesIn(path("dst")).join(","));
    }
    fs().setFaultHook({});
    // The same copy now succeeds, so the failed attempts left nothing that blocks the name.
    fs().copyItem(path("src/big"), path("dst/big"));
    EXPECT_EQ(contentsOf(path("dst/big")), big);
}

TEST_F(FileSystemTest, ANewFileAppearsOnlyWhenCompleteAndNeverReplaces)
{
    makeDir(path("dir"));
    {
        // The inner block ends the writer's life before the folder is checked, so the check sees
        // what a writer leaves when it is destroyed without a commit.
        const auto writer = fs().createWriter(path("dir/new"));
        writer->write("half");
        EXPECT_FALSE(fs().itemExists(path("dir/new")));
    } // dropped without commit
    EXPECT_TRUE(namesIn(path("dir")).isEmpty());

    platform::FileAttributes attributes;
    attributes.mode = 0600;
    // The owner and group are those of the running process, so applying them needs no privileges.
    attributes.owner = ::getuid();
    attributes.group = ::getgid();
    attributes.modificationTime = {1'500'000'000, 0};
    attributes.accessTime = attributes.modificationTime;
    fs().createFile(path("dir/new"), "abc", attributes);
    EXPECT_EQ(contentsOf(path("dir/new")), "abc");
    EXPECT_EQ(fs().attributesOfItem(path("dir/new"))->permissions(), 0600u);
    EXPECT_EQ(fs().attributesOfItem(path("dir/new"))->modificationTime.tv_sec, 1'500'000'000);

    EXPECT_EQ(errorOf([&] { fs().createFile(path("dir/new"), "other"); }).code(),
              FileErrorCode::alreadyExists);
    EXPECT_EQ(contentsOf(path("dir/new")), "abc");
    // The link's target does not exist. Creating the file through the link would make
    // dir/through-link, which is checked for below.
    ASSERT_TRUE(makeLink(path("dir/through-link"), path("dir/link")));
    EXPECT_EQ(errorOf([&] { fs().createFile(path("dir/link"), "x"); }).code(),
              FileErrorCode::alreadyExists);
    EXPECT_FALSE(fs().itemExists(path("dir/through-link")));
    EXPECT_EQ(namesIn(path("dir")), (QStringList{"link", "new"}));

    // A writer may replace its own placeholder when asked to.
    const auto writer = fs().createWriter(path("dir/new"));
    writer->write("replaced");
    writer->commit(std::nullopt, platform::AtomicFileWriter::Existing::replace);
    EXPECT_EQ(contentsOf(path("dir/new")), "replaced");
}

// A copy's placeholder: empty under its final name at once, described as it was made, only its
// owner's to open whatever the umask, and never made over anything that stands there (a
// dangling link is not followed either).
TEST_F(FileSystemTest, AnEmptyFileTakesOnlyAFreeName)
{
    makeDir(path("dir"));
    writeFile(path("dir/taken"), "the user's");
    ASSERT_TRUE(makeLink(path("dir/through-link"), path("dir/link")));
    // A file made with the common mode 0666 would come out as 0640 under this mask, whereas 0600
    // passes through it unchanged. The mask belongs to the whole process, so it is put back
    // straight after the call.
    const mode_t mask = ::umask(027);
    const platform::FileAttributes made = fs().createEmptyFile(path("dir/new"));
    ::umask(mask);
    const auto there = fs().attributesOfItem(path("dir/new"));
    ASSERT_TRUE(there);
    EXPECT_EQ(there->type, platform::ItemType::regular);
    EXPECT_EQ(there->size, 0u);
    EXPECT_EQ(there->permissions(), 0600u);
    // The change time is compared too, so the returned attributes must be taken after the last
    // change to the file. A chmod made after they were read would show up here.
    EXPECT_EQ(std::tuple(made.device, made.inode, made.changeTime.tv_sec, made.changeTime.tv_nsec,
                         made.mode),
              std::tuple(there->device, there->inode, there->changeTime.tv_sec,
                         there->changeTime.tv_nsec, there->mode));

    // The last name is the empty file made above: a second call may not take it over either.
    for (const char* name : {"dir/taken", "dir/link", "dir/new"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { fs().createEmptyFile(path(name)); }).code(),
                  FileErrorCode::alreadyExists);
    }
    EXPECT_EQ(contentsOf(path("dir/taken")), "the user's");
    EXPECT_FALSE(fs().itemExists(path("dir/through-link")));
    // Even an empty file passes the write step, so this fault reaches createEmptyFile. The final
    // list shows that dir/full did not stay behind.
    fs().setFaultHook([](FileSystem::Step step, const QString&) {
        return step == FileSystem::Step::write ? ENOSPC : 0;
    });
    EXPECT_EQ(errorOf([&] { fs().createEmptyFile(path("dir/full")); }).code(),
              FileErrorCode::noSpace);
    fs().setFaultHook({});
    EXPECT_EQ(namesIn(path("dir")), (QStringList{"link", "new", "taken"}));
}

TEST_F(FileSystemTest, FoldersAreCreatedWithTheirParentsAndAttributes)
{
    platform::FileAttributes attributes;
    attributes.mode = 0750;
    attributes.owner = ::getuid();
    attributes.group = ::getgid();
    attributes.modificationTime = attributes.accessTime = {1'200'000'000, 0};
    fs().createDirectory(path("a/b/c"), true, attributes);
    // The attributes must reach each folder made on the way, not just the last one.
    for (const char* folder : {"a", "a/b", "a/b/c"}) {
        const auto facts = fs().attributesOfItem(path(folder));
        ASSERT_TRUE(facts) << folder;
        EXPECT_EQ(facts->type, ItemType::directory);
        EXPECT_EQ(facts->permissions(), 0750u);
    }
    fs().createDirectory(path("a/b/c"), true); // an existing folder is fine here
    EXPECT_EQ(errorOf([&] { fs().createDirectory(path("a/b/c"), false); }).code(),
              FileErrorCode::alreadyExists);
    writeFile(path("file"));
    // The flag accepts an existing folder only; a file under that name is still refused.
    EXPECT_EQ(errorOf([&] { fs().createDirectory(path("file"), true); }).code(),
              FileErrorCode::alreadyExists);
    // Without the flag the missing parent x is not made, so the call fails.
    EXPECT_EQ(errorOf([&] { fs().createDirectory(path("x/y"), false); }).code(),
              FileErrorCode::noSuchItem);
}

TEST_F(FileSystemTest, TheTreeListsFoldersBeforeTheirContentsWithoutFollowingLinks)
{
    writeFile(path("t/b/file"), "12345");
    writeFile(path("t/a"), "1");
    writeFile(path("outside/x"));
    ASSERT_TRUE(makeLink(path("outside"), path("t/link")));
    std::vector<std::pair<QString, ItemType>> seen;
    quint64 fileSize = 0;
    for (const auto& entry : fs().listTree(path("t"))) {
        // Cutting off the root's length leaves paths such as "/b/file", which do not depend on
        // where the test folder lies.
        seen.emplace_back(entry.path.mid(path("t").size()), entry.type);
        if (entry.path.endsWith("/file"))
            fileSize = entry.size;
    }
    // Vectors compare in order, so this fixes the sequence as well: names sorted, /b straight
    // before its content, and nothing listed below /link although it leads to a folder with a file
    // in it.
    const std::vector<std::pair<QString, ItemType>> expected = {{"/a", ItemType::regular},
                                                                {"/b", ItemType::directory},
                                                                {"/b/file", ItemType::regular},
                                                                {"/link", ItemType::symlink}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(fileSize, 5u);
}

TEST_F(FileSystemTest, ExchangeSwapsTwoItems)
{
    // One item is a file and the other a folder with content, so the swap must work between
    // different kinds and take the folder's content along.
    writeFile(path("one"), "1");
    writeFile(path("two/inside"), "2");
    fs().exchangeItems(path("one"), path("two"));
    EXPECT_EQ(contentsOf(path("two")), "1");
    EXPECT_EQ(contentsOf(path("one/inside")), "2");
}

} // namespace
