// Records of items put back leave the Trash by a rename into its holding folder, which is
// emptied afterwards on a thread of its own; what lies there is never followed out through a
// link, and a record that cannot leave is named.

#include "Platform/Files/TrashExpunge.h"

#include "Platform/FileTestHelpers.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/RecordRemovals.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Support/Eventually.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

using platform::RecordRemovals;
using platform::TrashExpunge;
using namespace tarnix::test;

namespace {

class TrashExpungeTest : public TarnixTest {
protected:
    QString trash() const { return path("trash"); }
    QString holding() const { return trash() + "/expunged"; }

    // `count` records in the trash's info folder; their paths.
    QStringList makeRecords(int count)
    {
        QStringList records;
        for (int i = 0; i < count; ++i) {
            records << trash() + QStringLiteral("/info/item %1.trashinfo").arg(i);
            writeFile(records.back(), "[Trash Info]\nPath=/nowhere\n");
        }
        return records;
    }

    static mode_t modeOf(const QString& folder)
    {
        struct stat facts {};
        ::lstat(platform::encodeFileName(folder).constData(), &facts);
        return facts.st_mode;
    }
};

// Handed over several at once or one at a time, every record leaves "info"; the holding folder
// they went to is private and is emptied once the removals were waited for.
TEST_F(TrashExpungeTest, RecordsLeaveThroughAPrivateHoldingFolderThatIsEmptiedAfterwards)
{
    const QStringList records = makeRecords(100);
    writeFile(trash() + "/files/kept", "an item still trashed");
    {
        RecordRemovals removals;
        for (const QString& record : records.mid(1))
            removals.remove(record);
        removals.removeNow(records.front());
        removals.wait();
        EXPECT_FALSE(removals.failure());
        EXPECT_TRUE(namesIn(trash() + "/info").isEmpty());
        EXPECT_EQ(modeOf(holding()) & 07777, 0700u);
    }
    EXPECT_EVENTUALLY_EQ(namesIn(holding()), QStringList());
    EXPECT_EQ(namesIn(trash() + "/files"), QStringList{"kept"});
}

// A link in the holding folder's place is not followed: the records are removed where they are
// and what the link leads to stays whole.
TEST_F(TrashExpungeTest, ALinkInTheHoldingFoldersPlaceIsNeverFollowed)
{
    writeFile(path("elsewhere/precious"), "mine");
    makeDir(trash());
    ASSERT_TRUE(QFile::link(path("elsewhere"), holding()));
    const QStringList records = makeRecords(5);
    RecordRemovals removals;
    for (const QString& record : records)
        removals.remove(record);
    removals.wait();
    EXPECT_FALSE(removals.failure());
    EXPECT_TRUE(namesIn(trash() + "/info").isEmpty());
    TrashExpunge::empty(trash(), std::atomic<bool>(false));
    EXPECT_EQ(namesIn(path("elsewhere")), QStringList{"precious"});
}

// What lies in a record's place decides how it leaves: one another program removed first is no
// failure, a link goes as a link and what it leads to stays, a folder stays and is named; the
// records beside them leave.
TEST_F(TrashExpungeTest, EachKindOfRecordLeavesAsItIsOrIsNamed)
{
    const QStringList records = makeRecords(4);
    writeFile(path("elsewhere/target"), "mine");
    const QString link = trash() + "/info/link.trashinfo";
    ASSERT_TRUE(QFile::link(path("elsewhere/target"), link));
    const QString folder = trash() + "/info/folder.trashinfo";
    makeDir(folder);
    const QString gone = trash() + "/info/gone.trashinfo";
    RecordRemovals removals;
    for (const QString& record : records + QStringList{link, folder, gone})
        removals.remove(record);
    removals.wait();
    const auto failure = removals.failure();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description().contains(folder)) << failure->description().toStdString();
    EXPECT_EQ(namesIn(trash() + "/info"), QStringList{"folder.trashinfo"});
    EXPECT_EQ(namesIn(path("elsewhere")), QStringList{"target"});
}

// The holding folder removed by another program while records still leave: the next records
// are removed where they are, none stays.
TEST_F(TrashExpungeTest, RecordsStillLeaveWhenTheHoldingFolderWent)
{
    const QStringList records = makeRecords(3);
    RecordRemovals removals;
    removals.removeNow(records[0]);
    ASSERT_TRUE(QDir(holding()).removeRecursively());
    removals.removeNow(records[1]);
    removals.remove(records[2]);
    removals.wait();
    EXPECT_FALSE(removals.failure());
    EXPECT_TRUE(namesIn(trash() + "/info").isEmpty());
}

// Emptying takes folders of any depth, read-only ones too, and links as links; once stopped it
// leaves the rest for a later run.
TEST_F(TrashExpungeTest, EmptyingTakesFoldersAndLinksAsTheyAreAndStopsWhenAsked)
{
    writeFile(path("outside/kept"), "mine");
    writeFile(holding() + "/tree/deeper/file", "x");
    writeFile(holding() + "/tree/locked/file", "x");
    ASSERT_EQ(::chmod(platform::encodeFileName(holding() + "/tree/locked").constData(), 0500), 0);
    ASSERT_TRUE(QFile::link(path("outside"), holding() + "/link"));
    writeFile(holding() + "/record", "x");

    TrashExpunge::empty(trash(), std::atomic<bool>(true));
    EXPECT_EQ(namesIn(holding()).size(), 3);

    TrashExpunge::shared().emptyLater({trash()});
    EXPECT_EVENTUALLY_EQ(namesIn(holding()), QStringList());
    EXPECT_EQ(namesIn(path("outside")), QStringList{"kept"});

    // At quit: nothing more is taken, and what is left waits for the next start.
    TrashExpunge::shared().stop();
    writeFile(holding() + "/left", "x");
    TrashExpunge::shared().emptyLater({trash()});
    platform::resetSharedInstances(); // joins its thread
    EXPECT_EQ(namesIn(holding()), QStringList{"left"});
}

} // namespace
