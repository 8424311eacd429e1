/*
 * Checks how the empty placeholder that a finished copy displaces is kept and becomes the file the
 * next copy is written into. One SparePartFile travels through successive copies: createWriter()
 * may take the kept file out of it, and commitOverPlaceholder() may put the displaced placeholder
 * in. keep() refuses a file that is no longer the untouched placeholder, and drop() removes the
 * kept file unless something else has taken its name.
 */
#include "Platform/Files/SparePartFile.h"

#include "Platform/FileTestHelpers.h"
#include "Platform/Files/AtomicFileWriter.h"
#include "Platform/Files/FileSystem.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileSystem;
using platform::SparePartFile;
using tarnix::test::contentsOf;
using tarnix::test::namesIn;

namespace {

class SparePartFileTest : public tarnix::test::TarnixTest {
protected:
    FileSystem& fs() { return FileSystem::shared(); }

    // Copies `bytes` to `target` over its placeholder, as a copy does, keeping the placeholder
    // in `spare`; answers the hidden path the copy was written under.
    QString copyOverPlaceholder(const QString& target, const QByteArray& bytes,
                                SparePartFile& spare, mode_t mode = 0644)
    {
        // The inode noted here is what the commit's callback compares, so it agrees only while the
        // target is still the file created on this line.
        const platform::FileAttributes placeholder = fs().createEmptyFile(target);
        auto writer = fs().createWriter(target, &spare);
        // Read before the commit, while the copy still has its hidden name; afterwards the kept
        // placeholder lies there.
        const QString written = writer->temporaryPath();
        writer->write(bytes);
        platform::FileAttributes attributes = placeholder;
        // A mode carries the file type along with the permission bits, so S_IFREG has to be added
        // to the bare permissions.
        attributes.mode = S_IFREG | mode;
        attributes.modificationTime = {1000000, 0};
        writer->commitOverPlaceholder(
            attributes,
            [&](const platform::FileAttributes& there) { return there.inode == placeholder.inode; },
            &spare);
        return written;
    }
};

TEST_F(SparePartFileTest, TheNextCopyIntoTheFolderIsWrittenIntoTheLastOnesPlaceholder)
{
    makeDir(path("dst"));
    makeDir(path("elsewhere"));
    SparePartFile spare;
    const QString first = copyOverPlaceholder(path("dst/a"), "the first, longer file", spare);
    // The placeholder stays under the hidden name the copy had, empty and the owner's alone.
    ASSERT_TRUE(spare.holdsFile());
    EXPECT_EQ(namesIn(path("dst")), (QStringList{first.mid(first.lastIndexOf('/') + 1), "a"}));
    EXPECT_EQ(QFileInfo(first).size(), 0);
    // Qt's flags are hex digits, not an octal mode: 0x0070 covers the group and 0x0007 the others.
    EXPECT_EQ(QFile(first).permissions() & 0x0077, 0);

    // The same hidden path shows that the placeholder of "a" was written into. That file was
    // private, so the 0640 and the time found on "b" below must have been set from the commit's
    // attributes.
    const QString second = copyOverPlaceholder(path("dst/b"), "2nd", spare, 0640);
    EXPECT_EQ(second, first);
    EXPECT_EQ(contentsOf(path("dst/a")), "the first, longer file");
    EXPECT_EQ(contentsOf(path("dst/b")), "2nd");
    struct stat facts {};
    ASSERT_EQ(::lstat(QFile::encodeName(path("dst/b")).constData(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0640u);
    EXPECT_EQ(facts.st_mtime, 1000000);

    // A copy into another folder makes a file of its own there; the kept one goes.
    const QString third = copyOverPlaceholder(path("elsewhere/c"), "third", spare);
    EXPECT_NE(third.left(third.lastIndexOf('/')), path("dst"));
    EXPECT_EQ(namesIn(path("dst")), (QStringList{"a", "b"}));
    // The spare now holds the placeholder of "c", still on disk in "elsewhere"; dropping it
    // deletes that file and leaves the finished copy alone.
    spare.drop();
    EXPECT_FALSE(spare.holdsFile());
    EXPECT_EQ(namesIn(path("elsewhere")), QStringList{"c"});
}

// Only a file nobody else could have opened or written is kept; the rest is left to the
// caller, untouched.
TEST_F(SparePartFileTest, APlaceholderOthersMayHoldIsNotKept)
{
    // Each change spoils one thing a fresh placeholder has: no access for others, no content, a
    // single name.
    const struct {
        const char* name;
        std::function<void(const QString&)> change;
    } cases[] = {
        {"readable by others",
         [](const QString& file) {
             QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
         }},
        {"written into", [this](const QString& file) { writeFile(file, "someone's"); }},
        {"with a second name",
         [this](const QString& file) {
             // A failed ASSERT here leaves only the lambda, not the test, and needs the lambda to
             // return void.
             ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                              QFile::encodeName(path("second-name")).constData()),
                       0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(QFile::encodeName(path("second-name")).constData());
        const QString file = path(QStringLiteral("part-%1").arg(c.name));
        const platform::FileAttributes placeholder = fs().createEmptyFile(file);
        c.change(file);
        SparePartFile spare;
        EXPECT_FALSE(spare.keep(file, placeholder));
        EXPECT_FALSE(spare.holdsFile());
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    // Another file under the name is not the placeholder, whatever it looks like.
    const QString file = path("replaced");
    const platform::FileAttributes placeholder = fs().createEmptyFile(file);
    fs().createEmptyFile(path("empty too"));
    // Both files are empty and made by the same call. The rename puts the second one's inode under
    // the name, and that is what no longer agrees with the noted attributes.
    ASSERT_EQ(::rename(QFile::encodeName(path("empty too")).constData(),
                       QFile::encodeName(file).constData()),
              0);
    SparePartFile spare;
    EXPECT_FALSE(spare.keep(file, placeholder));
}

TEST_F(SparePartFileTest, AnItemThatTookTheKeptNameStays)
{
    const QString file = path("kept");
    SparePartFile spare;
    ASSERT_TRUE(spare.keep(file, fs().createEmptyFile(file)));
    writeFile(path("saved"), "another program's");
    // The swap comes after keep() has succeeded, so drop() has to look again at what lies under
    // the name; deleting by name alone would destroy the other program's data.
    ASSERT_EQ(
        ::rename(QFile::encodeName(path("saved")).constData(), QFile::encodeName(file).constData()),
        0);
    spare.drop();
    EXPECT_EQ(contentsOf(file), "another program's");
}

} // namespace
