/*
 * Runs the zip archiver on real files in a test folder and checks the result by reading the
 * archive back with libzip. The usual path is to propose an archive name, reserve it on disk, run
 * the archiver on the reserved path and compare names, contents and Unix modes. Other tests stop a
 * run, or spoil its files from the callback that comes between collecting and writing, and check
 * the outcome, the error text and that no archive stays behind.
 */
#include "Tools/VKLZipArchiver.h"

#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using tarnix::test::TarnixTest;

namespace {

// One archive entry as read back. For a symbolic link the content is the link's target.
struct Entry {
    QByteArray content;
    // The full Unix mode, with the file type bits as well as the permissions; tests mask it with
    // 07777 when they want the permissions alone.
    unsigned mode = 0;
};

// The archive as libzip reads it back: name to content and Unix mode.
std::map<QString, Entry> readBack(const QString& archivePath)
{
    // Keyed by name, so the entries come out sorted whatever their order in the archive, and two
    // entries of the same name would show as one.
    std::map<QString, Entry> entries;
    int error = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse an
    // inconsistent one. An archive that cannot be opened gives an empty map, which the callers'
    // checks on names or counts then report.
    zip_t* archive =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes);
        zip_stat_t facts;
        zip_stat_index(archive, zip_uint64_t(i), 0, &facts);
        // The size from the index is the uncompressed one, so the buffer holds the whole content
        // in one read.
        QByteArray content(qsizetype(facts.size), Qt::Uninitialized);
        if (zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            zip_fread(file, content.data(), facts.size);
            zip_fclose(file);
        }
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes: 0100750 is
        // stored as 0100750 << 16, and the shift brings it back.
        entries[name] = {content, attributes >> 16};
    }
    // Nothing was changed, so the handle is discarded rather than closed with a write; this also
    // frees it.
    zip_discard(archive);
    return entries;
}

class VKLZipArchiverTest : public TarnixTest {
protected:
    VKLZipArchiver::Result archive(const QStringList& paths, const QString& archivePath,
                                   QList<VKLFileArchiveFilter> filters = {
                                       VKLFileArchiveFilter::macos})
    {
        VKLZipArchiver archiver(paths, filters, true);
        return archiver.run(archivePath);
    }

    // Proposes a name beside the items and reserves it, as must happen before a run. A missing
    // value is recorded as a failure but does not end the test, hence value_or instead of a
    // dereference.
    QString reserved(const QStringList& paths)
    {
        const auto proposed = VKLZipArchiver::proposedArchivePath(paths, {});
        EXPECT_TRUE(proposed);
        const auto path = VKLZipArchiver::reserveArchivePath(proposed.value_or(QString()), nullptr);
        EXPECT_TRUE(path);
        return path.value_or(QString());
    }
};

} // namespace

// The taken name "notes.txt.zip" leads to "notes.txt 2.zip". Items from different folders give
// "Archive.zip" in their common parent, and so does even a single item when a destination is
// given. A destination that does not exist is passed over and the name falls beside the item
// again.
TEST_F(VKLZipArchiverTest, ArchiveNamesBesideTheItemsOrInTheDestination)
{
    writeFile(path("docs/notes.txt"), "n");
    writeFile(path("docs/notes.txt.zip"));
    writeFile(path("docs/Sub/y.txt"));
    makeDir(path("dest"));
    const struct {
        QStringList paths;
        QString destination;
        QString expected;
    } cases[] = {
        {{path("docs/notes.txt")}, {}, path("docs/notes.txt 2.zip")},
        {{path("docs/notes.txt"), path("docs/Sub/y.txt")}, {}, path("docs/Archive.zip")},
        {{path("docs/notes.txt")}, path("dest"), path("dest/Archive.zip")},
        {{path("docs/notes.txt")}, path("gone"), path("docs/notes.txt 2.zip")},
    };
    for (const auto& c : cases) {
        const auto proposed = VKLZipArchiver::proposedArchivePath(c.paths, c.destination);
        ASSERT_TRUE(proposed);
        const auto reservedPath = VKLZipArchiver::reserveArchivePath(*proposed, nullptr);
        EXPECT_EQ(reservedPath, c.expected);
        // Frees the name for the next row: the first and the last row both expect "notes.txt
        // 2.zip", which the last could not get if the first still held it.
        if (reservedPath)
            QFile::remove(*reservedPath);
    }
    EXPECT_FALSE(VKLZipArchiver::proposedArchivePath({}, {}));
}

