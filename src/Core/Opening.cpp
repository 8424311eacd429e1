/*
 * Sorts paths by where they should go and starts the window or program for each group. openPaths()
 * either fills the configured workspace directly or cuts the requests into batches, which a timer
 * later passes to showSpaceWindow(). Launches of desktop entries run inside callbacks given to
 * whenTerminalReady(); these hold copies of their data, because they may run after the calling
 * function has returned. Files are recorded as recently used only once their launch or URL request
 * has succeeded.
 */
#include "Opening.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSysConf.h"
#include "Core/VKLWorkspaceOpener.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/DesktopActions.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Desktop/MimeAssociations.h"
#include "Platform/Desktop/RecentFilesRecorder.h"
#include "Platform/Desktop/SystemDesktop.h"
#include "Platform/Desktop/TerminalCommand.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "VKLDefaultFolderViewer.h"
#include "VKLOpenFileError.h"
#include "VKLOpeningSupport.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

using namespace VKLOpeningSupport;
using platform::DesktopEntry;

namespace {

constexpr int newWorkspaceDelayMilliseconds = 100;

void scheduleNewWorkspace(const QList<VKLSpaceParams>& batch)
{
    // The batch is copied into the callback because openPaths() clears its own list right after
    // this call. The workspace itself is created only when the timer fires, and the application
    // object as context cancels the call if it is destroyed first.
    QTimer::singleShot(newWorkspaceDelayMilliseconds, QCoreApplication::instance(), [batch] {
        showSpaceWindow(VKLWorkspaceOpener::shared().createSpace(), batch);
    });
}

QStringList withoutTagPaths(const QStringList& paths)
{
    QStringList kept;
    for (const QString& path : paths) {
        if (!isTagPath(path))
            kept.append(path);
    }
    return kept;
}

bool programExists(const QString& program)
{
    return !program.isEmpty() && platform::FileSystem::shared().fileExists(program);
}

// A chosen terminal that is gone is named; with none chosen and none installed, that is said.
void showTerminalMissing(const QString& terminal)
{
    // A path alone does not prove a choice: one that is among the built-in terminal paths gets the
    // general message below as well.
    if (!terminal.isEmpty() && !VKLConf::builtinTerminalPaths().contains(terminal)) {
        showCouldNotStart(lastPathComponent(terminal));
        return;
    }
    showOpenFileFailure(std::make_exception_ptr(VKLOpenFileError{
        0, QCoreApplication::translate("VKLUtils",
                                       "No terminal application is installed. Looked for: %1. "
                                       "Set the terminal to use in Preferences › Quick Launch "
                                       "› Open in Terminal.")
               .arg(platform::terminalsLookedFor().join(QStringLiteral(", ")))}));
}

// "<application>/<action>": the application by desktop-file ID (".desktop" optional) or name,
// the action by its ID or name.
bool matchesName(const QString& wanted, const QString& id, const QString& name)
{
    // For the ID "viewer.desktop" both "viewer" and "viewer.desktop" match. The comparison is
    // case-sensitive.
    return wanted == id || wanted == name || wanted + QStringLiteral(".desktop") == id;
}

// Files handed to an application join the desktop's recent files, as the other file managers
// record them; folders do not.
void recordRecentUse(const QStringList& paths, const QString& exec)
{
    std::vector<platform::RecentFiles::Use> uses;
    for (const QString& path : paths) {
        // Links are followed, so a link to a folder is left out just like a folder. Items whose
        // attributes cannot be had are skipped too.
        const auto facts = platform::FileSystem::shared().attributesFollowingLinks(path);
        if (!facts || facts->type == platform::ItemType::directory)
            continue;
        uses.push_back({path, typeIdentifier(path).value_or(QString()), exec});
    }
    platform::RecentFilesRecorder::shared().record(std::move(uses));
}

} // namespace

void openPaths(const QStringList& paths, bool showFolderAsRoot)
{
    QList<VKLSpaceParams> requests = spaceParamsForPaths(paths, showFolderAsRoot);
    const QString workspace = VKLConf::openToWorkspace().value();
    if (!workspace.isEmpty()) {
        auto* window = VKLWorkspaceOpener::shared().openWorkspaceWindow(workspace, false, false);
        if (window) {
            window->openPanes(requests, false);
            window->showWindow();
        }
        // A configured workspace ends the work here even when no window came back; the batches
        // below serve only an empty setting.
        return;
    }

    const auto layout = tarnixLayoutId(VKLConf::defaultLayout().value());
    const int capacity = paneCount(layout.value_or(VKLTarnixLayoutId::layout_0));
    QList<VKLSpaceParams> batch;
    while (!requests.isEmpty()) {
        // Requests are taken from the end, so their order is reversed: five requests for a layout
        // of two panes give the batches 5 and 4, then 3 and 2, and the last 1 is scheduled after
        // the loop.
        batch.append(requests.takeLast());
        if (batch.size() == capacity) {
            scheduleNewWorkspace(batch);
            batch.clear();
        }
    }
    if (!batch.isEmpty())
        scheduleNewWorkspace(batch);
}

