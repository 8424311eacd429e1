#include "VKLHotkeyManager.h"

#include "Core/VKLNotificationNames.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <set>

Q_LOGGING_CATEGORY(lcHotkeys, "tarnix.hotkeys")

namespace {

using enum VKLActionType;

const std::pair<VKLActionType, const char*> defaultHotkeyTexts[] = {
    {ActivateWorkspaces, "ctrl+option+cmd+w"},
    {NewWorkspace, "cmd+n"},
    {NewFolder, "shift+cmd+n"},
    {NewFolderWithSelection, "ctrl+cmd+n"},
    {Open, "cmd+o"},
    {OpenInTerminal, "cmd+t"},
    {OpenInEditor, "cmd+e"},
    {RefreshView, "cmd+r"},
    {Save, "cmd+s"},
    {Search, "cmd+f"},
    {Print, "cmd+p"},
    {Close, "cmd+w"},
    {GetInfo, "cmd+i"},
    {Duplicate, "cmd+d"},
    {QuickLook, "cmd+y"},
    {InstantSlideShow, "option+cmd+y"},
    {Trash, "cmd+⌫"},
    {Remove, "option+cmd+⌫"},
    {Undo, "cmd+z"},
    {Redo, "shift+cmd+z"},
    {Cut, "cmd+x"},
    {Copy, "cmd+c"},
    {CopyPath, "option+cmd+c"},
    {Paste, "cmd+v"},
    {MoveCopied, "option+cmd+v"},
    {SelectAll, "cmd+a"},
    {asIconsView, "cmd+1"},
    {asListView, "cmd+2"},
    {asColumnsView, "cmd+3"},
    {Sidebar, "ctrl+cmd+s"},
    {TabOverview, "shift+cmd+\\"},
    {TabBar, "shift+cmd+t"},
    {StatusBar, "cmd+/"},
    {FullScreen, "ctrl+cmd+f"},
    {GoBack, "cmd+["},
    {GoForward, "cmd+]"},
    {GoEnclosingFolder, "cmd+↑"},
    {GoDocuments, "shift+cmd+o"},
    {GoDesktop, "shift+cmd+d"},
    {GoDownloads, "option+cmd+l"},
    {GoHome, "shift+cmd+h"},
    {GoiCloudDrive, "shift+cmd+i"},
    {GoApplications, "shift+cmd+a"},
    {GoUtilities, "shift+cmd+u"},
    {GoToLocation, "cmd+l"},
    {MinimizeWindow, "cmd+m"},
    {HiddenFiles, "shift+cmd+."},
    {ZoomIn, "cmd+="},
    {ZoomOut, "cmd+-"},
    {SortByName, "ctrl+option+cmd+1"},
    {SortByKind, "ctrl+option+cmd+2"},
    {SortByDateLastOpened, "ctrl+option+cmd+3"},
    {SortByDateAdded, "ctrl+option+cmd+4"},
    {SortByDateModified, "ctrl+option+cmd+5"},
    {SortBySize, "ctrl+option+cmd+6"},
    {SortByTags, "ctrl+option+cmd+7"},
};

// One custom hotkey per element; any element without both string members makes the whole
// file unreadable. Unknown actions are skipped.
std::optional<std::map<VKLActionType, VKLHotkey>> decodeHotkeys(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        return std::nullopt;
    std::map<VKLActionType, VKLHotkey> hotkeys;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject element = value.toObject();
        const QJsonValue action = element.value(QLatin1String("action"));
        const QJsonValue hotkey = element.value(QLatin1String("hotkey"));
        if (!value.isObject() || !action.isString() || !hotkey.isString())
            return std::nullopt;
        if (auto type = VKLAction::fromIdentifier(action.toString()))
            hotkeys[*type] = VKLHotkey(hotkey.toString());
    }
    return hotkeys;
}

void moveAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qCWarning(lcHotkeys, "%s does not decode; kept as %s, the default hotkeys apply",
                  qPrintable(path), qPrintable(aside));
    else
        qCWarning(lcHotkeys, "%s does not decode and could not be moved aside", qPrintable(path));
}

} // namespace

VKLHotkeyManager::VKLHotkeyManager()
    : m_configFile(platform::dataFolder() + QStringLiteral("/hotkey.json"))
{
    for (const auto& [action, text] : defaultHotkeyTexts)
        m_defaultHotkeys.emplace_back(action, VKLHotkey(QString::fromUtf8(text)));
}

VKLHotkeyManager& VKLHotkeyManager::shared()
{
    static platform::SharedInstance<VKLHotkeyManager> instance;
    return instance.get();
}

void VKLHotkeyManager::load()
{
    m_hotkeys.clear();
    QFile file(m_configFile);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHotkeys, "%s: %s", qPrintable(m_configFile), qPrintable(file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (auto hotkeys = decodeHotkeys(bytes))
        m_hotkeys = std::move(*hotkeys);
    else
        moveAside(m_configFile);
}

void VKLHotkeyManager::save()
{
    QJsonArray array;
    for (const auto& [action, hotkey] : m_hotkeys) {
        array.append(QJsonObject{{QStringLiteral("action"), VKLAction::identifier(action)},
                                 {QStringLiteral("hotkey"), hotkey.displayString()}});
    }
    QDir().mkpath(QFileInfo(m_configFile).absolutePath());
    QSaveFile file(m_configFile);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(array).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        qCWarning(lcHotkeys, "%s: %s", qPrintable(m_configFile), qPrintable(file.errorString()));
}

void VKLHotkeyManager::setHotkey(VKLActionType action, const VKLHotkey& hotkey)
{
    m_hotkeys[action] = hotkey;
    changed();
}

void VKLHotkeyManager::resetHotkey(VKLActionType action)
{
    m_hotkeys.erase(action);
    changed();
}

void VKLHotkeyManager::resetAllHotkeys()
{
    m_hotkeys.clear();
    changed();
}

void VKLHotkeyManager::changed()
{
    save();
    platform::NotificationCenter::defaultCenter().post(
        VKLNotificationName::zu_settings_custom_hotkey_changed);
}

std::optional<VKLHotkey> VKLHotkeyManager::hotkey(VKLActionType action) const
{
    if (const auto it = m_hotkeys.find(action); it != m_hotkeys.end())
        return it->second;
    return defaultHotkey(action);
}

std::optional<VKLHotkey> VKLHotkeyManager::defaultHotkey(VKLActionType action) const
{
    for (const auto& [candidate, hotkey] : m_defaultHotkeys) {
        if (candidate == action)
            return hotkey;
    }
    return std::nullopt;
}

std::optional<VKLActionType> VKLHotkeyManager::action(const platform::KeyEvent& event) const
{
    const std::optional<QString> description = platform::shortcutDescription(event);
    if (!description)
        return std::nullopt;
    const VKLHotkey probe(*description);
    std::set<VKLActionType> overridden;
    for (const auto& [action, hotkey] : m_hotkeys) {
        if (hotkey == probe)
            return action;
        overridden.insert(action);
    }
    for (const auto& [action, hotkey] : m_defaultHotkeys) {
        if (!overridden.contains(action) && hotkey == probe)
            return action;
    }
    return std::nullopt;
}
