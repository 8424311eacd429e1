/*
 * Checks how VKLDataCenter keeps its list of volumes and uses it to tell whether paths share one.
 * Some cases set the list directly; others install a volume source that builds it from m_roots, so
 * a test changes m_roots and then triggers a new reading by a notification or a real mount.
 * m_readings counts calls of the source and m_posts counts volumesChanged signals, which separates
 * a silent reading from an announced one.
 */
#include "Core/VKLDataCenter.h"

#include "Core/VKLFileChanges.h"
#include "Core/VolumeFixtures.h"
#include "Platform/PrivateMountNamespace.h"
#include "Support/TarnixTest.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using tarnix::test::volumeAt;

namespace {

class VKLDataCenterTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // Owns the connection whose lambda captures this; TearDown destroys it before the base
        // fixture is torn down.
        m_context = std::make_unique<QObject>();
        QObject::connect(&VKLFileChanges::shared(), &VKLFileChanges::volumesChanged,
                         m_context.get(), [this] { ++m_posts; });
    }

    void TearDown() override
    {
        m_context.reset();
        TarnixTest::TearDown();
    }

    // A volume source whose listing the test changes; counts its readings.
    void useListing(const QString& mountTablePath = QStringLiteral("/nonexistent/mountinfo"))
    {
        // The lambda looks at m_roots when it is called, not when it is installed, so a later
        // change of m_roots shows up at the next reading. The default table path names no real
        // file, which keeps mounts on the host machine from causing extra readings.
        VKLDataCenter::shared().setVolumeSource({[this] {
                                                     ++m_readings;
                                                     std::vector<VKLVolume> volumes;
                                                     for (const QString& root : m_roots)
                                                         volumes.push_back(volumeAt(root));
                                                     return volumes;
                                                 },
                                                 mountTablePath});
    }

    static QStringList listedRoots()
    {
        // Gives the roots in the order the center holds them, so comparisons also check the
        // sorting.
        return tarnix::test::stringsOf(*VKLDataCenter::shared().fileVolumes(), &VKLVolume::root);
    }

    QStringList m_roots{"/"};
    int m_readings = 0;
    int m_posts = 0;
    std::unique_ptr<QObject> m_context;
};

