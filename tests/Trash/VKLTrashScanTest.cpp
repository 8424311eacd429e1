// Reading the user's trashes as other programs leave them: items trashed by gio and trash-cli
// listed with the paths and dates those programs give, the trash folders of volumes taken only
// where the freedesktop rules allow, and the halves of an interrupted trashing shown as such.

#include "Trash/VKLTrashScan.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PutBackJournal.h"
#include "Platform/Files/Trash.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using tarnix::test::TarnixTest;

QString homeTrash()
{
    return platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
}

// Runs a peer program; its standard output. Fails the test when it is missing or fails: a peer
// the test cannot run must not pass for one that agrees.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

const VKLTrashRecord* recordNamed(const std::vector<VKLTrashRecord>& records, const QString& name)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const VKLTrashRecord& r) { return r.name == name; });
    return found == records.end() ? nullptr : &*found;
}

// Each record read alone by its item's path is the one the scan of all gave.
void expectReadAloneAsScanned(const std::vector<VKLTrashRecord>& scanned)
{
    QStringList paths;
    for (const VKLTrashRecord& record : scanned)
        paths << record.itemPath();
    const auto alone = VKLTrashScan::readItems(paths);
    ASSERT_EQ(alone.size(), scanned.size());
    for (size_t i = 0; i < scanned.size(); ++i) {
        const VKLTrashRecord& all = scanned[i];
        ASSERT_TRUE(alone[i]) << all.name.toStdString();
        const VKLTrashRecord& one = *alone[i];
        EXPECT_EQ(one.name, all.name);
        EXPECT_EQ(one.trashFolder, all.trashFolder);
        EXPECT_EQ(one.hasItem, all.hasItem) << all.name.toStdString();
        EXPECT_EQ(one.hasInfo, all.hasInfo) << all.name.toStdString();
        EXPECT_EQ(one.info.originalPath, all.info.originalPath) << all.name.toStdString();
        EXPECT_EQ(one.info.deletionDate, all.info.deletionDate) << all.name.toStdString();
        EXPECT_EQ(one.info.badPath, all.info.badPath) << all.name.toStdString();
        EXPECT_EQ(one.info.badDate, all.info.badDate) << all.name.toStdString();
        EXPECT_EQ(one.attributes.exists, all.attributes.exists) << all.name.toStdString();
        EXPECT_EQ(one.attributes.isFolder, all.attributes.isFolder) << all.name.toStdString();
    }
}

class VKLTrashScanTest : public TarnixTest {
protected:
    void writeRecord(const QString& trash, const QString& name, const QByteArray& contents)
    {
        writeFile(trash + "/info/" + name + ".trashinfo", contents);
    }
};

// Items trashed by gio and by trash-put are listed with the original path and deletion date that
// trash-list reads from the same records, line for line.
TEST_F(VKLTrashScanTest, PeersTrashedItemsAreListedAsTrashListGivesThem)
{
    makeDir(home() + "/docs/sub");
    writeFile(home() + "/docs/a b.txt", "a");
    writeFile(home() + "/docs/sub/c%d.txt", "c");
    writeFile(home() + "/docs/same.txt", "1");
    run("gio", {"trash", home() + "/docs/a b.txt", home() + "/docs/sub"});
    run("trash-put", {home() + "/docs/same.txt"});
    writeFile(home() + "/docs/same.txt", "2");
    run("gio", {"trash", home() + "/docs/same.txt"});

    const auto result = VKLTrashScan::scan({});
    EXPECT_TRUE(result.failures.isEmpty()) << result.failures.join('\n').toStdString();
    QStringList ours;
    for (const VKLTrashRecord& record : result.records) {
        ASSERT_TRUE(record.hasItem && record.hasInfo) << record.name.toStdString();
        ASSERT_TRUE(record.info.originalPath && record.info.deletionDate);
        EXPECT_TRUE(record.attributes.exists);
        ours << record.info.deletionDate->toString("yyyy-MM-dd HH:mm:ss") + ' ' +
                    *record.info.originalPath;
    }
    QStringList peer = QString::fromUtf8(run("trash-list", {})).split('\n', Qt::SkipEmptyParts);
    ours.sort();
    peer.sort();
    EXPECT_EQ(ours, peer);
    EXPECT_EQ(result.records.size(), 4u);
    const VKLTrashRecord* folder = recordNamed(result.records, "sub");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->attributes.isFolder);
    expectReadAloneAsScanned(result.records);
}

