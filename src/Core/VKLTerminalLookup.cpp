/*
 * Lets launches wait for the desktop's terminal without blocking the main thread. A request runs
 * at once when the terminal is known; otherwise it is kept and start() asks on the worker, which
 * posts answered() back to the main thread. That signals terminalKnown, then runs the waiting
 * launches, then opens the waiting paths.
 */
#include "VKLTerminalLookup.h"

#include "Core/Opening.h"
#include "Core/VKLConf.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"

VKLTerminalLookup& VKLTerminalLookup::shared()
{
    static platform::SharedInstance<VKLTerminalLookup> instance;
    return instance.get();
}

VKLTerminalLookup::VKLTerminalLookup()
    : m_pool(QStringLiteral("tarnix.desktop-ask"), 1)
{}

VKLTerminalLookup::~VKLTerminalLookup() = default;

void VKLTerminalLookup::start()
{
    if (m_asking || VKLConf::systemTerminalPathKnown())
        return;
    m_asking = true;
    m_pool.run([this] {
        // The result is dropped here; the call is made so that the path is known afterwards.
        VKLConf::systemTerminalPath();
        platform::runOnMainThread(this, [this] { answered(); });
    });
}

bool VKLTerminalLookup::known()
{
    // None chosen reads as the desktop's terminal wherever a terminal is still needed.
    const std::optional<QString> chosen = VKLConf::terminalApp().knownValue();
    return chosen && (!chosen->isEmpty() || VKLConf::systemTerminalPathKnown());
}

void VKLTerminalLookup::openTerminalWhenKnown(const QStringList& paths)
{
    if (known()) {
        openTerminal(paths);
        return;
    }
    m_waiting = paths;
    start();
}

void VKLTerminalLookup::whenKnown(std::function<void()> then)
{
    if (known()) {
        then();
        return;
    }
    m_waitingLaunches.push_back(std::move(then));
    start();
}

void VKLTerminalLookup::answered()
{
    m_asking = false;
    Q_EMIT terminalKnown();
    // The list is emptied before anything runs, so a callback that calls whenKnown again adds to a
    // fresh list, not to the one being walked.
    for (const std::function<void()>& then : std::exchange(m_waitingLaunches, {}))
        then();
    if (!m_waiting)
        return;
    const QStringList paths = *std::exchange(m_waiting, std::nullopt);
    openTerminal(paths);
}
