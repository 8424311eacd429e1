/*
 * Moves real files in and out of the Trash and compares what its "files" and "info" folders hold
 * afterwards. trashItem() chooses a trash by the item's volume, moves the item into "files" under
 * a free name and leaves a .trashinfo record of that name in "info". putBack() and removeItem()
 * take item and record away together, and trashItemTo() repeats a move to a place already known.
 * Volumes can be told apart by a function given to the constructor, so a second volume needs no
 * mount.
 */
#include "Platform/Files/Trash.h"

#include "Platform/FileTestHelpers.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileError;
using platform::FileErrorCode;
using platform::FileSystem;
using platform::Trash;
using namespace tarnix::test;

namespace {

// The user's number is part of the path in both kinds of volume trash: ".Trash-" plus the number,
// or a folder of that name inside ".Trash".
QString uid()
{
    return QString::number(::getuid());
}

class TrashTest : public tarnix::test::TarnixTest {
protected:
    FileSystem& fs() { return FileSystem::shared(); }

    QString homeTrash() const { return home() + "/.local/share/Trash"; }

    // The lines of a .trashinfo, checking the parts every one must have.
    void expectInfo(const QString& infoPath, const QString& storedPath)
    {
        const QStringList lines = QString::fromUtf8(contentsOf(infoPath)).split('\n');
        // Guards the indexing below. A failed ASSERT returns from this helper only; the calling
        // test goes on.
        ASSERT_GE(lines.size(), 3) << qPrintable(infoPath);
        EXPECT_EQ(lines[0], "[Trash Info]");
        // The path is encoded from its raw bytes, with "/" left as it is: "a b%ü.txt" becomes
        // "a%20b%25%C3%BC.txt".
        EXPECT_EQ(lines[1],
                  "Path=" + QString::fromLatin1(
                                platform::encodeFileName(storedPath).toPercentEncoding("/")));
        // Only the shape can be checked, as the time differs from run to run. The anchors refuse
        // anything after the seconds, such as a fraction or a zone.
        EXPECT_TRUE(QRegularExpression("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                        .match(lines[2])
                        .hasMatch())
            << qPrintable(lines[2]);
    }

    // Each of these paths lies inside a Trash: trashing it is refused and the Trash keeps
    // exactly what it held.
    void expectRefusedAsAlreadyTrashed(Trash& trash, const QStringList& insides)
    {
        // Both listings are taken before the first attempt, so an item or record left behind by a
        // refusal shows up at the end. Only the home trash is compared; a test that uses another
        // one has to check it itself.
        const QStringList files = namesIn(homeTrash() + "/files");
        const QStringList infos = namesIn(homeTrash() + "/info");
        for (const QString& inside : insides) {
            SCOPED_TRACE(qPrintable(inside));
            const FileError error = errorOf([&] { trash.trashItem(inside); });
            EXPECT_TRUE(error.description().contains("already in the Trash"))
                << qPrintable(error.description());
        }
        EXPECT_EQ(namesIn(homeTrash() + "/files"), files);
        EXPECT_EQ(namesIn(homeTrash() + "/info"), infos);
    }
};

TEST_F(TrashTest, ItemsOfTheHomeVolumeGoToTheHomeTrashAndComeBack)
{
    Trash trash(fs());
    // The space, the percent sign and the ü must all be encoded in the record, yet stay as they
    // are in the name under "files".
    const QString original = path("docs/a b%ü.txt");
    writeFile(original, "first");
    writeFile(path("other/a b%ü.txt"), "second");

    const QString first = trash.trashItem(original);
    const QString second = trash.trashItem(path("other/a b%ü.txt"));

    EXPECT_EQ(trash.homeTrashFolder(), homeTrash());
    EXPECT_EQ(first, homeTrash() + "/files/a b%ü.txt");
    // A taken name gets its number before the extension, and the record follows the item's new
    // name.
    EXPECT_EQ(second, homeTrash() + "/files/a b%ü 2.txt");
    EXPECT_EQ(contentsOf(first), "first");
    EXPECT_EQ(contentsOf(second), "second");
    EXPECT_FALSE(fs().itemExists(original));
    expectInfo(homeTrash() + "/info/a b%ü.txt.trashinfo", original);
    expectInfo(homeTrash() + "/info/a b%ü 2.txt.trashinfo", path("other/a b%ü.txt"));
    EXPECT_EQ(trash.infoPathFor(first), homeTrash() + "/info/a b%ü.txt.trashinfo");
    EXPECT_FALSE(trash.infoPathFor(original));

    // Undo puts it back and forgets the record; redo puts it in the same place again.
    trash.putBack(first, original);
    EXPECT_EQ(contentsOf(original), "first");
    EXPECT_EQ(namesIn(homeTrash() + "/info"), QStringList{"a b%ü 2.txt.trashinfo"});
    // A record without an item lies in the way. The redo must overwrite it and not move on to
    // another name, since "first" is where the item is expected again.
    writeFile(homeTrash() + "/info/a b%ü.txt.trashinfo", "stale: describes nothing");
    trash.trashItemTo(original, first);
    EXPECT_EQ(contentsOf(first), "first");
    expectInfo(homeTrash() + "/info/a b%ü.txt.trashinfo", original);

    // Only this item and its record go; the one numbered 2 keeps both.
    trash.removeItem(first);
    EXPECT_EQ(namesIn(homeTrash() + "/files"), QStringList{"a b%ü 2.txt"});
    EXPECT_EQ(namesIn(homeTrash() + "/info"), QStringList{"a b%ü 2.txt.trashinfo"});
}

TEST_F(TrashTest, AMoveThatFailsLeavesTheItemAndNoRecord)
{
    Trash trash(fs());
    writeFile(path("item"), "data");
    // The hook answers an errno for a step, or 0 to let it proceed. Only the move fails, so a
    // record written before it has to be taken back, and EIO must reach the caller as ioError.
    fs().setFaultHook([](FileSystem::Step step, const QString&) {
        return step == FileSystem::Step::move ? EIO : 0;
    });
    try {
        trash.trashItem(path("item"));
        ADD_FAILURE() << "trashed although the move failed";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), FileErrorCode::ioError);
    }
    EXPECT_EQ(contentsOf(path("item")), "data");
    EXPECT_TRUE(namesIn(homeTrash() + "/info").isEmpty());
    EXPECT_TRUE(namesIn(homeTrash() + "/files").isEmpty());

