/*
 * Checks how a mounted volume is released: a plan picks the commands from the mount table, running
 * the plan gives back the error text or nothing on success, and eject() does both in the
 * background and reports on the main thread. Process runner and alerts are fakes, so no real mount
 * is touched.
 */
#include "Sidebar/VKLSidebarEject.h"

#include "Core/VKLRunningWork.h"
#include "Platform/Files/MountTable.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/TarnixTest.h"

#include <QObject>

namespace {

using namespace tarnix::test;
using platform::LaunchCommand;

class VKLSidebarEjectTest : public TarnixTest {
protected:
    // The last mount point is listed twice. Later lines lie on top of earlier ones, so the FUSE
    // mount covers the ext4 one.
    static std::vector<platform::MountEntry> mounts()
    {
        return {
            {"/media/u/Stick", "vfat", "/dev/sdb1", 1},
            {"/media/u/Share", "cifs", "//server/share", 2},
            {"/media/u/Remote", "fuse.sshfs", "me@host:", 3},
            {"/media/u/Stacked", "ext4", "/dev/sdc1", 4},
            {"/media/u/Stacked", "fuse.gocryptfs", "/secret", 5},
        };
    }
};

TEST_F(VKLSidebarEjectTest, CommandsPerKindOfMount)
{
    // The flag asks for a power-off after unmounting. The device comes from the table, since
    // udisksctl works on block devices and not on mount points.
    const auto usb = VKLSidebarEject::plan("/media/u/Stick", true, mounts());
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->unmount,
              (LaunchCommand{"udisksctl", {"unmount", "--block-device", "/dev/sdb1"}, {}}));
    EXPECT_EQ(usb->powerOff,
              (LaunchCommand{"udisksctl", {"power-off", "--block-device", "/dev/sdb1"}, {}}));
    EXPECT_FALSE(VKLSidebarEject::plan("/media/u/Stick", false, mounts())->powerOff);

    const auto share = VKLSidebarEject::plan("/media/u/Share", true, mounts());
    EXPECT_EQ(share->unmount, (LaunchCommand{"umount", {"/media/u/Share"}, {}}));
    // The power-off was asked for here too, but a network share has no device to switch off.
    EXPECT_FALSE(share->powerOff);
    EXPECT_EQ(VKLSidebarEject::plan("/media/u/Remote", true, mounts())->unmount,
              (LaunchCommand{"fusermount3", {"-u", "/media/u/Remote"}, {}}));
    // The top mount of a stacked mount point is the one shown there.
    EXPECT_EQ(VKLSidebarEject::plan("/media/u/Stacked", true, mounts())->unmount,
              (LaunchCommand{"fusermount3", {"-u", "/media/u/Stacked"}, {}}));
    // A path that is no mount point gives no plan at all.
    EXPECT_FALSE(VKLSidebarEject::plan("/media/u/Gone", true, mounts()));
}

TEST_F(VKLSidebarEjectTest, RunAnswersTheFailure)
{
    auto& runner = installFake<RecordingProcessRunner>();
    const auto plan = *VKLSidebarEject::plan("/media/u/Stick", true, mounts());

    EXPECT_FALSE(VKLSidebarEject::run(plan));
    ASSERT_EQ(runner.ran.size(), 2u);
    EXPECT_EQ(runner.ran[1].arguments.first(), "power-off");

    runner.ran.clear();
    // Error output that says the target is busy is turned into the fixed busy answer, which
    // failureMessage() words for the user. Other errors are passed on as they are, without the
    // final line break.
    runner.runResult = {true, false, 1, {}, "Error unmounting /dev/sdb1: target is busy\n"};
    EXPECT_EQ(VKLSidebarEject::run(plan), VKLSidebarEject::busy);
    EXPECT_EQ(runner.ran.size(), 1u); // no power-off after a failed unmount
    EXPECT_EQ(VKLSidebarEject::failureMessage("Stick", VKLSidebarEject::busy),
              "Can’t eject “Stick”, the disk is busy now.");

    runner.runResult = {true, false, 1, {}, "Not authorized to perform operation\n"};
    EXPECT_EQ(VKLSidebarEject::run(plan), "Not authorized to perform operation");
    // The first field is false when the program did not start; there is no error output then, so
    // the message names the program.
    runner.runResult = {false, false, -1, {}, {}};
    EXPECT_EQ(VKLSidebarEject::run(plan), "“udisksctl” could not be started.");
}

// A FUSE mount is released with fusermount where fusermount3 is not installed.
TEST_F(VKLSidebarEjectTest, FuseFallsBackToTheOlderFusermount)
{
    auto& runner = installFake<RecordingProcessRunner>();
    const auto plan = *VKLSidebarEject::plan("/media/u/Remote", true, mounts());
    runner.missingPrograms = {"fusermount3"};
    EXPECT_FALSE(VKLSidebarEject::run(plan));
    // The attempt that did not start is recorded too, hence two runs: fusermount3, then fusermount
    // with the same arguments.
    ASSERT_EQ(runner.ran.size(), 2u);
    EXPECT_EQ(runner.ran[1], (LaunchCommand{"fusermount", {"-u", "/media/u/Remote"}, {}}));

    runner.ran.clear();
    runner.missingPrograms = {};
    EXPECT_FALSE(VKLSidebarEject::run(plan));
    EXPECT_EQ(runner.ran.size(), 1u) << "the fallback ran after fusermount3 succeeded";

    // With both missing, the error names the program tried last.
    runner.missingPrograms = {"fusermount3", "fusermount"};
    EXPECT_EQ(VKLSidebarEject::run(plan), "“fusermount” could not be started.");
}

TEST_F(VKLSidebarEjectTest, EjectReportsOnTheMainThread)
{
    auto& runner = installFake<RecordingProcessRunner>();
    auto& alerts = installFake<RecordingAlertPresenter>();
    // One line in the format of Linux's mountinfo, handed in through the callback in place of the
    // system's own table.
    const QByteArray table = "36 1 8:17 / /media/u/Stick rw - vfat /dev/sdb1 rw\n";
    QObject context;
    int done = 0;
    VKLSidebarEject::eject(
        "Stick", "/media/u/Stick", false, &context, [&] { ++done; }, [&] { return table; });
    // Listed for quitting to name until its end has reached the main thread.
    EXPECT_EQ(VKLRunningWork::shared().titles(), QStringList{"Ejecting “Stick”..."});
    // The callback arrives through the event loop, which runs only while the test waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done == 1; }));
    EXPECT_TRUE(alerts.messages.empty());
    EXPECT_TRUE(VKLRunningWork::shared().isEmpty());

    // Set after the first eject has ended, so no worker is using the runner meanwhile.
    runner.runResult = {true, false, 32, {}, "umount: /media/u/Stick: target is busy.\n"};
    VKLSidebarEject::eject(
        "Stick", "/media/u/Stick", false, &context, [&] { ++done; }, [&] { return table; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.messages.size() == size_t(1); }));
    EXPECT_EQ(alerts.messages[0].text, "Can’t eject “Stick”, the disk is busy now.");
    // A failure shows the alert and leaves the callback uncalled, so the count stays at one.
    EXPECT_EQ(done, 1);
}

} // namespace
