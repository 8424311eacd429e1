/*
 * Reads which application the desktop opens folders with and builds the shell commands that make
 * this program the viewer or put another one back. The associations are asked twice: with all
 * config folders for the current viewer, and without the first folder for the one to restore. Both
 * commands come from the same builder, which quotes the desktop id.
 */
#include "VKLFolderViewerState.h"

#include "Core/VKLDefaultFolderViewer.h"
#include "Platform/Desktop/MimeAssociations.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const QString folderType = QStringLiteral("inode/directory");

// The viewer without the user's own choices: the first folder is $XDG_CONFIG_HOME.
std::optional<QString> systemViewer(const platform::DesktopEntryIndex& index,
                                    const QStringList& configFolders, const QStringList& desktops)
{
    // With fewer than two folders mid(1) gives an empty list, so no size check is needed.
    const platform::MimeAssociations system(index, configFolders.mid(1), desktops);
    for (const platform::DesktopEntry& entry : system.applicationsForMimeType(folderType)) {
        // compare gives 0 for equal ids, so a nonzero result means another program; the first such
        // entry wins.
        if (entry.id.compare(VKLDefaultFolderViewer::ownDesktopEntryId(), Qt::CaseInsensitive))
            return entry.id;
    }
    return std::nullopt;
}

} // namespace

QString VKLFolderViewerState::shellQuoted(const QString& word)
{
    // At least one character is needed to match, so an empty word is quoted as '' and stays an
    // argument.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9._+@%=:,/-]+$"));
    if (safe.match(word).hasMatch())
        return word;
    QString quoted = word;
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString VKLFolderViewerState::defaultCommand(const QString& desktopId)
{
    return QStringLiteral("xdg-mime default ") + shellQuoted(desktopId) + QLatin1Char(' ') +
           folderType + QLatin1Char(';');
}

VKLFolderViewerState VKLFolderViewerState::read(const platform::DesktopEntryIndex& index,
                                                const QStringList& configFolders,
                                                const QStringList& desktops)
{
    VKLFolderViewerState state;
    const platform::MimeAssociations associations(index, configFolders, desktops);
    if (const auto viewer = associations.defaultApplication(folderType)) {
        state.viewerId = viewer->id;
        state.viewerName = viewer->name;
        state.viewerIcon = viewer->icon;
    } else {
        state.viewerName = QCoreApplication::translate("VKLFolderViewerState", "File Manager");
        state.viewerIcon = QStringLiteral("system-file-manager");
    }
    state.setupCommand = defaultCommand(VKLDefaultFolderViewer::ownDesktopEntryId());
    if (const auto restore = systemViewer(index, configFolders, desktops))
        state.restoreCommand = defaultCommand(*restore);
    return state;
}
