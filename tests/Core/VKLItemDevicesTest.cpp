#include "Core/VKLItemDevices.h"

#include "Core/VKLDataCenter.h"
#include "Core/VolumeFixtures.h"
#include "Support/TarnixTest.h"

#include <QHash>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

using tarnix::test::volumeAt;

namespace {

// A reader whose answers the case sets; the items under /hung never answer until released, as a
// stat on a hung network mount.
struct FakeReader {
    QHash<QString, quint64> devices;
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    std::atomic<int> reads = 0;

    std::optional<quint64> read(const QString& path)
    {
        ++reads;
        if (path.startsWith("/hung")) {
            std::unique_lock lock(mutex);
            released.wait(lock, [this] { return open; });
        }
        const auto found = devices.constFind(path);
        return found != devices.cend() ? std::optional<quint64>(*found) : std::nullopt;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        released.notify_all();
    }
};

class VKLItemDevicesTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        VKLDataCenter::shared().setFileVolumes(
            {volumeAt("/"), volumeAt("/hung"), volumeAt("/media/stick")});
    }
    FakeReader reader;
};

} // namespace

// Devices read at once decide, even where the mount table would say otherwise (a bind mount,
// a subvolume).
TEST_F(VKLItemDevicesTest, DevicesReadAtOnceDecide)
{
    reader.devices = {{"/home/a", 1}, {"/home/b", 2}, {"/media/stick/c", 1}};
    VKLItemDevices devices([this](const QString& path) { return reader.read(path); });
    EXPECT_FALSE(devices.sameVolume("/home/a", "/home/b"));
    EXPECT_TRUE(devices.sameVolume("/home/a", "/media/stick/c"));
    // Kept: the many asks of one drag read each item once.
    const int reads = reader.reads;
    for (int move = 0; move < 20; ++move)
        devices.sameVolume("/home/a", "/home/b");
    EXPECT_EQ(reader.reads, reads);
}

// A folder whose stat hangs never holds the answer: the mount table gives it, at every move of
// the drag, and the device decides once its read ends.
TEST_F(VKLItemDevicesTest, AHungReadLeavesTheAnswerToTheMountTable)
{
    reader.devices = {{"/home/a", 7}, {"/hung/share", 7}};
    const auto release = qScopeGuard([this] { reader.release(); });
    VKLItemDevices devices([this](const QString& path) { return reader.read(path); });
    for (int move = 0; move < 20; ++move)
        EXPECT_FALSE(devices.sameVolume("/home/a", "/hung/share"));
    EXPECT_EQ(reader.reads, 2) << "the hung folder was asked for again while its read hangs";
    reader.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return devices.sameVolume("/home/a", "/hung/share"); }));
}
