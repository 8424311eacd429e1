#pragma once

#include <QString>

// The titles and enabling of a workspace window's own menu commands, from the state they
// describe.
namespace VKLWindowMenuValidation {

QString tabBarTitle(bool tabBarShown);    // "Hide Tab Bar" / "Show Tab Bar"
QString fullScreenTitle(bool fullScreen); // "Exit Full Screen" / "Enter Full Screen"
QString statusBarTitle(bool statusShown); // "Hide Status Bar" / "Show Status Bar"
QString sidebarTitle(bool sidebarShown);  // "Hide Sidebar" / "Show Sidebar"
// Undo needs a recorded group at or after the index; redo a group after it.
bool undoEnabled(int groups, int recordIndex);
bool redoEnabled(int groups, int recordIndex);

} // namespace VKLWindowMenuValidation
