/*
 * Decides whether two paths lie on one volume by comparing device numbers that pool threads read
 * and a table keeps. The caller waits, briefly, only for a path with no finished read in the
 * table; for a stale entry it takes the old device at once while a new read runs. When either
 * device is unknown, the mount roots known to the data centre are compared instead. Jobs share
 * ownership of the table and its mutex, so these outlive a read still running.
 */
#include "VKLItemDevices.h"

#include "Core/VKLDataCenter.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/SharedInstance.h"

#include <QHash>
#include <condition_variable>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// Past this many items the kept devices start again.
constexpr qsizetype kMaxKept = 2000;

// A gone item (a drop target being renamed) answers by its folder.
std::optional<quint64> statDevice(const QString& path)
{
    const platform::FileSystem& files = platform::FileSystem::shared();
    auto facts = files.attributesOfItem(path);
    if (!facts)
        facts = files.attributesOfItem(platform::parentFolder(path));
    return facts ? std::optional<quint64>(facts->device) : std::nullopt;
}

} // namespace

struct VKLItemDevices::State {
    struct Entry {
        std::optional<quint64> device;
        Clock::time_point readAt;
        bool read = false;
        bool reading = false;
    };
    std::mutex mutex;
    std::condition_variable arrived;
    QHash<QString, Entry> entries;
};

VKLItemDevices& VKLItemDevices::shared()
{
    static platform::SharedInstance<VKLItemDevices> instance;
    return instance.get();
}

VKLItemDevices::VKLItemDevices(Reader reader)
    : m_state(std::make_shared<State>())
    , m_reader(reader ? std::move(reader) : Reader(statDevice))
    , m_pool(QStringLiteral("tarnix.devices"), 2)
{}

VKLItemDevices::~VKLItemDevices() = default;

bool VKLItemDevices::sameVolume(const QString& first, const QString& second)
{
    const auto one = deviceOf(first);
    const auto other = deviceOf(second);
    if (one && other)
        return *one == *other;
    const VKLDataCenter& centre = VKLDataCenter::shared();
    const auto volume = [&centre](const QString& path) {
        const auto found = centre.volumeForPath(path, VolumeLookup::rootOrBelow);
        return found ? std::optional<QString>(found->root) : std::nullopt;
    };
    return volume(first) == volume(second);
}

std::optional<quint64> VKLItemDevices::deviceOf(const QString& path)
{
    std::unique_lock lock(m_state->mutex);
    if (m_state->entries.size() > kMaxKept)
        m_state->entries.clear();
    auto& entry = m_state->entries[path];
    const bool fresh = entry.read && Clock::now() - entry.readAt < keptFor;
    if (fresh || entry.reading)
        return entry.device;
    // Set under the lock before the job is queued, so further calls for this path do not start a
    // second read.
    entry.reading = true;
    const bool firstRead = !entry.read;
    m_pool.run([state = m_state, reader = m_reader, path] {
        // The read runs without the lock, so a hung one does not block questions about other
        // paths.
        const auto device = reader(path);
        std::lock_guard lock(state->mutex);
        // Looked up by path again, since the table may have been cleared during the read; the
        // entry is then made anew.
        auto& entry = state->entries[path];
        entry = {device, Clock::now(), true, false};
        state->arrived.notify_all();
    });
    if (!firstRead)
        return entry.device;
    // Most reads take microseconds: the answer of this very move comes from the device then.
    m_state->arrived.wait_for(lock, firstReadWait, [&] {
        const auto found = m_state->entries.constFind(path);
        return found != m_state->entries.cend() && found->read;
    });
    // The wait releases the lock and a worker may change the table meanwhile, so the earlier
    // reference is not used again.
    const auto found = m_state->entries.constFind(path);
    return found != m_state->entries.cend() ? found->device : std::nullopt;
}
