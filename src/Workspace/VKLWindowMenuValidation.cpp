/*
 * Picks menu titles from on/off states, and decides undo and redo from the number of recorded
 * groups and the current index.
 */
#include "VKLWindowMenuValidation.h"

#include <QCoreApplication>

namespace VKLWindowMenuValidation {

namespace {
QString tr(const char* text)
{
    // The context string is part of the translation lookup, so it must match the one in the
    // translation files.
    return QCoreApplication::translate("VKLTarnixWindow", text);
}
} // namespace

QString tabBarTitle(bool tabBarShown)
{
    return tabBarShown ? tr("Hide Tab Bar") : tr("Show Tab Bar");
}

QString fullScreenTitle(bool fullScreen)
{
    return fullScreen ? tr("Exit Full Screen") : tr("Enter Full Screen");
}

QString statusBarTitle(bool statusShown)
{
    return statusShown ? tr("Hide Status Bar") : tr("Show Status Bar");
}

QString sidebarTitle(bool sidebarShown)
{
    return sidebarShown ? tr("Hide Sidebar") : tr("Show Sidebar");
}

bool undoEnabled(int groups, int recordIndex)
{
    // With three groups, index 2 allows only undo, index -1 only redo, and index 0 both.
    return groups > 0 && recordIndex >= 0;
}

bool redoEnabled(int groups, int recordIndex)
{
    return groups > 0 && recordIndex < groups - 1;
}

} // namespace VKLWindowMenuValidation
