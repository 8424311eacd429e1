/*
 * Translates stored hotkeys, a key string plus modifier bits, into Qt key sequences and menu text,
 * and lists the entries of the workspace and dock menus as plain values. keySequence joins the
 * results of the private qtKey and qtModifiers and is empty when the key has no Qt counterpart;
 * shortcutText builds on it and falls back to the raw key. The two menu builders learn about
 * hotkeys and open windows through callbacks. Nothing here keeps changing state: the tables are
 * constant.
 */
#include "VKLAppMenus.h"

#include "Platform/Runtime/KeyEvent.h"

namespace VKLAppMenus {

namespace {

using enum VKLActionType;
using namespace platform::ModifierFlag;

// Read in two ways: qtKey looks up the Qt key, and typesCharacter treats each symbol listed here
// as a key that types nothing. A new entry changes both.
constexpr std::pair<char16_t, Qt::Key> symbolKeys[] = {
    {u'↩', Qt::Key_Return},    {u'⇥', Qt::Key_Tab},    {u'␣', Qt::Key_Space},
    {u'⌫', Qt::Key_Backspace}, {u'⎋', Qt::Key_Escape}, {u'⌧', Qt::Key_Clear},
    {u'⌅', Qt::Key_Enter},     {u'↖', Qt::Key_Home},   {u'⇞', Qt::Key_PageUp},
    {u'⌦', Qt::Key_Delete},    {u'↘', Qt::Key_End},    {u'⇟', Qt::Key_PageDown},
    {u'←', Qt::Key_Left},      {u'→', Qt::Key_Right},  {u'↓', Qt::Key_Down},
    {u'↑', Qt::Key_Up},
};

std::optional<Qt::Key> qtKey(const QString& key)
{
    // The length test lets a plain "F" go on to the letters below.
    if (key.size() > 1 && key.startsWith(QLatin1Char('F'))) {
        bool ok = false;
        const int number = key.mid(1).toInt(&ok);
        // Qt numbers its function keys consecutively, so "F5" gives Key_F1 + 4 = Key_F5. "F0",
        // "F21" and words such as "Foo" give none.
        if (ok && number >= 1 && number <= 20)
            return Qt::Key(Qt::Key_F1 + number - 1);
        return std::nullopt;
    }
    if (key.size() != 1)
        return std::nullopt;
    const char16_t c = key.at(0).unicode();
    for (const auto& [symbol, qt] : symbolKeys) {
        if (symbol == c)
            return qt;
    }
    // Qt's keys of Latin-1 characters are their upper-case code points.
    const QChar upper = key.at(0).toUpper();
    // Above 0x20 leaves out control characters and the literal space, as the Space key is written
    // ␣. The range is tested after upper-casing: "ä" becomes U+00C4 and passes, while "ÿ" becomes
    // U+0178 and has no key here.
    if (upper.unicode() > 0x20 && upper.unicode() <= 0xff && upper.isPrint())
        return Qt::Key(upper.unicode());
    return std::nullopt;
}

// ⌘ is Ctrl, ⌥ Alt, ⌃ Meta, ⇧ Shift.
Qt::KeyboardModifiers qtModifiers(quint64 modifier)
{
    // The four bits are tested independently, and any other bit is ignored.
    Qt::KeyboardModifiers modifiers;
    if (modifier & Command)
        modifiers |= Qt::ControlModifier;
    if (modifier & Option)
        modifiers |= Qt::AltModifier;
    if (modifier & Control)
        modifiers |= Qt::MetaModifier;
    if (modifier & Shift)
        modifiers |= Qt::ShiftModifier;
    return modifiers;
}

} // namespace

// The list is built on the first call and then shared, so the reference stays valid while the
// program runs.
const QList<HotkeyRow>& hotkeyRows()
{
    static const QList<HotkeyRow> rows{
        {"Workspace.Delete", DeleteCurrentWorkspace},
        {"Workspace.New", NewWorkspace},
        {"Workspace.NewTab", NewWorkspaceTab},
        {"File.NewFolder", NewFolder},
        {"File.NewFolderWithSelection", NewFolderWithSelection},
        {"File.Open", Open},
        {"File.OpenInTerminal", OpenInTerminal},
        {"File.OpenInEditor", OpenInEditor},
        {"File.Save", Save},
        {"File.Print", Print},
        {"File.Close", Close},
        {"File.GetInfo", GetInfo},
        {"File.Rename", Rename},
        {"File.Compress", Compress},
        {"File.Duplicate", Duplicate},
        {"File.QuickLook", QuickLook},
        {"File.Trash", Trash},
        {"File.PutBack", PutBack},
        {"Edit.Undo", Undo},
        {"Edit.Redo", Redo},
        {"Edit.Cut", Cut},
        {"Edit.Copy", Copy},
        {"Edit.Paste", Paste},
        {"Edit.SelectAll", SelectAll},
        {"View.Refresh", RefreshView},
        {"View.asIcons", asIconsView},
        {"View.asList", asListView},
        {"View.asColumns", asColumnsView},
        {"View.Sidebar", Sidebar},
        {"View.AllTabs", TabOverview},
        {"View.TabBar", TabBar},
        {"View.StatusBar", StatusBar},
        {"View.Filter", FilterView},
        {"View.FullScreen", FullScreen},
        {"Go.Back", GoBack},
        {"Go.Forward", GoForward},
        {"Go.EnclosingFolder", GoEnclosingFolder},
        {"Go.Documents", GoDocuments},
        {"Go.Desktop", GoDesktop},
        {"Go.Downloads", GoDownloads},
        {"Go.Home", GoHome},
        {"Go.Trash", GoTrash},
        {"Go.iCloudDrive", GoiCloudDrive},
        {"Go.Applications", GoApplications},
        {"Go.Utilities", GoUtilities},
        {"Go.GoToLocation", GoToLocation},
        {"Window.Minimize", MinimizeWindow},
        {"Window.Zoom", ZoomWindow},
        {"Window.BringAllToFront", BringAllToFront},
        {"Window.FocusPaneLeft", FocusPaneLeft},
        {"Window.FocusPaneRight", FocusPaneRight},
        {"Window.FocusPaneUp", FocusPaneUp},
        {"Window.FocusPaneDown", FocusPaneDown},
        {"Window.SwapPaneLeft", SwapPaneLeft},
        {"Window.SwapPaneRight", SwapPaneRight},
        {"Window.SwapPaneUp", SwapPaneUp},
        {"Window.SwapPaneDown", SwapPaneDown},
    };
    return rows;
}

// Function keys fail the length test, as does an empty key. "F" alone counts as a character, and
// so does a single character for which qtKey finds no key.
bool typesCharacter(const QString& key)
{
    if (key.size() != 1)
        return false;
    for (const auto& [symbol, qt] : symbolKeys) {
        if (symbol == key.at(0).unicode())
            return false;
    }
    return true;
}

QKeySequence keySequence(const std::optional<VKLHotkey>& hotkey)
{
    // A missing hotkey and a key without a Qt counterpart both end as an empty sequence; a caller
    // that must tell them apart has to look at the hotkey itself, as shortcutText does.
    const auto key = hotkey ? qtKey(hotkey->key) : std::nullopt;
    if (!key)
        return {};
    return QKeySequence(QKeyCombination(qtModifiers(hotkey->modifier), *key));
}

QString shortcutText(const std::optional<VKLHotkey>& hotkey)
{
    // Without the test for an empty key, the fallback below would return modifiers with nothing
    // after them, such as "Ctrl+".
    if (!hotkey || hotkey->key.isEmpty())
        return {};
    const QKeySequence sequence = keySequence(hotkey);
    if (!sequence.isEmpty())
        return sequence.toString(QKeySequence::NativeText);
    // A key Qt has no name for keeps its own character after the modifiers' names.
    QString modifiers = QKeySequence(QKeyCombination(qtModifiers(hotkey->modifier), Qt::Key_A))
                            .toString(QKeySequence::NativeText);
    // The sequence was built with A because its name is one character long: "Ctrl+Shift+A" loses
    // it and leaves "Ctrl+Shift+", ready for the raw key.
    modifiers.chop(1);
    return modifiers + hotkey->key;
}

QList<Item> workspaceMenu(const QStringList& savedNames,
                          const std::function<std::optional<VKLHotkey>(const QString&)>& hotkey,
                          const std::optional<QString>& currentName)
{
    QList<Item> items;
    // hotkey is called once for each name, so it must hold a function. An empty currentName equals
    // no name, which leaves every workspace unchecked.
    for (const QString& name : savedNames)
        items.append(
            {Item::Kind::OpenWorkspace, name, keySequence(hotkey(name)), currentName == name});
    // These five items are added even when nothing is saved, so three workspaces make eight items
    // and none makes five, with a separator first.
    items.append({Item::Kind::Separator, {}, {}, false});
    items.append({Item::Kind::DeleteWorkspace, {}, {}, false});
    items.append({Item::Kind::Separator, {}, {}, false});
    items.append({Item::Kind::NewWorkspace, {}, {}, false});
    items.append({Item::Kind::NewWorkspaceTab, {}, {}, false});
    return items;
}

// With A, B and C saved and B open, the result is A, C, a separator and New Workspace; with all
// three open it is New Workspace alone. Unlike workspaceMenu, it sets no shortcuts or check marks.
QList<Item> dockMenu(const QStringList& savedNames,
                     const std::function<bool(const QString&)>& isOpen)
{
    QList<Item> items;
    for (const QString& name : savedNames) {
        if (!isOpen(name))
            items.append({Item::Kind::OpenWorkspace, name, {}, false});
    }
    // Must run before New Workspace is added, since it tells from the list whether any workspace
    // was listed.
    if (!items.isEmpty())
        items.append({Item::Kind::Separator, {}, {}, false});
    items.append({Item::Kind::NewWorkspace, {}, {}, false});
    return items;
}

} // namespace VKLAppMenus
