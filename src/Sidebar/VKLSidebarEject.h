#pragma once

#include "Platform/Desktop/ProcessRunner.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QObject;
namespace platform {
struct MountEntry;
}

// Unmounting and ejecting a volume from its sidebar row. A block device is unmounted through
// udisks and then powered off when the volume is ejectable (a drive that refuses to power off
// after a good unmount is no failure); a FUSE mount is released with fusermount3, or with the
// older fusermount where fusermount3 is not installed; any other
// mount (network shares) with umount. Every command is an argument list run through the shared
// ProcessRunner, never a shell.
class VKLSidebarEject {
public:
    struct Plan {
        platform::LaunchCommand unmount;
        // Run instead when the unmount's program could not be started.
        std::optional<platform::LaunchCommand> unmountFallback;
        std::optional<platform::LaunchCommand> powerOff;
    };

    // The commands for the mount at `root`: the top one of that mount point in the table.
    // None when the table does not list it.
    static std::optional<Plan> plan(const QString& root, bool ejectable,
                                    const std::vector<platform::MountEntry>& mounts);

    // Runs the plan on the calling thread (a worker): the unmount (or its fallback), then the
    // power-off. None
    // on success, else the failure's text ("busy" when the target is busy).
    static std::optional<QString> run(const Plan& plan);

    // On a worker: ejects the volume of the row (`name`, its `root`), then on the main thread,
    // unless `context` has gone, `done` on success or the failure alert; the mount table comes
    // from `readMountTable` (the system's by default).
    static void eject(const QString& name, const QString& root, bool ejectable,
                      const QObject* context, std::function<void()> done,
                      std::function<QByteArray()> readMountTable = {});

    // The alert text of a failure: the busy sentence with the volume's name, else the text.
    static QString failureMessage(const QString& name, const QString& failure);

    static constexpr int timeoutMs = 120000; // an unmount flushes pending writes first
    static inline const QString busy = QStringLiteral("busy");
};
