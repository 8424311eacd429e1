#pragma once

#include "DesktopEntry.h"
#include "Platform/Runtime/XdgDirectories.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The applications installed for this user: every desktop entry in the "applications"
// folders, read once when the index is made. A file in a sub-folder gets the ID of its
// relative path with "/" turned into "-" (kde/konsole.desktop is kde-konsole.desktop); when
// two folders hold the same ID the earlier folder wins, even when its entry is hidden or not
// launchable, which is how a user removes or overrides a system entry.
class DesktopEntryIndex {
public:
    explicit DesktopEntryIndex(const QStringList& applicationFolders = xdgApplicationFolders(),
                               const QString& locale = messagesLocale());
    // From entries already read: each launchable application with the position in `folders`
    // of the folder it comes from (-1 for one from elsewhere), in the index's order.
    DesktopEntryIndex(QStringList folders, std::vector<std::pair<DesktopEntry, int>> applications);

    // The installed applications as the program knows them now: what the installed source
    // answers (the application index keeps a current list), else the folders read afresh.
    // Any thread.
    static std::shared_ptr<const DesktopEntryIndex> current();
    using Source = std::function<std::shared_ptr<const DesktopEntryIndex>()>;
    // An empty source (or one answering nothing) goes back to reading the folders.
    static void setSource(Source source);

    const QStringList& folders() const { return m_folders; }
    // The launchable applications, by folder and then by ID. Entries marked NoDisplay are
    // included (they still open files); menus leave them out.
    const std::vector<DesktopEntry>& applications() const { return m_applications; }
    // The launchable application with this ID.
    std::optional<DesktopEntry> application(const QString& id) const;
    bool contains(const QString& id) const { return m_byId.contains(id); }
    // Position in folders() of the folder the application comes from; -1 when unknown.
    int folderIndex(const QString& id) const;
    // The application whose Exec runs `program` (a full path, or a name compared with the
    // names of the entries' programs), preferring one shown in menus.
    std::optional<DesktopEntry> applicationForExecutable(const QString& program) const;

private:
    struct Found {
        QString path;
        int folder;
    };
    static void collect(const QString& folder, const QString& prefix, int folderIndex,
                        QHash<QString, Found>& found, QStringList& order);

    QStringList m_folders;
    std::vector<DesktopEntry> m_applications;
    QHash<QString, qsizetype> m_byId;
    QHash<QString, int> m_folderOf;
};

} // namespace platform