// A name that is not UTF-8 keeps its bytes through gio's record and our reading.
TEST_F(VKLTrashScanTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    const QByteArray name("n\xff\xfem.txt");
    // Made and trashed by the shell: Qt's file classes and process arguments would not keep the
    // bytes.
    run("sh", {"-c",
               "cd \"$1\" && f=$(printf 'n\\377\\376m.txt') && printf x > \"$f\" && "
               "gio trash \"$f\"",
               "sh", home()});
    const auto result = VKLTrashScan::scan({});
    ASSERT_EQ(result.records.size(), 1u);
    const VKLTrashRecord& record = result.records.front();
    EXPECT_EQ(platform::encodeFileName(record.name), name);
    ASSERT_TRUE(record.info.originalPath);
    EXPECT_EQ(platform::encodeFileName(*record.info.originalPath),
              platform::encodeFileName(home()) + "/" + name);
    expectReadAloneAsScanned(result.records);
}

// An item without its record, a record without its item and a damaged record are all listed,
// each marked for what is missing, read alone as with the rest; nothing else in the folder is
// lost or doubled, and an item with neither half left is read as gone.
TEST_F(VKLTrashScanTest, HalvesOfAnInterruptedTrashingAreShown)
{
    const QString trash = homeTrash();
    writeFile(trash + "/files/lonely.txt", "x");
    writeRecord(trash, "gone.txt",
                "[Trash Info]\nPath=/tmp/gone.txt\nDeletionDate=2026-01-02T03:04:05\n");
    writeFile(trash + "/files/damaged.txt", "x");
    writeRecord(trash, "damaged.txt", "[Trash Info]\nPath=relative\nDeletionDate=soon\n");
    writeFile(trash + "/info/stray-file-without-suffix", "junk");
    const auto result = VKLTrashScan::scan({});
    ASSERT_EQ(result.records.size(), 3u);
    const VKLTrashRecord* lonely = recordNamed(result.records, "lonely.txt");
    ASSERT_TRUE(lonely);
    EXPECT_TRUE(lonely->hasItem);
    EXPECT_FALSE(lonely->hasInfo);
    EXPECT_FALSE(lonely->canPutBack());
    const VKLTrashRecord* gone = recordNamed(result.records, "gone.txt");
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->hasItem);
    EXPECT_EQ(gone->info.originalPath, QStringLiteral("/tmp/gone.txt"));
    EXPECT_FALSE(gone->canPutBack());
    const VKLTrashRecord* damaged = recordNamed(result.records, "damaged.txt");
    ASSERT_TRUE(damaged);
    EXPECT_TRUE(damaged->info.badPath);
    EXPECT_TRUE(damaged->info.badDate);
    EXPECT_FALSE(damaged->canPutBack());
    expectReadAloneAsScanned(result.records);
    const auto neither = VKLTrashScan::readItems({trash + "/files/never.txt"});
    ASSERT_EQ(neither.size(), 1u);
    EXPECT_FALSE(neither.front());
}