void showSpaceWindow(const QString& name, const QList<VKLSpaceParams>& requests)
{
    auto* window = VKLWorkspaceOpener::shared().openWorkspaceWindow(name, false, true);
    if (!window)
        return;
    const auto layout = window->layout();
    const qsizetype capacity = layout ? paneCount(*layout) : 4;
    // The smallest layout with room for one, two or three panes.
    static constexpr VKLTarnixLayoutId fitting[] = {
        VKLTarnixLayoutId::layout_7, VKLTarnixLayoutId::layout_1, VKLTarnixLayoutId::layout_2};
    // Narrows only when panes would stay empty: two requests in a window of four panes pick
    // fitting[1], while four requests there keep the layout. The lower bound also keeps the index
    // from going below zero.
    if (requests.size() < capacity && requests.size() >= 1 && requests.size() <= 3)
        window->applyLayout(fitting[requests.size() - 1]);
    window->openPanes(requests, false);
    window->showWindow();
}

void revealItems(const QStringList& paths)
{
    if (VKLDefaultFolderViewer::isDefaultFolderViewer())
        openPaths(paths, false);
    else
        platform::revealInFileManager(paths);
}

void openItems(const QStringList& paths)
{
    const platform::MimeAssociations associations;
    // A list of pairs rather than a map keeps the applications in the order in which their first
    // file appears. If a.txt and c.txt share an application and b.png has another, the first group
    // holds a.txt and c.txt, the second b.png.
    std::vector<std::pair<DesktopEntry, QStringList>> byApplication;
    for (const QString& path : withoutTagPaths(paths)) {
        const auto type = typeIdentifier(path);
        const auto application =
            type ? associations.defaultApplication(*type) : std::optional<DesktopEntry>();
        if (!application) {
            // The program that will open the file is not known here, so the record names xdg-open
            // as its command.
            if (platform::SystemDesktop::shared().openUrl(platform::fileUrlFromPath(path)))
                recordRecentUse({path}, QStringLiteral("xdg-open %u"));
            continue;
        }
        auto same =
            std::find_if(byApplication.begin(), byApplication.end(),
                         [&](const auto& group) { return group.first.id == application->id; });
        if (same == byApplication.end())
            byApplication.emplace_back(*application, QStringList{path});
        else
            same->second.append(path);
    }
    for (const auto& [application, files] : byApplication) {
        whenTerminalReady(application, [application, files] {
            if (!applicationLauncher().launch(application, files))
                return false;
            recordRecentUse(files, application.exec);
            return true;
        });
    }
}

bool openWithApplication(const QStringList& paths, const DesktopEntry& application)
{
    // The alert sits inside the callback, so it also appears when the launch has to wait and fails
    // after this function has returned.
    return whenTerminalReady(application, [paths, application] {
        if (applicationLauncher().launch(application, paths)) {
            recordRecentUse(paths, application.exec);
            return true;
        }
        showCouldNotStart(application.name);
        return false;
    });
}

void openInEditor(const QStringList& paths)
{
    const QString editor = VKLConf::editorApp().value();
    const QStringList files = withoutTagPaths(paths);
    if (!programExists(editor) || files.isEmpty())
        return;
    // An editor that belongs to a desktop entry is launched as that application, which brings the
    // terminal handling and the recent-files record. Any other program is started directly with
    // the files as its arguments, and nothing is recorded.
    if (const auto application = applicationAt(editor)) {
        openWithApplication(files, *application);
        return;
    }
    if (!platform::ProcessRunner::shared().startDetached({editor, files, QString()}))
        showCouldNotStart(lastPathComponent(editor));
}

void printItems(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : withoutTagPaths(paths)) {
        if (isRegularFile(path))
            files.append(path);
    }
    // All files go into one print command, and none is started when the filter leaves nothing.
    if (!files.isEmpty())
        platform::ProcessRunner::shared().startDetached(platform::printCommand(files));
}

void openTerminal(const QStringList& paths)
{
    const QString terminal = terminalProgram();
    if (!programExists(terminal)) {
        showTerminalMissing(terminal);
        return;
    }
    QStringList folders;
    for (const QString& path : withoutTagPaths(paths)) {
        const QString folder = isFolder(path) ? path : platform::parentFolder(path);
        // Each folder is taken once: "/a/x.txt", "/a/y.txt" and the folder "/a" itself open one
        // terminal, not three.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QString& folder : folders) {
        if (!platform::ProcessRunner::shared().startDetached(
                platform::terminalCommandAt(terminal, folder))) {
            // The remaining folders would use the same program, so the first failure ends the loop
            // with a single alert.
            showCouldNotStart(lastPathComponent(terminal));
            return;
        }
    }
}

bool performService(const QString& name, const QStringList& paths)
{
    // The split is at the first "/", so any further one belongs to the action name.
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (paths.isEmpty() || slash < 0)
        return false;
    const QString applicationName = name.left(slash);
    const QString actionName = name.mid(slash + 1);
    const auto index = platform::DesktopEntryIndex::current();
    for (const DesktopEntry& application : index->applications()) {
        if (!matchesName(applicationName, application.id, application.name))
            continue;
        // A matching application without the wanted action does not end the search, since a later
        // entry may carry the same name and have it.
        for (const platform::DesktopAction& action : application.actions) {
            if (action.id == actionName || action.name == actionName) {
                // The action is passed on by its ID even when it was found by its displayed name.
                return whenTerminalReady(application, [application, paths, id = action.id] {
                    return applicationLauncher().launch(application, paths, id);
                });
            }
        }
    }
    return false;
}
