/*
 * Manages two sorts of shortcuts: keys for actions inside the program and keys grabbed for the
 * whole desktop. Action keys come from m_hotkeys, the user's choices kept in a JSON file, laid
 * over m_defaultHotkeys; action() turns a key event into an action and hotkey() does the reverse.
 * Workspace keys live in the workspaces' own records and are registered in m_spaceActions, while
 * texts that could not be registered wait in m_unregisteredTexts. load() has to run before any
 * custom or desktop-wide key applies. Later changes update the maps first, then the file or
 * record.
 */
#include "VKLHotkeyManager.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSettingsChanges.h"
#include "Core/VKLWorkspaceOpener.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/SmallFile.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <set>

Q_LOGGING_CATEGORY(lcHotkeys, "tarnix.hotkeys")

namespace {

using enum VKLActionType;

constexpr qint64 maxHotkeyFileSize = 1024 * 1024;

// cmd is Ctrl, option Alt, ctrl the Super key, as everywhere. No default takes a key the
// Linux desktops keep for themselves (VKLReservedKeys): none holds Super, and Ctrl+Alt stays off
// the arrows, Delete, Backspace, T and L.
const std::pair<VKLActionType, const char*> defaultHotkeyTexts[] = {
    {ActivateWorkspaces, "option+cmd+w"},
    {NewWorkspace, "cmd+n"},
    {NewFolder, "shift+cmd+n"},
    {NewFolderWithSelection, "option+cmd+n"},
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
    {Remove, "shift+⌦"},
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
    {Sidebar, "option+cmd+s"},
    {TabOverview, "shift+cmd+\\"},
    {TabBar, "shift+cmd+t"},
    {StatusBar, "cmd+/"},
    {FullScreen, "shift+cmd+f"},
    {GoBack, "cmd+["},
    {GoForward, "cmd+]"},
    {GoEnclosingFolder, "cmd+↑"},
    {GoDocuments, "shift+cmd+o"},
    {GoDesktop, "shift+cmd+d"},
    {GoDownloads, "shift+cmd+l"},
    {GoHome, "shift+cmd+h"},
    {GoiCloudDrive, "shift+cmd+i"},
    {GoApplications, "shift+cmd+a"},
    {GoUtilities, "shift+cmd+u"},
    {GoToLocation, "cmd+l"},
    {MinimizeWindow, "cmd+m"},
    {HiddenFiles, "shift+cmd+."},
    {ZoomIn, "cmd+="},
    {ZoomOut, "cmd+-"},
    {SortByName, "option+cmd+1"},
    {SortByKind, "option+cmd+2"},
    {SortByDateLastOpened, "option+cmd+3"},
    {SortByDateAdded, "option+cmd+4"},
    {SortByDateModified, "option+cmd+5"},
    {SortBySize, "option+cmd+6"},
    {SortByTags, "option+cmd+7"},
    // Between panes: Alt+arrows are Back, Forward and Enclosing Folder, and the window managers
    // keep Ctrl+Alt, Alt+Shift (openbox), Ctrl+Alt+Shift and Super with the arrows.
    {FocusPaneLeft, "shift+cmd+←"},
    {FocusPaneRight, "shift+cmd+→"},
    {FocusPaneUp, "shift+cmd+↑"},
    {FocusPaneDown, "shift+cmd+↓"},
    {SwapPaneLeft, "shift+option+H"},
    {SwapPaneRight, "shift+option+L"},
    {SwapPaneUp, "shift+option+K"},
    {SwapPaneDown, "shift+option+J"},
    // The keys of the Linux desktop's file managers, after the program's own (the first key of
    // an action is the one its menu item shows).
    {Trash, "⌦"},
    {Rename, "F2"},
    {RefreshView, "F5"},
    {GoToLocation, "F6"},
    {OpenInTerminal, "F4"},
    {GoEnclosingFolder, "option+↑"},
    {GoBack, "option+←"},
    {GoForward, "option+→"},
    {GoBack, "⌫"},
    // The earlier keys between panes, where the window manager leaves them.
    {FocusPaneDown, "option+↓"},
    {SwapPaneLeft, "shift+option+←"},
    {SwapPaneRight, "shift+option+→"},
    {SwapPaneUp, "shift+option+↑"},
    {SwapPaneDown, "shift+option+↓"},
    {HiddenFiles, "cmd+h"},
    // Ctrl+I, the filter's key elsewhere, is Properties here; "/" types nothing in a name.
    {FilterView, "/"},
};

// One custom hotkey per element; any element without both string members makes the whole
// file unreadable. Unknown actions are skipped.
std::optional<std::map<VKLActionType, VKLHotkey>> decodeHotkeys(const QByteArray& bytes)
{
    // Malformed JSON gives a null document, which is no array, so it fails the same way as a wrong
    // top-level value.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        return std::nullopt;
    std::map<VKLActionType, VKLHotkey> hotkeys;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject element = value.toObject();
        const QJsonValue action = element.value(QLatin1String("action"));
        const QJsonValue hotkey = element.value(QLatin1String("hotkey"));
        // toObject() on another kind of value gives an empty object, so the lookups above do no
        // harm before this check.
        if (!value.isObject() || !action.isString() || !hotkey.isString())
            return std::nullopt;
        // A later element for the same action replaces the earlier one. An empty hotkey text still
        // makes an entry: the action then has no key, and its defaults do not come back.
        if (auto type = VKLAction::fromIdentifier(action.toString()))
            hotkeys[*type] = VKLHotkey(hotkey.toString());
    }
    return hotkeys;
}

void moveAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".damaged");
    // QFile::rename() does not overwrite, so an older copy would block the move. Only the latest
    // damaged file is kept.
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qCWarning(lcHotkeys, "%s does not decode; kept as %s, the default hotkeys apply",
                  qPrintable(path), qPrintable(aside));
    else
        qCWarning(lcHotkeys, "%s does not decode and could not be moved aside", qPrintable(path));
}

void readHotkeyFile(const QString& path, std::map<VKLActionType, VKLHotkey>& hotkeys)
{
    if (!platform::FileSystem::shared().itemExists(path))
        return;
    // Read without blocking: a pipe or a device in the file's place is refused, not waited on.
    const std::optional<QByteArray> bytes =
        platform::readSmallRegularFile(platform::encodeFileName(path), maxHotkeyFileSize);
    // Unlike a file that does not decode, one that cannot be read stays where it is.
    if (!bytes) {
        qCWarning(lcHotkeys, "%s cannot be read as a small regular file; the default hotkeys apply",
                  qPrintable(path));
        return;
    }
    // The map is replaced only after the whole file has decoded, so a broken element never leaves
    // half of the user's hotkeys in force.
    if (auto decoded = decodeHotkeys(*bytes))
        hotkeys = std::move(*decoded);
    else
        moveAside(path);
}

// Keeps the workspace shortcuts with their workspaces when the data centre renames or
// deletes one.
class FollowingWorkspaceHotkeys : public VKLWorkspaceHotkeys {
public:
    explicit FollowingWorkspaceHotkeys(VKLHotkeyManager& manager)
        : m_manager(manager)
    {}
    void moveHotkey(const QString& from, const QString& to) override
    {
        m_manager.moveWorkspaceShortcut(from, to);
    }
    void removeHotkey(const QString& name) override { m_manager.unregisterWorkspaceShortcut(name); }

private:
    VKLHotkeyManager& m_manager;
};

} // namespace

VKLHotkeyManager::VKLHotkeyManager()
    : m_configFile(platform::dataFolder() + QStringLiteral("/hotkey.json"))
{
    // Table order is kept on purpose: defaultHotkey() returns the first match, so an action's
    // first line is its main key.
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
    // Cleared first, because readHotkeyFile() leaves the map as it is when there is no usable
    // file.
    m_hotkeys.clear();
    readHotkeyFile(m_configFile, m_hotkeys);
    // Needs the custom hotkeys read above, since hotkey() prefers them to the default.
    registerActivateWorkspaces();
    registerSavedWorkspaces();
    // The follower keeps a reference to this manager, so the manager must outlive its use by the
    // data centre.
    VKLDataCenter::shared().setWorkspaceHotkeys(std::make_unique<FollowingWorkspaceHotkeys>(*this));
}

