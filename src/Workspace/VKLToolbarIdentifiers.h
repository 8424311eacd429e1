#pragma once

#include <QString>
#include <QStringList>

// The identifiers of a workspace window's toolbar items. The user's arrangement is stored as
// these strings, so they never change. Twenty-two are the identifiers of the actions of the same
// name; task_status and quick_launcher name no action; the two spaces are the strip's own.
namespace VKLToolbarIdentifiers {

const QString& editTag();                // "com.tessalwick.tarnix.edit_tag"
const QString& getInfo();                // "com.tessalwick.tarnix.getinfo"
const QString& fileHash();               // "com.tessalwick.tarnix.file_hash"
const QString& hiddenFiles();            // "com.tessalwick.tarnix.hidden_files"
const QString& layouts();                // "com.tessalwick.tarnix.layouts"
const QString& newFile();                // "com.tessalwick.tarnix.newfile"
const QString& newFolder();              // "com.tessalwick.tarnix.newfolder"
const QString& openInEditor();           // "com.tessalwick.tarnix.open_in_editor"
const QString& openInTerminal();         // "com.tessalwick.tarnix.open_in_terminal"
const QString& pinTop();                 // "com.tessalwick.tarnix.pintop"
const QString& quickLook();              // "com.tessalwick.tarnix.quicklook"
const QString& instantSlideShow();       // "com.tessalwick.tarnix.instant_slideshow"
const QString& search();                 // "com.tessalwick.tarnix.search"
const QString& share();                  // "com.tessalwick.tarnix.share"
const QString& shareAirDrop();           // "com.tessalwick.tarnix.share_airdrop"
const QString& sidebar();                // "com.tessalwick.tarnix.sidebar"
const QString& trash();                  // "com.tessalwick.tarnix.trash"
const QString& viewTypes();              // "com.tessalwick.tarnix.viewtypes"
const QString& deleteCurrentWorkspace(); // "com.tessalwick.tarnix.delete_current_workspace"
const QString& actions();                // "com.tessalwick.tarnix.actions"
const QString& backForward();            // "com.tessalwick.tarnix.backforward"
const QString& workspaceName();          // "com.tessalwick.tarnix.workspace_name"
const QString& quickLauncher();          // "com.tessalwick.tarnix.quick_launcher"
const QString& taskStatus();             // "com.tessalwick.tarnix.task_status"
const QString& space();                  // a fixed gap
const QString& flexibleSpace();          // a gap that takes the strip's spare width

// What the customisation offers, in its order (26 entries).
QStringList allowed();
// The arrangement of a window whose user saved none: 16 entries, plus open_in_terminal and
// open_in_editor while their settings name a program. Read from the settings on every call.
QStringList defaults();
// The label under an item and in the overflow menu; empty where the item sets its own.
QString label(const QString& identifier);
// The tool tip; empty for share, quick_launcher, task_status and unknown identifiers.
QString toolTip(const QString& identifier);

} // namespace VKLToolbarIdentifiers
