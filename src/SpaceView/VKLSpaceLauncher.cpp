/*
 * Sorts a pane's entries into what goes to another program and what does not, then passes on the
 * paths. Opening and printing skip the call when no path is left, and so does the terminal. The
 * terminal and editor functions also report an analytics event first, even for an empty selection.
 */
#include "VKLSpaceLauncher.h"

#include "Core/Opening.h"
#include "Core/VKLAnalytics.h"
#include "Core/VKLTerminalLookup.h"

namespace VKLSpaceLauncher {

namespace {

void report(const QString& action)
{
    VKLAnalytics::shared().event(QStringLiteral("Tarnix.VKLSpaceSquareView"), action);
}

QStringList pathsOf(const Entries& entries)
{
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        paths << entry->path();
    return paths;
}

} // namespace

VKLFileEntryPtr openItems(const Entries& entries)
{
    VKLFileEntryPtr folder;
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries) {
        // Each browsable folder replaces the one before, so of several only the last is returned
        // and the others are not opened.
        if (entry->isBrowsableFolder())
            folder = entry;
        else
            paths << entry->path();
    }
    if (!paths.isEmpty())
        openItems(paths);
    return folder;
}

void openInTerminal(const Entries& entries)
{
    report(QStringLiteral("open terminal"));
    const QStringList paths = pathsOf(entries);
    if (!paths.isEmpty())
        VKLTerminalLookup::shared().openTerminalWhenKnown(paths);
}

void openInEditor(const Entries& entries)
{
    report(QStringLiteral("open editor"));
    openInEditor(pathsOf(entries));
}

void print(const Entries& entries)
{
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        if (!entry->isEffectiveFolder())
            paths << entry->path();
    if (!paths.isEmpty())
        printItems(paths);
}

} // namespace VKLSpaceLauncher
