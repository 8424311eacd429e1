/*
 * Unmounts a volume away from the main thread and reports the outcome back on it. eject registers
 * the work as running, then a worker reads the mount table, has plan choose the commands and run
 * execute them. The result returns to the main thread, where the work is unregistered and either
 * the callback or an alert follows. Failures travel as text, with none meaning success.
 */
#include "VKLSidebarEject.h"

#include "Core/VKLRunningWork.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Files/MountTable.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

namespace {

// The ejects' own threads: an unmount may wait up to two minutes for pending writes.
platform::WorkerPool& workers()
{
    static platform::SharedInstance<platform::WorkerPool> instance;
    return instance.get(
        [] { return std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.eject"), 2); });
}

} // namespace

// Chooses by the source first and the file system type second. A source of /dev/sdb1 gives
// "udisksctl unmount --block-device /dev/sdb1", even when the type is fuseblk; a type such as
// fuse.sshfs with a remote source gives "fusermount3 -u" and the root. `ejectable` matters only
// for block devices.
std::optional<VKLSidebarEject::Plan>
VKLSidebarEject::plan(const QString& root, bool ejectable,
                      const std::vector<platform::MountEntry>& mounts)
{
    // Stacked mounts: the last line of a mount point is the one visible there.
    const auto found = std::find_if(mounts.rbegin(), mounts.rend(),
                                    [&](const auto& mount) { return mount.mountPoint == root; });
    if (found == mounts.rend())
        return std::nullopt;
    Plan plan;
    if (found->source.startsWith(QStringLiteral("/dev/"))) {
        const QStringList device = {QStringLiteral("--block-device"), found->source};
        plan.unmount = {
            QStringLiteral("udisksctl"), QStringList{QStringLiteral("unmount")} + device, {}};
        if (ejectable)
            plan.powerOff = platform::LaunchCommand{
                QStringLiteral("udisksctl"), QStringList{QStringLiteral("power-off")} + device, {}};
    } else if (found->fileSystemType.startsWith(QStringLiteral("fuse"))) {
        plan.unmount = {QStringLiteral("fusermount3"), {QStringLiteral("-u"), root}, {}};
        plan.unmountFallback =
            platform::LaunchCommand{QStringLiteral("fusermount"), {QStringLiteral("-u"), root}, {}};
    } else {
        plan.unmount = {QStringLiteral("umount"), {root}, {}};
    }
    return plan;
}

std::optional<QString> VKLSidebarEject::run(const Plan& plan)
{
    auto& runner = platform::ProcessRunner::shared();
    platform::ProcessResult result = runner.run(plan.unmount, timeoutMs);
    // Remembers which program ran last, so that a start failure names the fallback when that was
    // tried too.
    const platform::LaunchCommand* ran = &plan.unmount;
    // Only a program that did not start leads to the fallback; an unmount that ran and failed is
    // not tried a second time.
    if (!result.started && plan.unmountFallback) {
        ran = &*plan.unmountFallback;
        result = runner.run(*ran, timeoutMs);
    }
    if (!result.succeeded()) {
        const QString output = QString::fromLocal8Bit(result.standardError).trimmed();
        // Busy is looked for before the other causes, and returned as the marker that
        // failureMessage later turns into a sentence with the volume's name.
        if (output.contains(QStringLiteral("target is busy")) ||
            output.contains(QStringLiteral("is busy")))
            return busy;
        if (!result.started)
            return QCoreApplication::translate("VKLTarnixSidebarView", "“%1” could not be started.")
                .arg(ran->program);
        if (result.timedOut)
            return QCoreApplication::translate("VKLTarnixSidebarView",
                                               "The volume did not unmount in time.");
        return output.isEmpty() ? QCoreApplication::translate("VKLTarnixSidebarView",
                                                              "The volume could not be unmounted.")
                                : output;
    }
    // Reached only after a good unmount. It has a time limit of its own, so a block device can
    // hold the worker for up to four minutes, two for each command.
    if (plan.powerOff)
        runner.run(*plan.powerOff, timeoutMs);
    return std::nullopt;
}

QString VKLSidebarEject::failureMessage(const QString& name, const QString& failure)
{
    if (failure == busy)
        return QCoreApplication::translate("VKLTarnixSidebarView",
                                           "Can’t eject “%1”, the disk is busy now.")
            .arg(name);
    return failure;
}

void VKLSidebarEject::eject(const QString& name, const QString& root, bool ejectable,
                            const QObject* context, std::function<void()> done,
                            std::function<QByteArray()> readMountTable)
{
    if (!readMountTable)
        readMountTable = [] { return platform::MountTable::read(); };
    // Becomes null when the context is destroyed, which may happen while the worker is busy. A
    // null context counts as gone from the start, so neither the callback nor an alert would
    // follow.
    QPointer<const QObject> guard(context);
    // An unmount cannot be cut short (udisks or the kernel finish it whatever we do); a stop
    // only drops its outcome, so quitting does not report it.
    auto abandoned = std::make_shared<bool>(false);
    const VKLRunningWork::Id id = VKLRunningWork::shared().add(
        QCoreApplication::translate("VKLTarnixSidebarView", "Ejecting “%1”...").arg(name),
        [abandoned] { *abandoned = true; });
    // Captures by copy, because the name, root and callback arrive as references or locals that
    // are gone once eject returns.
    workers().run([=] {
        const auto commands = plan(root, ejectable, platform::MountTable::parse(readMountTable()));
        // The volume may have been unmounted between the click and this read. No plan then exists,
        // and that is reported as a failure instead of running a command.
        const std::optional<QString> failure =
            commands ? run(*commands)
                     : QCoreApplication::translate("VKLTarnixSidebarView",
                                                   "The volume is no longer mounted.");
        platform::runOnMainThread([=] {
            // Unregistered before the early return, so the entry disappears even when the outcome
            // is dropped.
            VKLRunningWork::shared().remove(id);
            if (!guard || *abandoned)
                return;
            if (!failure) {
                if (done)
                    done();
                return;
            }
            platform::AlertMessage alert;
            alert.text = failureMessage(name, *failure);
            platform::AlertPresenter::shared().showMessage(alert);
        });
    });
}
