#pragma once

#include "Platform/Desktop/DesktopEntry.h"
#include "VKLAppIndexData.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace platform {
class MimeAssociations;
}

// Turns one desktop entry into the record of the application index: the entry's Name (and
// its translation), Exec and Icon, its MIME types as the mimeapps.list files adjust them for
// its ID, and its desktop actions that take files as its Services. One reader serves one scan
// on one thread: it looks each TryExec program up once.
class VKLDesktopEntryReader {
public:
    VKLDesktopEntryReader(const platform::MimeAssociations& associations, QStringList desktops);

    // Absent for an entry that cannot be started here (hidden, no command, its TryExec
    // program missing, not an application); such an entry still hides one of the same ID in a
    // later folder.
    std::optional<VKLAppIndexData> record(const platform::DesktopEntry& entry,
                                          qint64 modifiedSeconds) const;

private:
    QStringList types(const platform::DesktopEntry& entry) const;
    bool isLaunchable(const platform::DesktopEntry& entry) const;
    bool programExists(const QString& program) const;

    const platform::MimeAssociations& m_associations;
    QStringList m_desktops;
    // TryExec programs looked up so far: many entries name the same one.
    mutable QHash<QString, bool> m_programs;
};
