/*
 * Checks the tests that refuse an operation on files that are locked or that a running file
 * operation is using. The fixture registers its own item list as the source of running items, so a
 * case only has to add an item to make its source and target busy; no copy takes place. The same
 * rules are then exercised through three kinds of input: checked files built by hand, plain paths
 * on disk, and file entries including tags. The result is the message for the user, or nothing
 * when the files are available.
 */
#include "Model/VKLFileOperationChecks.h"

#include "Core/VKLDataCenter.h"
#include "Model/VKLBusyCheckSources.h"
#include "Model/VKLTagEntry.h"
#include "Core/VolumeFixtures.h"
#include "Model/VKLBusyCheckSources.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Operations/VKLFileOperationItem.h"
#include "Platform/FileTestHelpers.h"
#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <unistd.h>

using tarnix::test::setImmutable;

namespace {

using Items = std::vector<std::shared_ptr<const VKLFileOperationItem>>;

const QString kBusy = QStringLiteral("The operation can’t be completed because “%1” is busy.");
const QString kLocked = QStringLiteral("The operation can’t be completed because “%1” is locked.");

class VKLFileOperationChecksTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        auto& sources = VKLBusyCheckSources::shared();
        // The list is read anew at each request, so items that a case adds, finishes or clears
        // later take effect without registering again.
        sources.setSource([this] { return runningItemsOf(items); });
        // The false makes /Caseless a volume on which upper and lower case are the same; the root
        // volume keeps them apart.
        VKLDataCenter::shared().setFileVolumes(
            {tarnix::test::volumeAt("/"), tarnix::test::volumeAt("/Caseless", false)});
    }

    // Only lists the item as running. Without a target it stands for an item whose destination is
    // not yet settled, so just its source is busy.
    std::shared_ptr<VKLFileOperationItem> run(const QString& from,
                                              std::optional<QString> target = std::nullopt)
    {
        auto item = std::make_shared<VKLFileOperationItem>(VKLFileOperation::copy, from, target);
        item->setTarget(target);
        items.push_back(item);
        return item;
    }

    static VKLCheckedFile file(const QString& path, bool locked = false)
    {
        // The name is what follows the last slash. For "/a/b/" and "/" that is empty, so the
        // message expected for them quotes an empty name.
        return {path, path.section('/', -1), locked};
    }

    Items items;
};

TEST_F(VKLFileOperationChecksTest, AFileIsBusyWhileARunningItemWorksOnItOrInsideIt)
{
    run("/a/b");
    run("/src/x", QString("/dst/copy"));
    const struct {
        const char* path;
        bool busy;
    } cases[] = {
        {"/a/b", true},         // the source itself
        {"/a/b/", true},        // a trailing "/" changes nothing
        {"/a/b/c/d", true},     // inside a folder being copied
        {"/a", true},           // a folder holding the source
        {"/dst", true},         // a folder holding the target
        {"/dst/copy/in", true}, // inside the target
        {"/a/bc", false},       // names that merely begin alike
        {"/A/b", false},        // case counts on this volume
        {"/", true},
        {"/other", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkFilesNotBusy({file(c.path)}),
                  c.busy ? std::optional(kBusy.arg(QString(c.path).section('/', -1)))
                         : std::nullopt)
            << c.path;
    EXPECT_EQ(checkFilesNotBusy({}), std::nullopt);
}

TEST_F(VKLFileOperationChecksTest, OnlyUnfinishedItemsAndKnownTargetsCount)
{
    auto done = run("/done");
    done->finished = true;
    auto waiting = run("/waiting"); // not yet prepared: no target
    EXPECT_EQ(checkFilesNotBusy({file("/done")}), std::nullopt);
    // The source is busy from the start, even before a target is known.
    EXPECT_EQ(checkFilesNotBusy({file("/waiting")}), kBusy.arg("waiting"));
    EXPECT_EQ(checkFilesNotBusy({file("/later-target")}), std::nullopt);
    // From here on the same item blocks its target as well, without being listed again.
    waiting->setTarget(QString("/later-target"));
    EXPECT_EQ(checkFilesNotBusy({file("/later-target")}), kBusy.arg("later-target"));
}

// A read that saw an item's copy running learns of its end without another snapshot.
TEST_F(VKLFileOperationChecksTest, ACopySeenRunningTellsWhenItsItemHasEnded)
{
    auto item = run("/from", QString("/to"));
    const auto copy = runningCopyAt("/to", VKLBusyCheckSources::shared().runningItems());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->ended());
    item->finished = true;
    items.clear(); // the task let go of it; the read still holds it
    item.reset();
    EXPECT_TRUE(copy->ended());
}