void VKLHotkeyManager::save()
{
    QJsonArray array;
    // Only the user's own choices are written. An action missing from the file follows the
    // built-in table, including any later change to it.
    for (const auto& [action, hotkey] : m_hotkeys) {
        array.append(QJsonObject{{QStringLiteral("action"), VKLAction::identifier(action)},
                                 {QStringLiteral("hotkey"), hotkey.displayString()}});
    }
    QDir().mkpath(QFileInfo(m_configFile).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier file whole. The new hotkeys then still apply in memory.
    QSaveFile file(m_configFile);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(array).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        qCWarning(lcHotkeys, "%s: %s", qPrintable(m_configFile), qPrintable(file.errorString()));
}

void VKLHotkeyManager::setHotkey(VKLActionType action, const VKLHotkey& hotkey)
{
    // A hotkey without a key is stored too; that is how an action is left with no key at all.
    m_hotkeys[action] = hotkey;
    if (action == ActivateWorkspaces)
        registerActivateWorkspaces();
    changed();
}

void VKLHotkeyManager::resetHotkey(VKLActionType action)
{
    // Erasing differs from storing an empty hotkey: the built-in keys of the action apply again.
    m_hotkeys.erase(action);
    if (action == ActivateWorkspaces)
        registerActivateWorkspaces();
    changed();
}

void VKLHotkeyManager::resetAllHotkeys()
{
    m_hotkeys.clear();
    save();
    registerActivateWorkspaces();
    // The names are copied first because unregisterWorkspaceShortcut() erases from both maps,
    // which would invalidate a loop running over them. A name found in both is harmless: its
    // second call finds nothing left.
    std::vector<QString> names;
    for (const auto& [name, shortcut] : m_spaceActions)
        names.push_back(name);
    for (const auto& [name, text] : m_unregisteredTexts)
        names.push_back(name);
    for (const QString& name : names)
        unregisterWorkspaceShortcut(name);
    // The signal is sent directly instead of through changed(), as the file is already saved, and
    // only after the workspace shortcuts are gone.
    Q_EMIT VKLSettingsChanges::shared().customHotkeysChanged();
}

void VKLHotkeyManager::changed()
{
    save();
    Q_EMIT VKLSettingsChanges::shared().customHotkeysChanged();
}

void VKLHotkeyManager::registerActivateWorkspaces()
{
    // Made once and then reused, so that a new key replaces the registration it holds instead of
    // adding a second one.
    if (!m_globalActivateWorkspaces)
        m_globalActivateWorkspaces.emplace([this] { activateWorkspaces(); },
                                           QStringLiteral("activate-workspaces"),
                                           VKLAction::title(ActivateWorkspaces).value_or(QString()));
    const std::optional<VKLHotkey> key = hotkey(ActivateWorkspaces);
    // Only a warning: the key is still passed on below, where registerHotkey() declines to grab it
    // and drops the earlier one. Inside the program action() goes on matching it.
    if (key && !key->key.isEmpty() && !key->suitsWholeDesktop())
        qCWarning(lcHotkeys,
                  "the key %s of \"%s\" holds no Ctrl or Alt; not grabbed for the desktop",
                  qPrintable(key->displayString()),
                  qPrintable(VKLAction::identifier(ActivateWorkspaces)));
    m_globalActivateWorkspaces->registerHotkey(key);
}

void VKLHotkeyManager::registerSavedWorkspaces()
{
    VKLDataCenter& center = VKLDataCenter::shared();
    // Without a workspace folder there are no records to read.
    if (!QFileInfo(center.spacePath()).isDir())
        return;
    for (const QString& name : center.spaceNames()) {
        const auto data = VKLDataCenter::loadSpaceData(center.spacePath(name));
        if (!data || !data->hotkey)
            continue;
        // A record written before keys were checked may hold a bare key (Return): grabbing it
        // would take it from every program. The text stays in the record, unused.
        const VKLHotkey stored(*data->hotkey);
        if (!stored.key.isEmpty() && !stored.suitsWholeDesktop())
            qCWarning(lcHotkeys,
                      "the workspace \"%s\" keeps the key %s, which holds no Ctrl or Alt; "
                      "not grabbed for the desktop",
                      qPrintable(name), qPrintable(stored.displayString()));
        // Nothing is written back, as the text has just come from the record. A text that cannot
        // be registered is remembered, so that a later save of the workspace's open window does
        // not lose it.
        if (!registerWorkspaceShortcut(name, *data->hotkey, false))
            m_unregisteredTexts[name] = *data->hotkey;
    }
}

bool VKLHotkeyManager::registerWorkspaceShortcut(const QString& name, const QString& hotkeyText,
                                                 bool persist)
{
    VKLGlobalShortcutMonitor& monitor = VKLGlobalShortcutMonitor::shared();
    const VKLHotkey hotkey(hotkeyText);
    // These failures change nothing: an earlier shortcut of the workspace and its stored text both
    // stay.
    if (!hotkey.suitsWholeDesktop() || !monitor.canMakeShortcut(hotkey))
        return false;
    // The new key is grabbed before the old one is let go: when the desktop refuses it, the
    // workspace keeps the shortcut that works instead of showing one that never fires.
    const auto registration = monitor.add(hotkey, [this](auto fired) { activateWorkspace(fired); });
    if (!registration)
        return false;
    // The description follows the registration because it is addressed by the id that add()
    // returned.
    describeWorkspaceShortcut(*registration, name);
    if (const auto found = m_spaceActions.find(name); found != m_spaceActions.end()) {
        monitor.remove(found->second.registration);
        // The entry goes before the record is rewritten, since an open window is given whatever
        // storedWorkspaceHotkey() finds at that moment.
        m_spaceActions.erase(found);
        storeWorkspaceHotkey(name, std::nullopt);
    }
    // Entered before the store call below: for an open window the text written comes from this
    // map, not from hotkeyText.
    m_spaceActions[name] = {*registration, hotkey};
    m_unregisteredTexts.erase(name);
    if (persist)
        storeWorkspaceHotkey(name, hotkeyText);
    return true;
}

void VKLHotkeyManager::unregisterWorkspaceShortcut(const QString& name)
{
    // The kept text is forgotten first for the same reason: storedWorkspaceHotkey() would
    // otherwise hand it back to an open window and the record would keep it.
    const bool hadText = m_unregisteredTexts.erase(name) > 0;
    const auto found = m_spaceActions.find(name);
    if (found == m_spaceActions.end()) {
        // A workspace with only a kept text has nothing to release on the desktop, but its record
        // still has to be cleared. With neither, no record is touched.
        if (hadText)
            storeWorkspaceHotkey(name, std::nullopt);
        return;
    }
    VKLGlobalShortcutMonitor::shared().remove(found->second.registration);
    m_spaceActions.erase(found);
    storeWorkspaceHotkey(name, std::nullopt);
}

// Answers only for shortcuts that are registered; a text that is merely kept counts as none.
std::optional<VKLHotkey> VKLHotkeyManager::workspaceHotkey(const QString& name) const
{
    const auto found = m_spaceActions.find(name);
    if (found == m_spaceActions.end())
        return std::nullopt;
    return found->second.hotkey;
}

std::optional<QString> VKLHotkeyManager::storedWorkspaceHotkey(const QString& name) const
{
    // A registered shortcut comes back in the normal glyph form, a kept text exactly as the record
    // had it.
    if (const auto registered = workspaceHotkey(name))
        return registered->displayString();
    if (const auto kept = m_unregisteredTexts.find(name); kept != m_unregisteredTexts.end())
        return kept->second;
    return std::nullopt;
}

void VKLHotkeyManager::moveWorkspaceShortcut(const QString& from, const QString& to)
{
    if (from == to)
        return;
    if (const auto kept = m_unregisteredTexts.find(from); kept != m_unregisteredTexts.end()) {
        // Copied because erasing the entry destroys the string that kept refers to.
        const QString text = kept->second;
        m_unregisteredTexts.erase(kept);
        m_unregisteredTexts[to] = text;
    }
    const auto found = m_spaceActions.find(from);
    if (found == m_spaceActions.end())
        return;
    // The file moved with its hotkey; only the registration changes its name.
    const WorkspaceShortcut shortcut = found->second;
    m_spaceActions.erase(found);
    // A shortcut already held under the new name is released first. Overwriting its entry alone
    // would lose the id and leave the key grabbed with no workspace to open.
    if (const auto replaced = m_spaceActions.find(to); replaced != m_spaceActions.end())
        VKLGlobalShortcutMonitor::shared().remove(replaced->second.registration);
    m_spaceActions[to] = shortcut;
    // The desktop identifier is built from the name, so it has to be given again after a rename.
    describeWorkspaceShortcut(shortcut.registration, to);
}

void VKLHotkeyManager::describeWorkspaceShortcut(VKLGlobalShortcutMonitor::Registration registration,
                                                 const QString& name)
{
    // The identifier outlives a launch, so the desktop keeps a trigger the user changed there;
    // names are percent-encoded so that any file name makes a plain identifier.
    VKLGlobalShortcutMonitor::shared().describe(
        registration,
        QStringLiteral("workspace-") + QString::fromLatin1(QUrl::toPercentEncoding(name)),
        QCoreApplication::translate("VKLHotkeyManager", "Open the workspace “%1”").arg(name));
}

void VKLHotkeyManager::activateWorkspaces()
{
    const QStringList names = VKLDataCenter::shared().spaceNames();
    // Several workspaces need a choice, and without a chooser set the press does nothing. A single
    // one opens directly, and with none the default name is used.
    if (names.size() > 1) {
        if (m_showChooser)
            m_showChooser();
        return;
    }
    openWorkspace(names.isEmpty() ? VKLConf::defaultSpaceName() : names.first());
}

// The callback carries only the registration id, and the name is looked up at each press. A
// renamed workspace therefore opens under its new name without being registered again.
void VKLHotkeyManager::activateWorkspace(VKLGlobalShortcutMonitor::Registration registration)
{
    for (const auto& [name, shortcut] : m_spaceActions) {
        if (shortcut.registration != registration)
            continue;
        // The record may have been removed while the shortcut stayed registered; such a press
        // opens nothing.
        if (QFileInfo::exists(VKLDataCenter::shared().spacePath(name)))
            openWorkspace(name);
        return;
    }
}

void VKLHotkeyManager::openWorkspace(const QString& name)
{
    if (VKLWorkspaceWindow* window =
            VKLWorkspaceOpener::shared().openWorkspaceWindow(name, false, false))
        window->showWindow();
}

// Callers bring m_spaceActions and m_unregisteredTexts up to date first. An open window is given
// the text those maps yield, and the text argument serves only the record on disk.
void VKLHotkeyManager::storeWorkspaceHotkey(const QString& name, const std::optional<QString>& text)
{
    // An open window writes its whole record, with the shortcut registered for it now.
    if (VKLWorkspaceWindow* window = VKLWorkspaceOpener::shared().openedWorkspaceWindow(name)) {
        // When the window does not save, the record on disk is changed below instead.
        if (window->saveWithHotkey(storedWorkspaceHotkey(name)))
            return;
    }
    VKLDataCenter& center = VKLDataCenter::shared();
    auto data = VKLDataCenter::loadSpaceData(center.spacePath(name));
    // A workspace without a readable record gets none made for it, and an unchanged text causes no
    // write.
    if (!data || data->hotkey == text)
        return;
    data->hotkey = text;
    center.saveSpaceData(*data, name);
}

// The user's entry wins, even one without a key. If Copy is set to "cmd+d", Duplicate, whose
// default that is, has no hotkey until it gets one of its own.
std::optional<VKLHotkey> VKLHotkeyManager::hotkey(VKLActionType action) const
{
    if (const auto it = m_hotkeys.find(action); it != m_hotkeys.end())
        return it->second;
    const std::optional<VKLHotkey> fallback = defaultHotkey(action);
    // Another action's own hotkey on the same key takes it: two holders of one key would
    // make both unreachable, and the user's choice wins over the built-in one.
    if (fallback && std::any_of(m_hotkeys.begin(), m_hotkeys.end(),
                                [&](const auto& custom) { return custom.second == *fallback; }))
        return std::nullopt;
    return fallback;
}

// Gives the first key in table order: for Trash, which has two lines, that is "cmd+⌫" and not "⌦".
std::optional<VKLHotkey> VKLHotkeyManager::defaultHotkey(VKLActionType action) const
{
    for (const auto& [candidate, hotkey] : m_defaultHotkeys) {
        if (candidate == action)
            return hotkey;
    }
    return std::nullopt;
}

// Gives the built-in keys whatever the user has set; for GoBack that is "cmd+[", "option+←" and
// "⌫", in this order.
std::vector<VKLHotkey> VKLHotkeyManager::defaultHotkeys(VKLActionType action) const
{
    std::vector<VKLHotkey> keys;
    for (const auto& [candidate, hotkey] : m_defaultHotkeys) {
        if (candidate == action)
            keys.push_back(hotkey);
    }
    return keys;
}

std::optional<VKLActionType> VKLHotkeyManager::action(const platform::KeyEvent& event) const
{
    const std::optional<QString> description = platform::shortcutDescription(event);
    if (!description)
        return std::nullopt;
    // The event's text goes through the same parser as the stored hotkeys, so the comparison does
    // not depend on how either was spelled.
    const VKLHotkey probe(*description);
    std::set<VKLActionType> overridden;
    // Custom hotkeys are searched first, so the user's key beats a default on the same key. Should
    // two custom entries share a key, the action that sorts first in the map gets it.
    for (const auto& [action, hotkey] : m_hotkeys) {
        if (hotkey == probe)
            return action;
        // One custom entry switches off all the built-in keys of its action: with a custom key for
        // Trash, neither "cmd+⌫" nor "⌦" reaches it any more.
        overridden.insert(action);
    }
    for (const auto& [action, hotkey] : m_defaultHotkeys) {
        // The set is complete here, as the loop above ends early only when it returns. Among
        // defaults on the same key the earlier table line wins.
        if (!overridden.contains(action) && hotkey == probe)
            return action;
    }
    return std::nullopt;
}
