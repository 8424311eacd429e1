/*
 * Tests emptying the Trash across the home trash and the trash folders of mounted volumes. A run
 * lists the items first, then asks through the alert presenter, and only a yes hands the erasing
 * to the file operation manager as a task. Listing and erasing go on while the event loop turns,
 * so the tests wait for signals or conditions, and a recording presenter holds the questions until
 * a test answers them. Trash folders are built by hand in the layout of the freedesktop.org trash:
 * items in "files", records in "info".
 */
#include "Trash/VKLTrashEmptier.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLRunningWork.h"
#include "Core/VolumeFixtures.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace tarnix::test;

// Sets up three volumes and the fake presenter before each test, and offers helpers that fill
// trash folders and wait for a run. The volumes start without trash folders, so each test makes
// just those it needs.
class VKLTrashEmptierTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        alerts = &installFake<RecordingAlertPresenter>();
        uid = QString::number(::getuid());
        home = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
        // Two volumes with trash folders, one without any.
        makeDir(path("volA"));
        makeDir(path("volB"));
        makeDir(path("volC"));
        // The emptier is given no folders by the tests, so the volumes it looks through have to be
        // registered here.
        VKLDataCenter::shared().setFileVolumes(
            {volumeAt(path("volA")), volumeAt(path("volB")), volumeAt(path("volC"))});
    }
    // An item of a trash folder with its record.
    void trashed(const QString& trash, const QString& name)
    {
        // The names have to match: "a.txt" lies in "files" and its record is
        // "info/a.txt.trashinfo".
        writeFile(trash + "/files/" + name, "x");
        writeFile(trash + "/info/" + name + ".trashinfo", "[Trash Info]\n");
    }
    // Runs the emptier until it asks or ends.
    void run(VKLTrashEmptier& emptier)
    {
        QSignalSpy finished(&emptier, &VKLTrashEmptier::finished);
        // Questions stay in the list after being answered, so a second run must wait for the count
        // to grow, say from 1 to 2, and not just for the list to be filled.
        const std::size_t asked = alerts->questions.size();
        emptier.emptyTrash();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !finished.isEmpty() || alerts->questions.size() > asked; }, 10000));
    }
    bool waitForTasks()
    {
        return QTest::qWaitFor([] { return VKLFileOperationManager::shared().tasks()->empty(); },
                               20000);
    }
    QStringList filesUnder(const QString& folder)
    {
        QStringList files;
        // Hidden and System take in dot files and broken links as well. Links to folders are not
        // entered, so only what lies in the folder itself is reported.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    RecordingAlertPresenter* alerts = nullptr;
    QString uid;
    QString home;
};

// A volume can hold a trash as ".Trash-<uid>" or as "<uid>" inside a shared ".Trash"; volA has the
// first and volB the second. The home trash is listed without being passed in.
TEST_F(VKLTrashEmptierTest, ListsOwnTrashesOnlyNeverThroughLinks)
{
    trashed(home, "a.txt");
    writeFile(home + "/info/gone.txt.trashinfo"); // a record without its item
    trashed(path("volA/.Trash-" + uid), "b.txt");
    makeDir(path("volB/.Trash"));
    // The shared trash needs the sticky bit, the leading 1 in 01777, which keeps users from
    // removing each other's files in a folder all may write to.
    ASSERT_EQ(::chmod(QFile::encodeName(path("volB/.Trash")).constData(), 01777), 0);
    trashed(path("volB/.Trash/" + uid), "c.txt");
    trashed(path("elsewhere"), "keep.txt");
    // A trash folder that is a link is passed over. Were it followed, "keep.txt" would be listed,
    // and then erased as if it had been thrown away.
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("volC/.Trash-" + uid)));

    const auto listing = VKLTrashEmptier::list({path("volA"), path("volB"), path("volC")});
    EXPECT_FALSE(listing.error);
    // A record with its item is not listed separately, but one whose item is gone is, or it would
    // stay for ever. The order is the home trash first, then the volumes as given.
    EXPECT_EQ(listing.items, QStringList({home + "/files/a.txt", home + "/info/gone.txt.trashinfo",
                                          path("volA/.Trash-" + uid + "/files/b.txt"),
                                          path("volB/.Trash/" + uid + "/files/c.txt")}));

    // Without the sticky bit ".Trash" is not the shared trash.
    ASSERT_EQ(::chmod(QFile::encodeName(path("volB/.Trash")).constData(), 0777), 0);
    EXPECT_FALSE(VKLTrashEmptier::list({path("volB")})
                     .items.contains(path("volB/.Trash/" + uid + "/files/c.txt")));
}