TEST_F(VKLFileOperationChecksTest, TheCaseRuleComesFromTheVolumeOfTheFile)
{
    run("/Caseless/x/doc/a.txt");
    run("/elsewhere/Upper/a.txt");
    EXPECT_EQ(checkFilesNotBusy({file("/Caseless/x/Doc")}), kBusy.arg("Doc"));
    EXPECT_EQ(checkFilesNotBusy({file("/Caseless/x/doc")}), kBusy.arg("doc"));
    EXPECT_EQ(checkFilesNotBusy({file("/elsewhere/upper")}), std::nullopt);
    // Now /elsewhere ignores case while /Caseless falls back to the root volume, so "upper" meets
    // the item at "/elsewhere/Upper".
    VKLDataCenter::shared().setFileVolumes(
        {tarnix::test::volumeAt("/"), tarnix::test::volumeAt("/elsewhere", false)});
    // Lowercased with the file's volume even though the item lies on another one.
    EXPECT_EQ(checkFilesNotBusy({file("/elsewhere/upper")}), kBusy.arg("upper"));
}

TEST_F(VKLFileOperationChecksTest, TheFirstFileInTheWayDecidesAndLockedComesFirst)
{
    run("/busy");
    const auto lockedAndBusy = file("/busy", true);
    const auto locked = file("/locked", true);
    // For one file the lock is tested before the running items, but the order of the files counts
    // more: a busy file ahead of a locked one gives the busy message.
    EXPECT_EQ(checkFilesAvailable({lockedAndBusy}), kLocked.arg("busy"));
    EXPECT_EQ(checkFilesAvailable({file("/busy"), locked}), kBusy.arg("busy"));
    EXPECT_EQ(checkFilesAvailable({file("/free"), locked}), kLocked.arg("locked"));
    // This check passes over the lock, so a locked file that no item uses is no obstacle.
    EXPECT_EQ(checkFilesNotBusy({locked, file("/free")}), std::nullopt);
    EXPECT_EQ(checkFilesAvailable({file("/free")}), std::nullopt);
}

TEST_F(VKLFileOperationChecksTest, PlainPathsAreLockedByTheImmutableAttribute)
{
    writeFile(path("plain"));
    writeFile(path("fixed"));
    run(path("gone"));
    EXPECT_EQ(checkPathsAvailable({path("plain"), path("missing")}), std::nullopt);
    EXPECT_EQ(checkPathsAvailable({path("gone/")}), kBusy.arg("gone")); // missing yet busy

    // The checks above need no privilege and have already run when the rest is skipped.
    if (::geteuid() != 0 || !setImmutable(path("fixed"), true))
        GTEST_SKIP() << "setting the immutable attribute needs root and a file system with it";
    // Takes the attribute off again even when an ASSERT leaves the test early; an immutable file
    // could not be deleted with the test's folder.
    struct Unlock {
        QString path;
        ~Unlock() { setImmutable(path, false); }
    } unlock{path("fixed")};
    ASSERT_TRUE(tarnix::test::makeLink(path("fixed"), path("link")));
    EXPECT_EQ(checkPathsAvailable({path("plain"), path("fixed")}), kLocked.arg("fixed"));
    EXPECT_EQ(checkPathsAvailable({path("link")}), std::nullopt); // the link itself is not locked
}

TEST_F(VKLFileOperationChecksTest, EntriesAreNamedByTheirDisplayNameAndTagsAreAlwaysLocked)
{
    writeFile(path("busy.txt"));
    writeFile(path("free.txt"));
    run(path("busy.txt"));
    const auto busy = VKLFileEntry::make(path("busy.txt"), nullptr, false, false, true);
    const auto free = VKLFileEntry::make(path("free.txt"), nullptr, false, false, true);
    const VKLFileEntryPtr tag = VKLTagEntry::make("tag:Red", false, false);

    EXPECT_EQ(checkEntriesAvailable({free, busy}), kBusy.arg("busy.txt"));
    EXPECT_EQ(checkEntriesAvailable({free, tag}), kLocked.arg("Red"));
    // The tag's lock matters only where availability is asked for; no running item works on it.
    EXPECT_EQ(checkEntriesNotBusy({tag, free}), std::nullopt);
    EXPECT_EQ(checkEntriesNotBusy({busy}), kBusy.arg("busy.txt"));
}

} // namespace