// An entry name is the path with the prefix cut off, and there is none if that leaves nothing, if
// the path lies outside the prefix, or if a part is empty, "." or "..". So "/a/b/c.txt" below
// "/a/" gives "b/c.txt", while "/a/../x" gives no name, since unpacking it would write outside the
// target folder.
TEST_F(VKLZipArchiverTest, EntryNamesNeverLeaveTheArchive)
{
    const struct {
        QString path;
        QString prefix;
        std::optional<QString> name;
    } cases[] = {
        {"/a/b/c.txt", "/a/", "b/c.txt"}, {"/a/", "/a/", std::nullopt},
        {"/a/../x", "/a/", std::nullopt}, {"/a//x", "/a/", std::nullopt},
        {"/a/./x", "/a/", std::nullopt},  {"/b/x", "/a/", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLZipArchiver::entryName(c.path, c.prefix), c.name) << qPrintable(c.path);
}

TEST_F(VKLZipArchiverTest, FoldersFilesLinksModesAndTheFilter)
{
    writeFile(path("docs/Report/a.txt"), "alpha");
    writeFile(path("docs/Report/img/b.png"), QByteArray(200000, 'b'));
    // Written in capitals, unlike the usual ".DS_Store", so the filter has to match without regard
    // to case.
    writeFile(path("docs/Report/.DS_STORE"), "x");
    writeFile(path("docs/Report/__MACOSX/junk"), "x");
    writeFile(path("docs/Report/.hidden"), "h");
    makeDir(path("docs/Report/empty"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("docs/Report/a.txt")).constData(), 0750), 0);
    // The link leads to a folder above the archived one. Following it would pull in the whole tree
    // again, so the archive must hold the link itself.
    ASSERT_EQ(::symlink("../..", QFile::encodeName(path("docs/Report/up")).constData()), 0);
    // A pipe has no content to store, and opening one for reading can block until a writer
    // appears. It is expected to be missing from the entries, without failing the run.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("docs/Report/pipe")).constData(), 0600), 0);

    const QString output = reserved({path("docs/Report")});
    EXPECT_EQ(output, path("docs/Report.zip"));
    const auto result = archive({path("docs/Report")}, output);
    ASSERT_EQ(result.outcome, VKLZipArchiver::Outcome::written) << result.error.toStdString();

    const auto entries = readBack(output);
    std::vector<QString> names;
    for (const auto& [name, entry] : entries)
        names.push_back(name);
    // Folders have entries of their own ending in a slash, which is how the empty one survives.
    // The hidden file stays, as the filter drops only the two macOS leftovers.
    EXPECT_EQ(names,
              (std::vector<QString>{"Report/", "Report/.hidden", "Report/a.txt", "Report/empty/",
                                    "Report/img/", "Report/img/b.png", "Report/up"}));
    EXPECT_EQ(entries.at("Report/a.txt").content, "alpha");
    EXPECT_EQ(entries.at("Report/a.txt").mode & 07777, 0750u);
    EXPECT_EQ(entries.at("Report/img/b.png").content, QByteArray(200000, 'b'));
    EXPECT_TRUE(S_ISLNK(entries.at("Report/up").mode));
    EXPECT_EQ(entries.at("Report/up").content, "../..");

    // Without the filter the temporary files are archived too.
    const QString unfiltered = path("docs/all.zip");
    // This name was not reserved first; the run writes to it all the same.
    ASSERT_EQ(archive({path("docs/Report")}, unfiltered, {}).outcome,
              VKLZipArchiver::Outcome::written);
    const auto all = readBack(unfiltered);
    EXPECT_EQ(all.count("Report/.DS_STORE"), 1u);
    EXPECT_EQ(all.count("Report/__MACOSX/junk"), 1u);
}

// The common parent is "docs", so the names start below it. Exactly two entries means that "Sub/"
// gets none of its own, because only the file in it was selected.
TEST_F(VKLZipArchiverTest, ItemsFromSeveralFoldersAreNamedBelowTheirCommonParent)
{
    writeFile(path("docs/x.txt"), "x");
    writeFile(path("docs/Sub/y.txt"), "y");
    const QString output = reserved({path("docs/x.txt"), path("docs/Sub/y.txt")});
    ASSERT_EQ(archive({path("docs/x.txt"), path("docs/Sub/y.txt")}, output).outcome,
              VKLZipArchiver::Outcome::written);
    const auto entries = readBack(output);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.count("x.txt"), 1u);
    EXPECT_EQ(entries.count("Sub/y.txt"), 1u);
}

