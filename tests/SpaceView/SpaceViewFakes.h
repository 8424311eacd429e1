/*
 * Lets a test drive menu and dispatch code with nothing real behind it, then read back what was
 * asked. The content view, pane and command fakes store their calls in public lists, and the
 * catalog answers from containers the test fills beforehand. Answers such as which actions the
 * pane takes or whether pasting is possible are plain fields, to be set before the code under test
 * runs. Two helpers flatten entries and menus into string lists for comparison, and a third builds
 * catalog applications with predictable fields.
 */
#pragma once

// Recording stand-ins for what a content view's menus and dispatcher talk to: the view's own
// slots, the pane, the commands built elsewhere and the application catalog.

#include "SpaceView/VKLSpaceCommands.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "Vocabulary/VKLApplicationCatalog.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QStringList>
#include <algorithm>

namespace tarnix::test {

// Keeps order and duplicates; the entries must not be null.
inline QStringList pathsOf(const std::vector<VKLFileEntryPtr>& entries)
{
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        paths << entry->path();
    return paths;
}

// A menu level as its titles: "-" for a separator, "Title>" for a submenu.
inline QStringList menuTitles(const VKLMenuDescription& menu)
{
    QStringList words;
    // The separator test comes first, so a separator's title is never looked at. Submenus are
    // marked but not entered; to check one, call this again on its own menu.
    for (const VKLMenuItemDescription& item : menu.items)
        words << (item.isSeparator() ? QStringLiteral("-")
                  : item.submenu     ? item.title + ">"
                                     : item.title);
    return words;
}

// A content view without a control; records the slots the dispatcher calls.
class RecordingContent : public VKLSpaceContent {
public:
    void beginRename(const VKLFileEntryPtr& entry) override { renamed.push_back(entry); }
    void insertNewEntries(const std::vector<VKLFileEntryPtr>& entries) override
    {
        // Each call adds one inner list, so a single insert of two entries differs from two
        // inserts of one.
        inserted.push_back(entries);
    }
    void moveToTrash(const std::vector<VKLFileEntryPtr>& entries) override
    {
        trashed.push_back(entries);
    }

    std::vector<VKLFileEntryPtr> renamed;
    std::vector<std::vector<VKLFileEntryPtr>> inserted;
    std::vector<std::vector<VKLFileEntryPtr>> trashed;
};

// The pane: answers the actions it is told to take and records the rest it is asked.
class RecordingPane : public VKLSpaceViewDelegate {
public:
    void showPrepareError(VKLSpaceStatus) override {}
    void updateTouchBarItems() override {}
    bool perform(VKLActionType action, const std::vector<VKLFileEntryPtr>* entries) override
    {
        // Recorded before the answer is worked out, so actions the pane takes are listed as well
        // as those it declines.
        offered.push_back(action);
        // Keeps a null pointer (nullopt) apart from an empty list, and copies the entries so they
        // outlast the caller's vector. The element at an index belongs to the action at the same
        // index in the offered list.
        offeredEntries.push_back(entries ? std::optional(*entries) : std::nullopt);
        return std::find(handles.begin(), handles.end(), action) != handles.end();
    }
    std::optional<QString> startPath() const override { return start; }
    void updateStartPath(const std::optional<QString>& path) override
    {
        // Later reads of the start path see this value, while the update list keeps the full
        // history, including resets to nullopt.
        start = path;
        startPathUpdates.push_back(path);
    }
    std::vector<VKLSpaceSquareViewMoveDirection> canMoveDirs() const override { return moveDirs; }
    void moveViewTo(VKLSpaceSquareViewMoveDirection direction) override
    {
        movedTo.push_back(direction);
    }

