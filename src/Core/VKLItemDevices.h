#pragma once

#include "Platform/Runtime/WorkerPool.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The devices (file systems) of the items and folders a drag passes over, read on a pool of
// their own: a drag over a folder of a hung network mount, which the judge of every move of the
// pointer asks about, never stalls the window. A device read once is kept a short while (a drag
// asks many times a second) and read afresh after; until a first read ends, the mount table
// answers. Main thread, apart from the reading.
class VKLItemDevices {
public:
    // How an item's device is read (a stat); tests put a slow one in place.
    using Reader = std::function<std::optional<quint64>(const QString& path)>;

    static VKLItemDevices& shared();

    explicit VKLItemDevices(Reader reader = {});
    ~VKLItemDevices();
    VKLItemDevices(const VKLItemDevices&) = delete;
    VKLItemDevices& operator=(const VKLItemDevices&) = delete;

    // Whether both lie on one volume: by their devices where both are known within a moment,
    // else by the mounts listed above them.
    bool sameVolume(const QString& first, const QString& second);

    // How long a first read is waited for, and how long a device read is trusted.
    static constexpr std::chrono::milliseconds firstReadWait{100};
    static constexpr std::chrono::milliseconds keptFor{3000};

private:
    struct State;

    std::optional<quint64> deviceOf(const QString& path);

    std::shared_ptr<State> m_state;
    Reader m_reader;
    platform::WorkerPool m_pool;
};
