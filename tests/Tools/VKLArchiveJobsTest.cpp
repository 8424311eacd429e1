#include "Tools/VKLArchiveJobs.h"

#include "Core/VKLRunningWork.h"
#include "Support/TarnixTest.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QThreadPool>

using tarnix::test::TarnixTest;

namespace {

// Archives are written on their own pool, listed as running work while they write, and
// stopped and joined by their owner.
class VKLArchiveJobsTest : public TarnixTest {
protected:
    // A file deflate takes its time over, so the writing is caught in the middle.
    QString bigFile(const QString& name)
    {
        QByteArray noise(32 << 20, Qt::Uninitialized);
        QRandomGenerator generator(7);
        generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        writeFile(path(name), noise);
        return path(name);
    }

    std::shared_ptr<VKLZipArchiver> startWriting(const QString& item, const QString& archive)
    {
        EXPECT_TRUE(VKLZipArchiver::reserveArchivePath(archive, nullptr));
        auto archiver = std::make_shared<VKLZipArchiver>(QStringList{item},
                                                         QList<VKLFileArchiveFilter>{}, true);
        VKLArchiveJobs::shared().start(archiver, archive, nullptr, {}, {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return archiver->bytesDone() > 0; }, 30000));
        return archiver;
    }
};

} // namespace

// While an archive is being written, none of Qt's global pool is taken (Qt Gui waits for that
// pool in its fills and scales); quitting's stop ends it and nothing stays under its name.
TEST_F(VKLArchiveJobsTest, WritesOffTheGlobalPoolAndAStopLeavesNothing)
{
    const QString archive = path("big.bin.zip");
    const auto archiver = startWriting(bigFile("big.bin"), archive);
    EXPECT_EQ(VKLRunningWork::shared().titles(), QStringList{"Compressing “big.bin.zip”..."});
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);

    VKLRunningWork::shared().stopAll();
    ASSERT_TRUE(QTest::qWaitFor([] { return VKLRunningWork::shared().isEmpty(); }, 30000));
    EXPECT_TRUE(archiver->isStopped());
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
}

// The program's end stops what still writes and waits for it: nothing is left half-written.
TEST_F(VKLArchiveJobsTest, ShutDownStopsAndJoins)
{
    const QString archive = path("big.bin.zip");
    const auto archiver = startWriting(bigFile("big.bin"), archive);
    VKLArchiveJobs::shared().shutDown();
    EXPECT_TRUE(archiver->isStopped());
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
}
