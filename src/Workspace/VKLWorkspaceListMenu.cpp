/*
 * Builds the menu description from the selection count and the host's kind; each command reports
 * its tag through one shared callback.
 */
#include "VKLWorkspaceListMenu.h"

#include <QCoreApplication>

namespace VKLWorkspaceListMenu {

namespace {

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLTarnixsPopTableView", text);
}

} // namespace

VKLMenuDescription describe(int selectedCount, bool multiTypeShow,
                            const std::function<void(int tag)>& chosen)
{
    VKLMenuDescription menu;
    const auto add = [&](const char* title, Tag tag) {
        menu.addCommand(localized(title),
                        [chosen, tag] {
                            if (chosen)
                                chosen(tag);
                        })
            .tag = tag;
    };
    if (selectedCount > 0) {
        if (multiTypeShow) {
            add("Show in Tab", showInTab);
            add("Show in Window", showInWindow);
        } else {
            // Shares its tag with "Show in Window", so the receiver cannot tell the two titles
            // apart.
            add("Show", showInWindow);
        }
    }
    // With nothing selected, this separator comes first and only "New" follows.
    menu.addSeparator();
    if (selectedCount == 1)
        add("Rename", rename);
    add("New", create);
    if (selectedCount > 0)
        add("Delete", remove);
    return menu;
}

} // namespace VKLWorkspaceListMenu