TEST_F(VKLDataCenterTest, IsSameVolume)
{
    VKLDataCenter& center = VKLDataCenter::shared();
    center.setFileVolumes({volumeAt("/"), volumeAt("/Volumes/Data")});
    // Paths are matched by whole components: /Volumes/DataX/c is not below /Volumes/Data, so it
    // falls to "/" like /Users/a. One path elsewhere is enough for false, and no path or a single
    // one gives true. Tags count as being together, but never with a file, whichever comes first.
    const struct {
        QStringList paths;
        bool expected;
    } cases[] = {
        {{}, true},
        {{"/Users/a"}, true},
        {{"/Users/a", "/Volumes/Data/b"}, false},
        {{"/Volumes/Data", "/Volumes/Data/b"}, true},
        {{"/Volumes/DataX/c", "/Users/a"}, true},
        {{"/Volumes/Data/a", "/Volumes/Data/b", "/Users/c"}, false},
        {{"tag:Red", "tag:Blue"}, true},
        {{"tag:Red", "/Users/a"}, false},
        {{"/Users/a", "tag:Red"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(center.isSameVolume(c.paths), c.expected) << c.paths.join(" | ").toStdString();

    // With no volumes known there is nothing to tell the two paths apart, so the answer is true.
    center.setFileVolumes({});
    EXPECT_TRUE(center.isSameVolume({"/Users/a", "/Volumes/Data/b"}));
}

// The list leaves out mounts under /dev and /run (tmpfs, the desktop's network shares): there
// the devices of the items decide, and a name not made yet lies where its folder does.
TEST_F(VKLDataCenterTest, IsSameVolumeAsksTheFileSystemWhereThePathsAreThere)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/tarnix-volume-XXXXXX"));
    ASSERT_TRUE(shm.isValid()) << "the test needs /dev/shm, another file system than its home";
    writeFile(shm.path() + "/file");
    writeFile(path("here"));
    VKLDataCenter& center = VKLDataCenter::shared();
    // By this list alone everything lies on "/" and the answers below would all be true; the false
    // ones can come only from the device numbers.
    center.setFileVolumes({volumeAt("/")});
    struct stat shmFacts {
    }, homeFacts{};
    ASSERT_EQ(::stat(shm.path().toLocal8Bit().constData(), &shmFacts), 0);
    ASSERT_EQ(::stat(path("").toLocal8Bit().constData(), &homeFacts), 0);
    // Precondition of the test: if both folders had one device number, the expected false answers
    // would be wrong.
    ASSERT_NE(shmFacts.st_dev, homeFacts.st_dev) << "/dev/shm lies on the test's own disk";

    EXPECT_FALSE(center.isSameVolume({shm.path() + "/file", path("")}));
    // The second path does not exist, so it has no device of its own; its parent, the test's home
    // folder, supplies one.
    EXPECT_FALSE(center.isSameVolume({shm.path() + "/file", path("not-made-yet")}));
    // Here too the missing name takes its folder's device, now the same as the existing file's.
    EXPECT_TRUE(center.isSameVolume({shm.path() + "/file", shm.path() + "/copy"}));
    EXPECT_TRUE(center.isSameVolume({path("here"), path("")}));
}

TEST_F(VKLDataCenterTest, KeepsTheListSortedAndReplacesItWhole)
{
    VKLDataCenter& center = VKLDataCenter::shared();
    EXPECT_TRUE(center.fileVolumes()->empty());
    center.setFileVolumes({volumeAt("/"), volumeAt("/Volumes/Data")});
    // A list already handed out is a snapshot: setting a new one must not alter it, so a holder
    // can go on reading its two entries.
    const VKLDataCenter::VolumeList before = center.fileVolumes();
    center.setFileVolumes({volumeAt("/")});
    EXPECT_EQ(before->size(), 2u);
    // The deeper root comes first although it was passed last, so a search from the front meets
    // the closest volume before "/".
    EXPECT_EQ(before->front().root, "/Volumes/Data");
    EXPECT_EQ(center.fileVolumes()->size(), 1u);
    // After the replacement the path has no volume of its own left, and the lookup falls back to
    // "/".
    EXPECT_EQ(center.volumeForPath("/Volumes/Data/x", VolumeLookup::belowRoot)->root, "/");
}

TEST_F(VKLDataCenterTest, StartReadsSilentlyAndAChangeReadsAgainAndAnnounces)
{
    useListing();
    VKLDataCenter& center = VKLDataCenter::shared();
    // The first reading only fills the list; nobody has seen an earlier one, so no signal is sent.
    center.startVolumeTracking();
    EXPECT_EQ(m_readings, 1);
    EXPECT_EQ(m_posts, 0);
    EXPECT_EQ(listedRoots(), QStringList{"/"});

    m_roots << "/media/STICK";
    // One notification must cause one further reading and one signal, with the new root sorted
    // ahead of "/".
    center.notifyVolumesChanged();
    EXPECT_EQ(m_readings, 2);
    EXPECT_EQ(m_posts, 1);
    EXPECT_EQ(listedRoots(), (QStringList{"/media/STICK", "/"}));
}

TEST_F(VKLDataCenterTest, AMountSeenByTheMonitorUpdatesTheList)
{
    makeDir(path("mnt"));
    // The mount happens in the child's own namespace, so the test needs no privileges on the host
    // and changes nothing there; the center watches the child's mount table instead of its own.
    tarnix::test::PrivateMountNamespace child(path("mnt"));
    if (!child.isReady())
        GTEST_SKIP() << "unprivileged mount namespaces are not available here";
    useListing(child.mountTablePath());
    VKLDataCenter::shared().startVolumeTracking();

    // Set before mounting, because the reading that the mount sets off must already find the new
    // root.
    m_roots << path("mnt");
    ASSERT_TRUE(child.mount());
    // The change arrives through the event loop, so the test keeps that loop running for up to
    // five seconds until the signal comes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_posts == 1; }, 5000));
    // One reading at the start and one for the mount; more would mean that a single mount was
    // handled repeatedly.
    EXPECT_EQ(m_readings, 2);
    EXPECT_EQ(listedRoots(), (QStringList{path("mnt"), "/"}));
}

} // namespace
