/*
 * Turns a launcher's stored file and argument lists into what a launch is given. Both public
 * functions share one replacement step, which swaps whole entries for the pane's folder or
 * selection. files() then makes URLs of the result and drops what is not one, while arguments()
 * passes the entries on as they are.
 */
#include "VKLQuickLauncherExpansion.h"

#include "Platform/Files/FileName.h"

namespace {

const QString selectionsPlaceholder = QStringLiteral("$selections");
const QString rootPlaceholder = QStringLiteral("$workspace_root");

// Each entry with the placeholders that have a value replaced by it.
QStringList expanded(const QStringList& entries, const std::optional<QString>& workspaceRoot,
                     const std::optional<QStringList>& selections)
{
    QStringList result;
    for (const QString& entry : entries) {
        // One entry can become several or none: with /x and /y selected, "-n", "$selections" gives
        // "-n", "/x", "/y"; with an empty selection only "-n" is left.
        if (entry == selectionsPlaceholder && selections)
            result.append(*selections);
        else if (entry == rootPlaceholder && workspaceRoot)
            result.append(*workspaceRoot);
        else
            result.append(entry);
    }
    return result;
}

} // namespace

QList<QUrl> VKLQuickLauncherExpansion::files(const VKLQuickLauncher& launcher,
                                             const std::optional<QString>& workspaceRoot,
                                             const std::optional<QStringList>& selections)
{
    QList<QUrl> urls;
    for (const QString& entry :
         expanded(launcher.files.value_or(QStringList()), workspaceRoot, selections)) {
        if (entry.startsWith(QLatin1Char('/'))) {
            urls.append(platform::fileUrlFromPath(entry));
            continue;
        }
        const QUrl url(entry, QUrl::StrictMode);
        // A plain word such as "notes.txt" parses as a relative URL, so the scheme is required as
        // well. This also drops a placeholder that had no value.
        if (url.isValid() && !url.scheme().isEmpty())
            urls.append(url);
    }
    return urls;
}

QStringList VKLQuickLauncherExpansion::arguments(const VKLQuickLauncher& launcher,
                                                 const std::optional<QString>& workspaceRoot,
                                                 const std::optional<QStringList>& selections)
{
    return expanded(launcher.args.value_or(QStringList()), workspaceRoot, selections);
}
