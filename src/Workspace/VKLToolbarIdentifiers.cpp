/*
 * Defines the identifier strings of the toolbar items and everything looked up by them: the items
 * on offer, the default arrangement, labels and tool tips. Each identifier is a function returning
 * one shared string, and the lists and lookups here go through those functions instead of spelling
 * the strings again. Labels come from the action of the same identifier except for two items named
 * here, while tool tips come from a table of their own.
 */
#include "VKLToolbarIdentifiers.h"

#include "Core/VKLConf.h"
#include "Vocabulary/VKLActionType.h"

#include <QCoreApplication>
#include <utility>

namespace VKLToolbarIdentifiers {

namespace {

// Prepends the common prefix, so "search" becomes "com.tessalwick.tarnix.search". The name is read
// as Latin-1, so keep it to plain ASCII.
QString named(const char* name)
{
    return QStringLiteral("com.tessalwick.tarnix.") + QLatin1String(name);
}

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLToolbar", text);
}

} // namespace

// Generates one accessor per identifier. The string is built on the first call and lives in a
// function-local static, so the returned reference stays valid after the call, and code running
// during static initialisation can use it without depending on the order in which source files are
// initialised.
#define TARNIX_TOOLBAR_IDENTIFIER(function, name)                                                  \
    const QString& function()                                                                      \
    {                                                                                              \
        static const QString identifier = named(name);                                             \
        return identifier;                                                                         \
    }

// The second argument ends up in saved arrangements. With a changed suffix,
// VKLToolbarArrangement::validated() no longer recognises the old string and drops the item from a
// user's list.
TARNIX_TOOLBAR_IDENTIFIER(editTag, "edit_tag")
TARNIX_TOOLBAR_IDENTIFIER(getInfo, "getinfo")
TARNIX_TOOLBAR_IDENTIFIER(fileHash, "file_hash")
TARNIX_TOOLBAR_IDENTIFIER(hiddenFiles, "hidden_files")
TARNIX_TOOLBAR_IDENTIFIER(layouts, "layouts")
TARNIX_TOOLBAR_IDENTIFIER(newFile, "newfile")
TARNIX_TOOLBAR_IDENTIFIER(newFolder, "newfolder")
TARNIX_TOOLBAR_IDENTIFIER(openInEditor, "open_in_editor")
TARNIX_TOOLBAR_IDENTIFIER(openInTerminal, "open_in_terminal")
TARNIX_TOOLBAR_IDENTIFIER(pinTop, "pintop")
TARNIX_TOOLBAR_IDENTIFIER(quickLook, "quicklook")
TARNIX_TOOLBAR_IDENTIFIER(instantSlideShow, "instant_slideshow")
TARNIX_TOOLBAR_IDENTIFIER(search, "search")
TARNIX_TOOLBAR_IDENTIFIER(share, "share")
TARNIX_TOOLBAR_IDENTIFIER(shareAirDrop, "share_airdrop")
TARNIX_TOOLBAR_IDENTIFIER(sidebar, "sidebar")
TARNIX_TOOLBAR_IDENTIFIER(trash, "trash")
TARNIX_TOOLBAR_IDENTIFIER(viewTypes, "viewtypes")
TARNIX_TOOLBAR_IDENTIFIER(deleteCurrentWorkspace, "delete_current_workspace")
TARNIX_TOOLBAR_IDENTIFIER(actions, "actions")
TARNIX_TOOLBAR_IDENTIFIER(backForward, "backforward")
TARNIX_TOOLBAR_IDENTIFIER(workspaceName, "workspace_name")
TARNIX_TOOLBAR_IDENTIFIER(quickLauncher, "quick_launcher")
TARNIX_TOOLBAR_IDENTIFIER(taskStatus, "task_status")
TARNIX_TOOLBAR_IDENTIFIER(space, "toolbar.space")
TARNIX_TOOLBAR_IDENTIFIER(flexibleSpace, "toolbar.flexible_space")

#undef TARNIX_TOOLBAR_IDENTIFIER

QStringList allowed()
{
    // No AirDrop: there is no such service on this desktop.
    return {backForward(),
            sidebar(),
            viewTypes(),
            actions(),
            editTag(),
            openInTerminal(),
            openInEditor(),
            quickLauncher(),
            getInfo(),
            fileHash(),
            quickLook(),
            instantSlideShow(),
            share(),
            trash(),
            newFolder(),
            newFile(),
            hiddenFiles(),
            taskStatus(),
            search(),
            pinTop(),
            workspaceName(),
            layouts(),
            deleteCurrentWorkspace(),
            flexibleSpace(),
            space()};
}

// The two optional items sit between the second space and quickLauncher, terminal first.
// VKLToolbarSync's insertion indices produce the same order when one is added later: without
// either, quickLauncher is at index 7, and that is where a new one goes.
QStringList defaults()
{
    QStringList list{space(), sidebar(), viewTypes(), actions(), share(), editTag(), space()};
    // The same conditions decide in VKLToolbarSync::forPane() whether these two items can be
    // enabled, so change them together.
    if (VKLConf::terminalApp().hasProgram())
        list << openInTerminal();
    if (!VKLConf::editorApp().value().isEmpty())
        list << openInEditor();
    list << quickLauncher() << space() << taskStatus() << space() << search() << flexibleSpace()
         << workspaceName() << layouts();
    return list;
}

// An empty result is normal, for instance for an identifier that matches no action or an action
// without a title; VKLToolbarArrangement::displayName() handles the empty case for its callers.
QString label(const QString& identifier)
{
    // These two are answered before the action lookup, so their text here takes precedence over
    // any action title.
    if (identifier == workspaceName())
        return tr("Workspace Name");
    if (identifier == layouts())
        return tr("Layout");
    const auto action = VKLAction::fromIdentifier(identifier);
    if (!action)
        return {};
    return VKLAction::title(*action).value_or(QString());
}

QString toolTip(const QString& identifier)
{
    // Holds accessor functions and untranslated text. The table can therefore be static: the
    // identifiers are fetched during the search, and the text is translated on every call,
    // following the translators installed at that time.
    static const std::pair<const QString& (*)(), const char*> rows[] = {
        {editTag, "Edit Tag"},
        {pinTop, "Click to toggle whether to keep the window top"},
        {hiddenFiles, "Click to toggle whether to show hidden files"},
        {newFolder, "Create a new folder in the current location"},
        {trash, "Move the selected items to the trash"},
        {getInfo, "See information about the selected files and folders"},
        {fileHash, "Calculates the hash values of the selected files."},
        {shareAirDrop, "AirDrop lets you share instantly with people nearby."},
        {quickLook, "Preview the selected items"},
        {instantSlideShow, "Show items as an instant Slideshow"},
        {search, "Start searching files"},
        {openInEditor, "Open the selected items in editor"},
        {openInTerminal, "Open the selected folders in terminal"},
        {sidebar, "Toggle sidebar display"},
        {viewTypes, "Show items as icons, in a list or in columns"},
        {actions, "Perform tasks with the selected items"},
        {backForward, "See folders you viewed previously"},
        {newFile, "Create new file"},
        {workspaceName, "Edit or switch workspaces"},
        {layouts, "Choose the layout of current workspace"},
        {deleteCurrentWorkspace, "Delete Workspace"},
    };
    // A plain search from the top; if an identifier stood in two rows, the first would win.
    for (const auto& [id, text] : rows) {
        if (identifier == id())
            return tr(text);
    }
    return {};
}

} // namespace VKLToolbarIdentifiers