// An empty folder as the only item counts as nothing to write, although one inside an archived
// folder does get an entry. In both that case and the stopped one the reserved file has to be gone
// afterwards.
TEST_F(VKLZipArchiverTest, NothingToWriteAndStopsLeaveNoArchive)
{
    makeDir(path("docs/empty"));
    QString output = reserved({path("docs/empty")});
    EXPECT_EQ(archive({path("docs/empty")}, output).outcome,
              VKLZipArchiver::Outcome::nothingToWrite);
    EXPECT_FALSE(QFileInfo::exists(output));

    writeFile(path("docs/big.bin"), QByteArray(8 << 20, 'z'));
    output = reserved({path("docs/big.bin")});
    VKLZipArchiver archiver({path("docs/big.bin")}, {}, true);
    int told = 0;
    // The callback comes once, after collecting, with the totals: one file of 8 << 20 = 8388608
    // bytes. Calling stop() from inside it makes the stop land at a known point, before the
    // content is written, with no timing involved.
    const auto result = archiver.run(output, [&](const VKLZipArchiver::Collected& collected) {
        ++told;
        EXPECT_EQ(collected.fileCount, 1);
        EXPECT_EQ(collected.onlyFileName, "big.bin");
        EXPECT_EQ(collected.totalBytes, 8 << 20);
        archiver.stop();
    });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(result.outcome, VKLZipArchiver::Outcome::stopped);
    EXPECT_FALSE(QFileInfo::exists(output));
    // Lists hidden files too, so a partly written temporary file left beside the archive would
    // also be noticed.
    EXPECT_EQ(QDir(path("docs")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});

    // An item gone before it was collected fails the run.
    output = reserved({path("docs/gone")});
    const auto failed = archive({path("docs/gone")}, output);
    EXPECT_EQ(failed.outcome, VKLZipArchiver::Outcome::failed);
    EXPECT_FALSE(failed.error.isEmpty());
}

// A failure while the archive is written names the file: the one that could not be read, or
// the archive that could not be written; the reserved name is left empty-handed.
TEST_F(VKLZipArchiverTest, AFailureNamesTheFileItCouldNotReadOrWrite)
{
    // Permission bits do not hold root back, so the read-only folder below would cause no failure
    // there. If the helper returns true, this process skips the body.
    if (tarnix::test::rerunUnprivileged())
        return;
    writeFile(path("docs/a.txt"), "a");
    writeFile(path("docs/b.txt"), "b");
    const QStringList items = {path("docs/a.txt"), path("docs/b.txt")};

    QString output = path("out/first.zip");
    makeDir(path("out"));
    ASSERT_TRUE(VKLZipArchiver::reserveArchivePath(output, nullptr));
    VKLZipArchiver reading(items, {}, true);
    // Removing the file in the callback means it was collected but is gone when its turn to be
    // read comes, which is a different failure from an item missing at the start.
    auto result = reading.run(
        output, [&](const VKLZipArchiver::Collected&) { QFile::remove(path("docs/b.txt")); });
    EXPECT_EQ(result.outcome, VKLZipArchiver::Outcome::failed);
    EXPECT_EQ(
        result.error,
        QStringLiteral("Could not read “%1”: no such file or folder.").arg(path("docs/b.txt")))
        << result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));

    // Put back so that the second run can only fail at writing.
    writeFile(path("docs/b.txt"), "b");
    output = path("out/second.zip");
    ASSERT_TRUE(VKLZipArchiver::reserveArchivePath(output, nullptr));
    VKLZipArchiver writing(items, {}, true);
    // Mode 0555 forbids creating, renaming and removing names in the folder. The mode is restored
    // right after the run, so that the folder can be cleaned up.
    result = writing.run(output, [&](const VKLZipArchiver::Collected&) {
        ::chmod(QFile::encodeName(path("out")).constData(), 0555);
    });
    ::chmod(QFile::encodeName(path("out")).constData(), 0755);
    EXPECT_EQ(result.outcome, VKLZipArchiver::Outcome::failed);
    // The message names the archive the user asked for, not some temporary file.
    EXPECT_EQ(result.error, QStringLiteral("Could not write “%1”: permission denied.").arg(output))
        << result.error.toStdString();
}
