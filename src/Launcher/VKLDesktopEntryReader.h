#pragma once

#include "Platform/Desktop/DesktopEntry.h"
#include "VKLAppIndexData.h"

#include <QHash>
#include <QStringList>
#include <optional>

// Turns one desktop entry into the record of the application index: the entry's Name (and
// its translation), Exec and Icon, its MIME types as the mimeapps.list files adjust them for
// its ID, and its desktop actions that take files as its Services. One reader serves one scan
// on one thread: it looks each TryExec program up once.
class VKLDesktopEntryReader {
public:
    explicit VKLDesktopEntryReader(QStringList desktops);

    // Whether the entry can be started here: not hidden, with a command, its TryExec program
    // present, an application. One that cannot gets no record, yet still hides one of the
    // same ID in a later folder.
    bool isLaunchable(const platform::DesktopEntry& entry) const;
    // The record of a launchable entry; `added` and `removed` are the types the association
    // lists add to and take from its ID.
    VKLAppIndexData record(const platform::DesktopEntry& entry, qint64 modifiedSeconds,
                           const QStringList& added, const QStringList& removed) const;

private:
    bool programExists(const QString& program) const;

    QStringList m_desktops;
    // TryExec programs looked up so far: many entries name the same one.
    mutable QHash<QString, bool> m_programs;
};
