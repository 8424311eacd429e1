#pragma once

#include "DesktopEntryIndex.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Which applications open which file types, as the freedesktop MIME-applications rules say:
// the user's and the system's mimeapps.list files ("[Default Applications]", "[Added
// Associations]", "[Removed Associations]"), each with its desktop-specific variant
// ("gnome-mimeapps.list" for XDG_CURRENT_DESKTOP=GNOME) in front, read in the order
// $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, then each applications folder of the index; and the types
// the installed entries list under MimeType. A type without an application of its own falls
// back to the types it is a kind of (text/x-csrc to text/plain), as the shared MIME database
// relates them (all but the raw-data type every file is a kind of). All files are read when the
// object is made.
class MimeAssociations {
public:
    explicit MimeAssociations(DesktopEntryIndex index,
                              const QStringList& configFolders = xdgConfigFolders(),
                              const QStringList& desktops = xdgCurrentDesktops());
    // Over the applications the program knows now (DesktopEntryIndex::current()) by default.
    explicit MimeAssociations(
        std::shared_ptr<const DesktopEntryIndex> index = DesktopEntryIndex::current(),
        const QStringList& configFolders = xdgConfigFolders(),
        const QStringList& desktops = xdgCurrentDesktops());

    const DesktopEntryIndex& index() const { return *m_index; }
    // The same lists over other applications of the same folders, without reading again.
    std::shared_ptr<const MimeAssociations>
    overIndex(std::shared_ptr<const DesktopEntryIndex> index) const;

    // The types the lists add to the application with this desktop-file ID, and those they
    // take from it ("[Added Associations]", "[Removed Associations]"), each once.
    QStringList typesAddedFor(const QString& id) const;
    QStringList typesRemovedFor(const QString& id) const;

    // The application that opens files of the type when the user asks for no other: the first
    // installed one named as default for the type, else its most preferred associated one;
    // only a type without either asks the types it is a kind of, nearest first, the same way.
    std::optional<DesktopEntry> defaultApplication(const QString& mimeType) const;
    // Every application that can open the type: the default first, then the associated ones
    // of the type in order of preference, then those of the types it is a kind of.
    std::vector<DesktopEntry> applicationsForMimeType(const QString& mimeType) const;

    // The same for a file, by the type the MIME database gives it (content and name).
    std::optional<DesktopEntry> defaultApplicationForFile(const QString& path) const;
    std::vector<DesktopEntry> applicationsForFile(const QString& path) const;

private:
    struct ListFile {
        int folder; // index folder it lies in; -1 for a configuration folder
        QHash<QString, QStringList> defaults;
        QHash<QString, QStringList> added;
        QHash<QString, QStringList> removed;
    };
    void read(const QString& path, int folder);
    QStringList typeChain(const QString& mimeType) const;
    std::optional<QString> explicitDefault(const QString& type) const;
    QStringList associated(const QString& type) const;
    std::vector<DesktopEntry> entries(const QStringList& ids) const;

    std::shared_ptr<const DesktopEntryIndex> m_index;
    std::vector<ListFile> m_lists;
    // The same lists by desktop-file ID.
    QHash<QString, QStringList> m_addedById;
    QHash<QString, QStringList> m_removedById;
};

} // namespace platform