    std::vector<VKLActionType> handles;
    std::vector<VKLActionType> offered;
    std::vector<std::optional<std::vector<VKLFileEntryPtr>>> offeredEntries;
    std::optional<QString> start;
    std::vector<std::optional<QString>> startPathUpdates;
    std::vector<VKLSpaceSquareViewMoveDirection> moveDirs;
    std::vector<VKLSpaceSquareViewMoveDirection> movedTo;
};

// Each command call as one line: its name and the paths (or arguments) it got.
class RecordingCommands : public VKLSpaceCommands {
public:
    void copyEntries(const Entries& e) override { record("copy", e); }
    void cutEntries(const Entries& e) override { record("cut", e); }
    bool canPaste() const override { return pasteable; }
    void paste(const VKLFileEntryPtr& folder, bool move) override
    {
        // A missing folder is written as "-", so a paste without a target can be told apart:
        // "paste - copy".
        calls << QStringLiteral("paste %1 %2")
                     .arg(folder ? folder->path() : "-", move ? "move" : "copy");
    }
    // Wraps the folder in a one-element list; it must not be null, since its path is read.
    void newFolder(const VKLFileEntryPtr& folder) override { record("newFolder", {folder}); }
    void newFile(const QString& name, const VKLFileEntryPtr& folder) override
    {
        // Both values go into one arg call, so a "%1" or "%2" inside a file name is not taken for
        // a placeholder.
        calls << QStringLiteral("newFile %1 %2").arg(name, folder->path());
    }
    void newFolderWithItems(const Entries& e) override { record("newFolderWithItems", e); }
    void deleteImmediately(const Entries& e) override { record("delete", e); }
    void duplicate(const Entries& e) override { record("duplicate", e); }
    void compress(const Entries& e) override { record("compress", e); }
    void shareViaAirDrop(const Entries& e) override { record("airdrop", e); }
    void showFileHash(const Entries& e) override { record("hash", e); }
    void toggleQuickLook() override { calls << QStringLiteral("quicklook"); }
    void instantSlideShow() override { calls << QStringLiteral("slideshow"); }
    void changeSort(VKLSpaceViewColumnId column, bool ascending, bool foldersOnTop) override
    {
        calls << QStringLiteral("sort %1 %2 %3")
                     .arg(rawValue(column), ascending ? "up" : "down",
                          foldersOnTop ? "folders-first" : "mixed");
    }
    void editTags(const Entries& e) override { record("tags", e); }

    // Copying /a and /b gives "copy /a,/b"; an empty list leaves the name and its trailing space,
    // "copy ".
    void record(const char* name, const Entries& entries)
    {
        calls << QString::fromLatin1(name) + QLatin1Char(' ') +
                     pathsOf(entries).join(QLatin1Char(','));
    }

    QStringList calls;
    bool pasteable = false;
};

// A catalog answered from lists the test fills in.
class FakeCatalog : public VKLApplicationCatalog {
public:
    std::vector<VKLCatalogApp> apps() const override { return all; }
    std::vector<VKLCatalogApp> apps(const std::vector<VKLCatalogFileType>& types) const override
    {
        // Holds the types of the latest query alone. The answer is the same list whatever types
        // are asked for, so a test checks the question separately.
        askedTypes = types;
        return openers;
    }
    std::vector<VKLCatalogService> services(const VKLCatalogApp& app,
                                            const std::vector<VKLCatalogFileType>&) const override
    {
        // Looked up by the application's identifier, with the file types ignored; an application
        // without an entry has no services.
        const auto found = servicesByApp.find(app.identifier);
        return found == servicesByApp.end() ? std::vector<VKLCatalogService>{} : found->second;
    }
    std::optional<QString> defaultHandler(const QString& type) const override
    {
        // A type missing from the map means no default handler, which differs from a handler
        // stored as an empty string.
        const auto found = defaults.find(type);
        return found == defaults.end() ? std::nullopt : std::optional(found->second);
    }
    void scanIfNeeded() override { ++scans; }
    void rememberSelectedApp(const QString& path) override { remembered << path; }

    std::vector<VKLCatalogApp> all;
    std::vector<VKLCatalogApp> openers;
    std::map<QString, std::vector<VKLCatalogService>> servicesByApp;
    std::map<QString, QString> defaults;
    mutable std::vector<VKLCatalogFileType> askedTypes;
    int scans = 0;
    QStringList remembered;
};

// Path and icon name are derived from the identifier: "x.desktop" gives "/apps/x.desktop" and
// "icon-x.desktop". Distinct identifiers therefore give distinct paths.
inline VKLCatalogApp catalogApp(const QString& name, const QString& id,
                                std::optional<QString> version = std::nullopt)
{
    VKLCatalogApp app;
    app.name = name;
    app.identifier = id;
    app.versionShort = std::move(version);
    app.path = QStringLiteral("/apps/") + id;
    app.iconName = QStringLiteral("icon-") + id;
    return app;
}

} // namespace tarnix::test