    // The FileSystem is shared, so the hook would stay in force for later calls. Without it the
    // missing item is reported as noSuchItem.
    fs().setFaultHook({});
    try {
        trash.trashItem(path("missing"));
        ADD_FAILURE() << "trashed a missing item";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), FileErrorCode::noSuchItem);
    }
}

TEST_F(TrashTest, ItemsOfOtherVolumesUseTheTrashAtTheTopOfTheirVolume)
{
    const QString volume = path("volume");
    // Everything at or below the volume folder belongs to it, and all other paths, the home trash
    // among them, to "/". The added slash keeps a sibling such as "volume2" out. The function
    // refers to the local string, which therefore has to outlive the Trash.
    Trash trash(fs(), [&](const QString& p) {
        return p.startsWith(volume + "/") || p == volume ? volume : QStringLiteral("/");
    });
    const QString perUser = volume + "/.Trash-" + uid();
    const QString shared = volume + "/.Trash";

    // No shared trash: the per-user one, with the path stored relative to the volume.
    writeFile(volume + "/dir/one", "1");
    EXPECT_EQ(trash.trashItem(volume + "/dir/one"), perUser + "/files/one");
    // A relative path keeps the record valid when the volume is mounted at another place.
    expectInfo(perUser + "/info/one.trashinfo", "dir/one");
    EXPECT_EQ(fs().attributesOfItem(perUser)->permissions(), 0700u);

    // A shared trash without the sticky bit, or one that is a link, is not used.
    makeDir(path("elsewhere"));
    ASSERT_TRUE(makeLink(path("elsewhere"), shared));
    // chmod follows the link's target, which is now sticky like a proper shared trash; being a
    // link is the only thing left to rule it out.
    ASSERT_EQ(::chmod(platform::encodeFileName(path("elsewhere")).constData(), 01777), 0);
    writeFile(volume + "/two", "2");
    EXPECT_EQ(trash.trashItem(volume + "/two"), perUser + "/files/two");
    // Takes away the link itself. The folder made in its place is real but not sticky, which is
    // the other reason for refusal.
    fs().removeItem(shared);
    makeDir(shared);
    writeFile(volume + "/three", "3");
    EXPECT_EQ(trash.trashItem(volume + "/three"), perUser + "/files/three");
    EXPECT_TRUE(namesIn(path("elsewhere")).isEmpty());

    // A sticky shared trash holds a folder per user.
    ASSERT_EQ(::chmod(platform::encodeFileName(shared).constData(), 01777), 0);
    writeFile(volume + "/four", "4");
    const QString four = trash.trashItem(volume + "/four");
    // The per-user trash exists by now and the same Trash object has used it three times, yet the
    // shared one is taken: the choice is made anew for each item.
    EXPECT_EQ(four, shared + "/" + uid() + "/files/four");
    expectInfo(shared + "/" + uid() + "/info/four.trashinfo", "four");

    trash.putBack(four, volume + "/four");
    EXPECT_EQ(contentsOf(volume + "/four"), "4");
    EXPECT_TRUE(namesIn(shared + "/" + uid() + "/info").isEmpty());
    // Nothing went to the home volume on the way.
    EXPECT_TRUE(namesIn(homeTrash()).isEmpty());
}

