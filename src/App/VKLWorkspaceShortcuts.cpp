/*
 * Keeps the map of workspace names to hotkeys and passes each change on to the desktop monitor and
 * the record updater. Both are replaceable: without a monitor hotkeys are still remembered, and
 * the default updater edits the workspace file. Registering goes through removal first, so a
 * workspace holds one grab at a time.
 */
#include "VKLWorkspaceShortcuts.h"

#include "Core/VKLDataCenter.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/SharedInstance.h"

VKLWorkspaceShortcuts& VKLWorkspaceShortcuts::shared()
{
    static platform::SharedInstance<VKLWorkspaceShortcuts> instance;
    return instance.get();
}

void VKLWorkspaceShortcuts::setMonitor(std::unique_ptr<VKLGlobalShortcutMonitor> monitor)
{
    m_monitor = std::move(monitor);
}

void VKLWorkspaceShortcuts::setRecordUpdater(RecordUpdater updater)
{
    m_updater = std::move(updater);
}

bool VKLWorkspaceShortcuts::registerShortcut(const QString& workspace, const QString& text,
                                             bool writeToRecord)
{
    const VKLHotkey hotkey(text);
    if (hotkey.key.isEmpty())
        return false;
    removeShortcut(workspace);
    if (!m_monitor)
        qCInfo(lcApp) << "No global shortcut monitor: the hotkey of" << workspace
                      << "is kept but not grabbed";
    else if (!m_monitor->add(workspace, hotkey))
        qCInfo(lcApp) << "The desktop refused the global hotkey of" << workspace;
    // Stored even when the grab was refused or no monitor is set, so an entry in the map does not
    // prove that the key is grabbed.
    m_shortcuts[workspace] = hotkey;
    if (writeToRecord && m_updater)
        m_updater(workspace, hotkey.displayString());
    return true;
}

void VKLWorkspaceShortcuts::removeShortcut(const QString& name)
{
    // A copy: the caller's name may be the key that is about to go.
    const QString workspace = name;
    if (m_shortcuts.erase(workspace) == 0)
        return;
    // This also runs for a workspace whose grab was refused, so a monitor must accept a name it
    // does not hold.
    if (m_monitor)
        m_monitor->remove(workspace);
    if (m_updater)
        m_updater(workspace, std::nullopt);
}

void VKLWorkspaceShortcuts::removeAll()
{
    // Each removal erases the first entry and would invalidate an iterator, so begin is asked for
    // anew until the map is empty.
    while (!m_shortcuts.empty())
        removeShortcut(m_shortcuts.begin()->first);
}

std::optional<VKLHotkey> VKLWorkspaceShortcuts::hotkey(const QString& workspace) const
{
    if (const auto it = m_shortcuts.find(workspace); it != m_shortcuts.end())
        return it->second;
    return std::nullopt;
}

// The whole record is loaded, its hotkey replaced and the record saved, which keeps the other
// loaded fields. A record that cannot be loaded is left alone.
void VKLWorkspaceShortcuts::updateWorkspaceFile(const QString& workspace,
                                                const std::optional<QString>& text)
{
    auto& dataCenter = VKLDataCenter::shared();
    auto data = VKLDataCenter::loadSpaceData(dataCenter.spacePath(workspace));
    if (!data)
        return;
    data->hotkey = text;
    dataCenter.saveSpaceData(*data, workspace);
}
