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
        VKLConf::systemTerminalPath();
        platform::runOnMainThread(this, [this] { answered(); });
    });
}

void VKLTerminalLookup::openTerminalWhenKnown(const QStringList& paths)
{
    if (VKLConf::terminalApp().knownValue()) {
        openTerminal(paths);
        return;
    }
    m_waiting = paths;
    start();
}

void VKLTerminalLookup::answered()
{
    m_asking = false;
    Q_EMIT terminalKnown();
    if (!m_waiting)
        return;
    const QStringList paths = *std::exchange(m_waiting, std::nullopt);
    openTerminal(paths);
}