TEST_F(TrashTest, LinksAreTrashedAsLinks)
{
    Trash trash(fs());
    writeFile(path("target/keep"), "keep");
    // The link leads to a folder with content, so a move that followed it would take "keep" along.
    ASSERT_TRUE(makeLink(path("target"), path("link")));
    const QString trashed = trash.trashItem(path("link"));
    EXPECT_EQ(fs().attributesOfItem(trashed)->type, platform::ItemType::symlink);
    EXPECT_EQ(contentsOf(path("target/keep")), "keep");
    EXPECT_FALSE(fs().itemExists(path("link")));
}

TEST_F(TrashTest, NamesThatAreNotUtf8KeepTheirBytesInTheRecord)
{
    Trash trash(fs());
    // Neither E9 nor 80 is valid UTF-8 here, so decodeFileName() must keep such bytes in a form
    // that encodeFileName() can turn back. The file is made and its record read by POSIX calls on
    // those bytes, which leaves QFile's own encoding of names out of the test.
    const QString name = platform::decodeFileName(QByteArray("caf\xE9 \x80.txt"));
    const int fd =
        ::open(platform::encodeFileName(path(name)).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "bytes", 5), 5);
    ::close(fd);
    const QString trashed = trash.trashItem(path(name));
    EXPECT_EQ(trashed, homeTrash() + "/files/" + name);
    QByteArray info(4096, '\0');
    const int infoFd =
        ::open(platform::encodeFileName(homeTrash() + "/info/" + name + ".trashinfo").constData(),
               O_RDONLY);
    ASSERT_GE(infoFd, 0);
    // A failed read gives -1; raised to 0 it leaves an empty text, and the check below fails with
    // a clear message.
    info.truncate(qsizetype(std::max<ssize_t>(0, ::read(infoFd, info.data(), info.size()))));
    ::close(infoFd);
    // Each byte is encoded by itself: E9, the space and 80. %EF%BF%BD would be the replacement
    // character U+FFFD, the trace of a decoding that lost the bytes.
    EXPECT_TRUE(info.contains("/caf%E9%20%80.txt\n")) << info.constData();
    EXPECT_FALSE(info.contains("%EF%BF%BD")) << info.constData();
    trash.putBack(trashed, path(name));
    EXPECT_TRUE(fs().itemExists(path(name)));
}

