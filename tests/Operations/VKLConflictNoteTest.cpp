/*
 * Checks the sentence that tells how an existing target compares with the source in modification
 * date and size. The first case passes plain facts to conflictNote; the later ones create files
 * and folders on disk and pass their paths, so reading the facts is covered too. The file helper
 * fixes both size and time, so the expected words do not depend on when the test runs.
 */
#include "Operations/VKLConflictNote.h"

#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tarnix::test {
namespace {

class VKLConflictNoteTest : public TarnixTest {
protected:
    // Writes `size` bytes and sets the modification time to the given second and nanosecond.
    QString file(const QString& name, int size, time_t seconds, long nanoseconds = 0)
    {
        const QString at = path(name);
        writeFile(at, QByteArray(size, 'x'));
        // utimensat takes the access time first and the modification time second; both get the
        // same value here.
        const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        EXPECT_EQ(::utimensat(AT_FDCWD, platform::encodeFileName(at).constData(), times, 0), 0);
        return at;
    }
};

TEST_F(VKLConflictNoteTest, TheWordsDescribeTheTargetAgainstTheSource)
{
    // The facts are size, then time: {10, 200} against {10, 100} has equal sizes and a target 100
    // seconds older, hence "Older, Same Size".
    const struct {
        VKLConflictFileFacts source;
        VKLConflictFileFacts target;
        const char* note;
    } cases[] = {
        {{10, 100}, {10, 100}, "The target already exists: Same Modified Date, Same Size."},
        {{10, 200}, {10, 100}, "The target already exists: Older, Same Size."},
        {{10, 100}, {10, 200}, "The target already exists: Newer, Same Size."},
        {{10, 100}, {20, 100}, "The target already exists: Same Modified Date, Bigger."},
        {{20, 100}, {10, 100}, "The target already exists: Same Modified Date, Smaller."},
        {{20, 100}, {0, 0}, "The target already exists: Older, Smaller."},
        {{0, 0}, {0, 0}, "The target already exists: Same Modified Date, Same Size."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conflictNote(c.source, c.target), QString::fromUtf8(c.note));
}

TEST_F(VKLConflictNoteTest, FilesAreComparedByWholeSecondsAndSizeAsLstatGivesThem)
{
    const QString note = QStringLiteral("The target already exists: %1.");
    const QString source = file("src/a", 5, 1'700'000'000, 100);
    // The same second with other nanoseconds.
    EXPECT_EQ(conflictNote(source, file("dst/same", 5, 1'700'000'000, 999'999'999)),
              note.arg("Same Modified Date, Same Size"));
    EXPECT_EQ(conflictNote(source, file("dst/newer", 9, 1'700'000'001)), note.arg("Newer, Bigger"));
    // A target gone meanwhile counts as size 0 and time 0.
    EXPECT_EQ(conflictNote(source, path("dst/gone")), note.arg("Older, Smaller"));
    // Size 0 equals the 0 of a missing target, while second 5 is still later than its 0.
    EXPECT_EQ(conflictNote(file("src/empty", 0, 5), path("dst/gone")),
              note.arg("Older, Same Size"));
    EXPECT_EQ(conflictNote(path("src/gone"), path("dst/gone")),
              note.arg("Same Modified Date, Same Size"));
}

TEST_F(VKLConflictNoteTest, FoldersAreComparedByTheirOwnEntrySize)
{
    // The source folder holds a megabyte, the target only empty files: by content the target
    // would be smaller, by its own entry it is not.
    writeFile(path("src/folder/big"), QByteArray(1 << 20, 'x'));
    // Three entries against one: the target's own entry is as large or larger, depending on how
    // the file system sizes folders.
    for (const QString name : {"a", "b", "c"})
        writeFile(path("dst/folder/" + name));
    const auto source = VKLConflictFileFacts::of(path("src/folder"));
    const auto target = VKLConflictFileFacts::of(path("dst/folder"));
    // Shows that the megabyte inside is not part of the folder's size.
    ASSERT_LT(source.size, 1 << 20);
    const QString note = conflictNote(path("src/folder"), path("dst/folder"));
    EXPECT_FALSE(note.contains("Smaller")) << note.toStdString();
    EXPECT_TRUE(note.contains(target.size == source.size ? "Same Size" : "Bigger"))
        << note.toStdString();
}

} // namespace
} // namespace tarnix::test