// The same emptier runs twice, which also shows that a refused run leaves it ready for another.
TEST_F(VKLTrashEmptierTest, CancelErasesNothingAndEmptyTrashErasesAllInOneTask)
{
    trashed(home, "a.txt");
    trashed(path("volA/.Trash-" + uid), "b.txt");
    writeFile(path("volA/.Trash-" + uid + "/info/orphan.trashinfo"));
    const QStringList before = filesUnder(home) + filesUnder(path("volA"));

    VKLTrashEmptier emptier;
    run(emptier);
    ASSERT_EQ(alerts->questions.size(), 1u);
    const auto& question = alerts->questions.front();
    EXPECT_EQ(question.text, "Are you sure you want to permanently erase the items in the Trash?");
    EXPECT_EQ(question.informativeText, "You can’t undo this action.");
    EXPECT_EQ(question.acceptTitle, "Empty Trash");
    // Accepting is the default button here.
    EXPECT_FALSE(question.rejectIsDefault);
    // The run ends within the answer itself; no wait is needed before checking that it is over.
    alerts->answer(false);
    EXPECT_FALSE(emptier.isRunning());
    EXPECT_EQ(filesUnder(home) + filesUnder(path("volA")), before);

    run(emptier);
    ASSERT_EQ(alerts->questions.size(), 2u);
    alerts->answer(true);
    // Items from the home trash and from volA share a single task, and it is there as soon as the
    // answer returns.
    ASSERT_EQ(VKLFileOperationManager::shared().tasks()->size(), 1u);
    EXPECT_EQ(VKLFileOperationManager::shared().tasks()->front()->title(), "Emptying the Trash...");
    ASSERT_TRUE(waitForTasks());
    // What earlier put backs set aside is emptied beside the task and may end after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return filesUnder(home).isEmpty(); }))
        << filesUnder(home).join('|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return filesUnder(path("volA")).isEmpty(); }))
        << filesUnder(path("volA")).join('|').toStdString();
}

// Quitting while the Trash is being listed names the run and stops it: nothing is asked and
// nothing erased.
TEST_F(VKLTrashEmptierTest, QuittingWhileListingNamesTheRunAndStopsIt)
{
    // Something to erase is needed here, as with an empty Trash the run would end without a
    // question anyway and the test would prove nothing.
    trashed(home, "a.txt");
    const QStringList before = filesUnder(home);
    VKLTrashEmptier emptier;
    QSignalSpy finished(&emptier, &VKLTrashEmptier::finished);
    emptier.emptyTrash();
    // The event loop has not turned since the start, so the run has to register its title before
    // emptyTrash() returns.
    EXPECT_EQ(VKLRunningWork::shared().titles(), QStringList{"Emptying the Trash..."});
    VKLRunningWork::shared().stopAll();
    // Stopping is a request; the run still reports its end through finished, and only then has to
    // be gone from the running work.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(VKLRunningWork::shared().isEmpty());
    EXPECT_TRUE(alerts->questions.empty());
    EXPECT_TRUE(VKLFileOperationManager::shared().tasks()->empty());
    EXPECT_EQ(filesUnder(home), before);
}

// With no item there is no question, no alert and no task to wait for, yet finished is still
// emitted, so a caller waiting for it is not left hanging.
TEST_F(VKLTrashEmptierTest, NothingToEraseEndsSilently)
{
    VKLTrashEmptier emptier;
    QSignalSpy finished(&emptier, &VKLTrashEmptier::finished);
    emptier.emptyTrash();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(alerts->questions.empty());
    EXPECT_TRUE(alerts->messages.empty());
}

TEST_F(VKLTrashEmptierTest, AnUnreadableTrashStopsTheRunWithAnAlertNamingIt)
{
    // Root can read a folder of mode 0, so the listing would succeed there.
    if (rerunUnprivileged())
        return;
    trashed(home, "a.txt");
    const QString files = path("volA/.Trash-" + uid + "/files");
    trashed(path("volA/.Trash-" + uid), "b.txt");
    // Mode 0 on "files" alone: the trash folder is found, but its items cannot be listed.
    ASSERT_EQ(::chmod(QFile::encodeName(files).constData(), 0), 0);

    VKLTrashEmptier emptier;
    QSignalSpy finished(&emptier, &VKLTrashEmptier::finished);
    emptier.emptyTrash();
    ASSERT_TRUE(finished.wait(10000));
    ::chmod(QFile::encodeName(files).constData(), 0700);
    EXPECT_TRUE(alerts->questions.empty());
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_TRUE(alerts->messages.front().text.contains(files))
        << alerts->messages.front().text.toStdString();
    // The home trash could be read, but one unreadable trash stops the whole run before the
    // question, so nothing is erased on an incomplete list.
    EXPECT_TRUE(QFile::exists(home + "/files/a.txt"));
}

} // namespace