// The state a kill leaves in the program's put back: a note nobody holds whose item already
// sits at its original path loses its record at the next listing; a noted item still in the
// trash, a missing item nobody noted and a put back still under way keep theirs.
TEST_F(VKLTrashScanTest, APutBackCutShortLosesItsRecordAtTheNextListing)
{
    platform::Trash trash(platform::FileSystem::shared());
    QHash<QString, QString> trashed;
    for (const QString name : {"back.txt", "stays.txt", "lost.txt", "busy.txt"}) {
        writeFile(home() + "/docs/" + name, name.toUtf8());
        trashed.insert(name, trash.trashItem(home() + "/docs/" + name));
    }
    const auto info = [&](const QString& name) { return *trash.infoPathFor(trashed[name]); };
    const auto note = [&](const QString& name) {
        writeFile(platform::PutBackJournal::folder() + "/" + name,
                  platform::PutBackJournal::contents(info(name), trashed[name],
                                                     home() + "/docs/" + name));
    };
    ASSERT_TRUE(QFile::rename(trashed["back.txt"], home() + "/docs/back.txt"));
    note("back.txt");
    note("stays.txt");
    ASSERT_TRUE(QFile::remove(trashed["lost.txt"]));
    auto underWay = std::make_unique<platform::PutBackJournal::Note>(
        info("busy.txt"), trashed["busy.txt"], home() + "/docs/busy.txt");
    ASSERT_TRUE(QFile::rename(trashed["busy.txt"], home() + "/docs/busy.txt"));

    const auto result = VKLTrashScan::scan({});
    EXPECT_FALSE(recordNamed(result.records, "back.txt"));
    EXPECT_FALSE(QFile::exists(info("back.txt")));
    const VKLTrashRecord* stays = recordNamed(result.records, "stays.txt");
    ASSERT_TRUE(stays);
    EXPECT_TRUE(stays->canPutBack());
    const VKLTrashRecord* lost = recordNamed(result.records, "lost.txt");
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->hasInfo && !lost->hasItem);
    EXPECT_TRUE(recordNamed(result.records, "busy.txt"));
    EXPECT_EQ(QDir(platform::PutBackJournal::folder()).entryList(QDir::Files).size(), 1);

    // Its writer ends it as a put back ends: record gone, note gone.
    ASSERT_TRUE(QFile::remove(info("busy.txt")));
    underWay.reset();
    EXPECT_TRUE(QDir(platform::PutBackJournal::folder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(VKLTrashScan::scan({}).records.size(), 2u);
}

// A put back of many items notes them all at once. While it runs a listing leaves its records to
// it, showing no row for the record of an item already back, read alone or with the rest, and no
// put back it covers writes a note of its own; cut short by a kill, the next listing
// takes the records of the items that went back and keeps those of the items still trashed.
TEST_F(VKLTrashScanTest, ABatchedPutBackCutShortLosesOnlyTheRecordsOfItemsBack)
{
    platform::Trash trash(platform::FileSystem::shared());
    const QStringList names{"done.txt", "back.txt", "stays.txt"};
    std::vector<platform::PutBackJournal::PutBack> putBacks;
    for (const QString& name : names) {
        writeFile(home() + "/docs/" + name, name.toUtf8());
        const QString trashed = trash.trashItem(home() + "/docs/" + name);
        putBacks.push_back({*trash.infoPathFor(trashed), trashed, home() + "/docs/" + name});
    }
    const auto notes = [] {
        return QDir(platform::PutBackJournal::folder()).entryList(QDir::Files | QDir::Hidden);
    };
    {
        const platform::PutBackJournal::Batch batch(putBacks);
        const QStringList held = notes();
        ASSERT_EQ(held.size(), 1);
        trash.moveItem(putBacks[0].trashedPath, putBacks[0].destination);
        EXPECT_EQ(notes(), held);
        EXPECT_FALSE(QFile::exists(putBacks[0].infoPath));
        ASSERT_TRUE(QFile::rename(putBacks[1].trashedPath, putBacks[1].destination));
        EXPECT_FALSE(recordNamed(VKLTrashScan::scan({}).records, "back.txt"));
        const auto alone =
            VKLTrashScan::readItems({putBacks[1].trashedPath, putBacks[2].trashedPath});
        ASSERT_EQ(alone.size(), 2u);
        EXPECT_FALSE(alone[0]);
        ASSERT_TRUE(alone[1]);
        EXPECT_TRUE(alone[1]->canPutBack());
        EXPECT_TRUE(QFile::exists(putBacks[1].infoPath));
    }
    EXPECT_TRUE(notes().isEmpty());

    // What a kill leaves: the same note, nobody holding it.
    QByteArray note;
    for (const auto& putBack : putBacks)
        note += platform::PutBackJournal::contents(putBack.infoPath, putBack.trashedPath,
                                                   putBack.destination);
    writeFile(platform::PutBackJournal::folder() + "/killed", note);
    const auto result = VKLTrashScan::scan({});
    EXPECT_FALSE(recordNamed(result.records, "back.txt"));
    EXPECT_FALSE(QFile::exists(putBacks[1].infoPath));
    const VKLTrashRecord* stays = recordNamed(result.records, "stays.txt");
    ASSERT_TRUE(stays);
    EXPECT_TRUE(stays->canPutBack());
    EXPECT_EQ(result.records.size(), 1u);
    EXPECT_TRUE(notes().isEmpty());
}

// A batch whose notes are written while its first put backs already run: a put back started
// before the notes holds back until its own is written, then goes without a note of its own and
// takes its record; with no folder for the notes (a file stands in its place) the notes cannot be
// written, and the put backs go on unnoted instead of waiting for good.
TEST_F(VKLTrashScanTest, PutBacksOfABatchWrittenLaterGoOnceTheirNotesAreWritten)
{
    for (const bool journalWritable : {true, false}) {
        SCOPED_TRACE(journalWritable ? "notes written" : "no folder for the notes");
        QDir(platform::PutBackJournal::folder()).removeRecursively();
        QFile::remove(platform::PutBackJournal::folder());
        if (!journalWritable)
            writeFile(platform::PutBackJournal::folder(), "not a folder");
        platform::Trash trash(platform::FileSystem::shared());
        std::vector<platform::PutBackJournal::PutBack> putBacks;
        for (int i = 0; i < 400; ++i) {
            // Long names, so that the notes take several parts.
            const QString name = QString("letter %1 ").arg(i) + QString(120, u'x') + ".txt";
            const QString original = home() + "/later/" + name;
            writeFile(original, name.toUtf8());
            const QString trashed = trash.trashItem(original);
            putBacks.push_back({*trash.infoPathFor(trashed), trashed, original});
        }
        // Every note made in the folder meanwhile, the batch's and any a put back writes itself.
        QDir().mkpath(platform::PutBackJournal::folder());
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        if (journalWritable) {
            ASSERT_GE(::inotify_add_watch(
                          watch, QFile::encodeName(platform::PutBackJournal::folder()).constData(),
                          IN_CREATE),
                      0);
        }
        platform::PutBackJournal::Batch batch(putBacks,
                                              platform::PutBackJournal::Batch::Writing::later);
        EXPECT_FALSE(platform::PutBackJournal::Batch::covers(putBacks.front().trashedPath));
        std::atomic<bool> moving{false};
        std::thread mover([&putBacks, &moving] {
            platform::Trash own(platform::FileSystem::shared());
            moving = true;
            for (const auto& putBack : putBacks)
                own.moveItem(putBack.trashedPath, putBack.destination);
        });
        // The notes only once the put backs are under way, so that they meet unwritten ones.
        while (!moving)
            std::this_thread::yield();
        batch.writeNotes();
        mover.join();
        for (const auto& putBack : putBacks) {
            EXPECT_TRUE(QFile::exists(putBack.destination)) << putBack.destination.toStdString();
            EXPECT_FALSE(QFile::exists(putBack.trashedPath));
            EXPECT_FALSE(QFile::exists(putBack.infoPath));
        }
        EXPECT_EQ(platform::PutBackJournal::Batch::covers(putBacks.back().trashedPath),
                  journalWritable);
        if (journalWritable) {
            const qsizetype notes =
                QDir(platform::PutBackJournal::folder()).entryList(QDir::Files).size();
            EXPECT_GT(notes, 1);
            // No put back wrote a note of its own: each waited for the batch's.
            alignas(inotify_event) char buffer[64 * 1024];
            qsizetype created = 0;
            for (ssize_t size; (size = ::read(watch, buffer, sizeof buffer)) > 0;) {
                for (char* at = buffer; at < buffer + size;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    created += (event->mask & IN_CREATE) != 0;
                    at += sizeof(inotify_event) + event->len;
                }
            }
            EXPECT_EQ(created, notes);
        }
        ::close(watch);
    }
    QFile::remove(platform::PutBackJournal::folder());
}

// The trash folders of a volume: "$topdir/.Trash/$uid" only inside a real, sticky ".Trash",
// "$topdir/.Trash-$uid" when it is a real folder; a link in either place is never followed,
// and a volume's records are read relative to the volume.
TEST_F(VKLTrashScanTest, VolumeTrashesFollowTheRules)
{
    const QString uid = QString::number(::getuid());
    struct Volume {
        const char* name;
        bool sticky;
        bool sharedIsLink;
        bool ownIsLink;
        QStringList expected; // the trash folders taken, relative to the volume
    };
    const Volume volumes[] = {
        {"sticky", true, false, false, {".Trash/" + uid, ".Trash-" + uid}},
        {"plain", false, false, false, {".Trash-" + uid}},
        {"links", true, true, true, {}},
    };
    QStringList roots;
    QStringList wanted;
    const QString elsewhere = path("elsewhere");
    writeFile(elsewhere + "/files/secret.txt", "s");
    writeFile(elsewhere + "/" + uid + "/files/secret.txt", "s");
    for (const Volume& volume : volumes) {
        const QString root = path(QLatin1String("vol-") + volume.name);
        roots << root;
        makeDir(root);
        const QString shared = root + "/.Trash";
        if (volume.sharedIsLink) {
            ASSERT_TRUE(QFile::link(elsewhere, shared));
        } else {
            makeDir(shared + "/" + uid + "/files");
            writeFile(shared + "/" + uid + "/files/s.txt", "s");
            writeFile(shared + "/" + uid + "/info/s.txt.trashinfo",
                      "[Trash Info]\nPath=dir/s.txt\nDeletionDate=2026-01-02T03:04:05\n");
            ::chmod(QFile::encodeName(shared).constData(), volume.sticky ? 01777 : 0777);
        }
        const QString own = root + "/.Trash-" + uid;
        if (volume.ownIsLink) {
            ASSERT_TRUE(QFile::link(elsewhere, own));
        } else {
            writeFile(own + "/files/o.txt", "o");
        }
        for (const QString& relative : volume.expected)
            wanted << root + "/" + relative;
    }
    EXPECT_EQ(VKLTrashScan::trashFolders(roots), wanted);
    const auto result = VKLTrashScan::scan(roots);
    for (const VKLTrashRecord& record : result.records)
        EXPECT_FALSE(record.itemPath().contains("secret")) << record.itemPath().toStdString();
    const VKLTrashRecord* shared = recordNamed(result.records, "s.txt");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->info.originalPath, path("vol-sticky") + "/dir/s.txt");
}

// A "files" folder replaced by a link leads nowhere: its target is not listed, nor read alone.
TEST_F(VKLTrashScanTest, LinkedFilesFolderIsNotFollowed)
{
    const QString trash = homeTrash();
    writeFile(path("outside/private.txt"), "p");
    makeDir(trash + "/info");
    ASSERT_TRUE(QFile::link(path("outside"), trash + "/files"));
    const auto result = VKLTrashScan::scan({});
    EXPECT_TRUE(result.records.empty());
    EXPECT_FALSE(VKLTrashScan::holdsAnything({}));
    const auto alone = VKLTrashScan::readItems({trash + "/files/private.txt"});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_FALSE(alone.front());
}

} // namespace