TEST_F(TrashTest, AnItemAlreadyInTheTrashIsRefused)
{
    Trash trash(fs());
    writeFile(path("x/inner"), "x");
    const QString trashed = trash.trashItem(path("x"));
    // Covers the trashed item, something within it, a record and the Trash folder itself.
    expectRefusedAsAlreadyTrashed(
        trash, {trashed, trashed + "/inner", homeTrash() + "/info/x.trashinfo", homeTrash()});
    EXPECT_EQ(contentsOf(trashed + "/inner"), "x");
}

TEST_F(TrashTest, AnItemReachedThroughALinkIntoATrashIsRefused)
{
    Trash trash(fs());
    writeFile(path("x/inner"), "x");
    const QString trashed = trash.trashItem(path("x"));
    const QString volumeTrash = path("volume/.Trash-") + QString::number(::getuid());
    // This trash is written by hand, so refusing its item cannot rest on anything the Trash object
    // did earlier.
    writeFile(volumeTrash + "/files/y", "y");
    ASSERT_TRUE(QFile::link(homeTrash() + "/files", path("to-files")));
    ASSERT_TRUE(QFile::link(trashed, path("to-x")));
    ASSERT_TRUE(QFile::link(volumeTrash + "/files", path("to-volume")));
    // In each path the link is a folder on the way, so the path as written does not show that it
    // ends in a Trash; the folders have to be resolved first. The last part must not be, or the
    // link "to-x" itself could not be trashed below.
    expectRefusedAsAlreadyTrashed(trash, {path("to-files/x"), path("to-files/x/inner"),
                                          path("to-x/inner"), path("to-volume/y")});
    EXPECT_EQ(contentsOf(trashed + "/inner"), "x");
    EXPECT_EQ(contentsOf(volumeTrash + "/files/y"), "y");

    // A link is an item of its own: trashing it leaves what it leads to alone.
    const QString link = trash.trashItem(path("to-x"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(trashed + "/inner"), "x");
}

TEST_F(TrashTest, NamesTooLongForTheirRecordAreShortenedInTheTrash)
{
    Trash trash(fs());
    const QString e = QString::fromUtf8("é");
    // A file name may have 255 bytes and ".trashinfo" takes 10, which leaves 245 for the name in
    // the Trash. The first two names have 255 bytes and the third 254, so they must be cut. The
    // fourth has 240 + 5 = 245 and just fits, until the second copy needs a number as well.
    const struct {
        const char* label;
        QString name;
        QString extension;
    } cases[] = {
        {"plain", QString(255, 'a'), ""},
        {"with extension", QString(251, 'b') + ".txt", ".txt"},
        {"two-byte characters", e.repeated(127), ""},
        {"two-byte characters and extension", e.repeated(120) + ".jpeg", ".jpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_LE(platform::encodeFileName(c.name).size(), 255);
        // The second copy has the same name from another folder, so it meets the first one's name
        // in the Trash and the number must fit within the limit too.
        for (int copy = 1; copy <= 2; ++copy) {
            const QString original = path(QString("%1-%2/").arg(c.label).arg(copy) + c.name);
            writeFile(original, c.label);
            const QString trashed = trash.trashItem(original);
            const QString trashedName = trashed.section('/', -1);
            EXPECT_FALSE(fs().itemExists(original));
            EXPECT_EQ(contentsOf(trashed), c.label);
            EXPECT_TRUE(trashedName.endsWith(c.extension)) << qPrintable(trashedName);
            EXPECT_EQ(platform::decodeFileName(platform::encodeFileName(trashedName)),
                      trashedName); // cut between characters, never inside one
            const auto info = trash.infoPathFor(trashed);
            ASSERT_TRUE(info);
            EXPECT_LE(platform::encodeFileName(info->section('/', -1)).size(), 255);
            // Only the name in the Trash is shortened. The record keeps the full original path.
            expectInfo(*info, original);
            if (copy == 2) {
                trash.putBack(trashed, original);
                EXPECT_EQ(contentsOf(original), c.label);
            }
        }
    }
}

} // namespace
