#pragma once

#include "Model/VKLFileEntry.h"
#include "SpaceView/VKLApplicationChooser.h"
#include "Vocabulary/VKLApplicationCatalog.h"

#include <optional>
#include <vector>

class VKLSpaceContent;
struct VKLMenuDescription;

// The "Open With" submenu of the context menu: the entries' common default application first,
// marked "default", then the others that open their types by name, then "Other..." to choose
// any installed application in the chooser. A choice opens all the menu's entries with it.
class VKLOpenWithMenu {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    VKLOpenWithMenu(VKLSpaceContent& content, VKLApplicationCatalog& catalog);

    void append(VKLMenuDescription& menu, const Entries& entries);

    // The applications behind the items of the last submenu: the default one (tag -1) and the
    // others in menu order (tag = index). Kept until the next submenu is built.
    const std::optional<VKLCatalogApp>& openWithDefaultApp() const { return m_defaultApp; }
    const std::vector<VKLCatalogApp>& openWithApps() const { return m_apps; }

    // A click on an application item: a tag that indexes the list, else the default.
    void openWithApp(int tag);
    // Opens the menu's entries with the application of a desktop file or an executable.
    void openEntries(const QString& applicationPath);
    // "Other...": shows the chooser of applications without waiting for it. Its answer opens
    // the files the menu was for and, when asked to, makes the application the user's default
    // for their type.
    void chooseOtherApplication();

    // The types of the entries and their common default application (lower case); none when
    // two entries with a default disagree.
    struct Types {
        std::vector<VKLCatalogFileType> types;
        std::optional<QString> commonDefault;
    };
    Types typesOf(const Entries& entries) const;

private:
    VKLApplicationChoiceRequest choiceRequest(const Entries& entries) const;
    void openWithChoice(const QStringList& paths, const QString& mimeType,
                        const VKLApplicationChoice& choice);
    void openPaths(const QStringList& paths, const QString& applicationPath);
    void addNamedDefault(std::vector<VKLCatalogApp>& apps, const QString& identifier) const;
    void appendApp(VKLMenuDescription& menu, const VKLCatalogApp& app, bool showVersion, int tag);

    VKLSpaceContent& m_content;
    VKLApplicationCatalog& m_catalog;
    std::optional<VKLCatalogApp> m_defaultApp;
    std::vector<VKLCatalogApp> m_apps;
};

// Sorts applications by display name, as the desktop compares names; equal names keep their
// order.
void sortAppsByDisplayName(std::vector<VKLCatalogApp>& apps);
