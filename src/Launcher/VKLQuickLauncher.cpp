/*
 * Starts a quick launcher on a pane's files and finds the icon that stands for it. launch()
 * expands the placeholders first, then takes one of three roads by type and command: a service's
 * action, an absolute path, or a desktop-file ID looked up in the application index. Desktop
 * entries pass through VKLOpeningSupport::whenTerminalReady, so their start sits in a callback
 * that holds copies of all it needs; any other program is started directly as a detached process.
 */
#include "VKLQuickLauncher.h"

#include "Core/AppIcons.h"
#include "Core/VKLOpeningSupport.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Desktop/ProcessRunner.h"
#include "Platform/Files/FileName.h"
#include "VKLAppManager.h"
#include "VKLQuickLauncherExpansion.h"

#include <QCoreApplication>
#include <QImageReader>

using platform::ApplicationLauncher;
using platform::DesktopEntry;

namespace {

// The items split the way a command line takes them: local files by path, the rest as URLs.
struct Items {
    QStringList paths;
    QStringList urls;

    // Order is kept within each list but not across them: a file, a web address and a second file
    // become two paths and one URL.
    explicit Items(const QList<QUrl>& all)
    {
        for (const QUrl& url : all) {
            if (url.isLocalFile())
                paths.append(platform::pathFromFileUrl(url));
            else
                urls.append(url.toString(QUrl::FullyEncoded));
        }
    }
    bool isEmpty() const { return paths.isEmpty() && urls.isEmpty(); }
};

void showOpenFailed(const QString& application)
{
    platform::AlertMessage alert;
    alert.style = platform::AlertStyle::Informational;
    alert.text = QCoreApplication::translate("VKLQuickLauncher", "Open failed!");
    alert.informativeText =
        QCoreApplication::translate("VKLUtils", "The application “%1” could not be started.")
            .arg(application);
    alert.buttonTitle = QCoreApplication::translate("VKLUtils", "OK");
    platform::AlertPresenter::shared().showMessage(alert);
}

// The current index is asked first, and the file at the recorded path is read only when the index
// does not know the identifier. A null application gives no entry, so callers can pass on a failed
// lookup unchecked.
std::optional<DesktopEntry> entryOf(const VKLAppIndexDataPtr& app)
{
    if (!app)
        return std::nullopt;
    if (auto entry = platform::DesktopEntryIndex::current()->application(app->identifier))
        return entry;
    return DesktopEntry::load(app->path, app->identifier);
}

void launchEntry(const DesktopEntry& entry, const QStringList& paths, const QString& action,
                 const ApplicationLauncher::Extras& extras)
{
    // Everything is captured by copy, as the references may no longer be valid if the callback
    // runs later.
    VKLOpeningSupport::whenTerminalReady(entry, [entry, paths, action, extras] {
        return VKLOpeningSupport::applicationLauncher().launch(entry, paths, action, extras);
    });
}

// An application given by path: a desktop entry runs its Exec, any other file is the program.
// Items that cannot be handed over fall back to the application alone; only a start without
// items that fails is reported.
void launchByPath(const QString& cmd, const Items& items, const QStringList& arguments)
{
    // The ending is compared with case. A .desktop file that does not load, or is not an
    // application, is started as a program like any other file.
    const auto entry = cmd.endsWith(QLatin1String(".desktop"))
                           ? DesktopEntry::load(cmd, lastPathComponent(cmd))
                           : std::nullopt;
    const bool application = entry && entry->isApplication();
    const auto run = [cmd, items, arguments, entry, application] {
        const ApplicationLauncher launcher = VKLOpeningSupport::applicationLauncher();
        auto start = [&](const QStringList& paths, const QStringList& urls) {
            if (application)
                return launcher.launch(*entry, paths, {}, {urls, arguments});
            // Arguments come before the items: "-n" with the path /a runs as cmd -n /a.
            return platform::ProcessRunner::shared().startDetached(
                {cmd, arguments + paths + urls, QString()});
        };
        if (!items.isEmpty() && start(items.paths, items.urls))
            return true;
        // The start stands first in the condition because it must happen in both cases: as the
        // only attempt without items, and as the second one after a failed start with them. The
        // callback returns true even when it fails, so the alert is the only sign of a failure.
        if (!start({}, {}) && items.isEmpty())
            showOpenFailed(entry ? entry->name : lastPathComponent(cmd));
        return true;
    };
    if (application)
        VKLOpeningSupport::whenTerminalReady(*entry, run);
    else
        run();
}

} // namespace

void VKLQuickLauncher::launch(const std::optional<QString>& workspaceRoot,
                              const std::optional<QStringList>& selections) const
{
    const Items items(VKLQuickLauncherExpansion::files(*this, workspaceRoot, selections));
    const QStringList arguments =
        VKLQuickLauncherExpansion::arguments(*this, workspaceRoot, selections);
    if (type == VKLAppType::service) {
        const auto service = VKLAppManager::shared().service(cmd);
        // The service refers to its application weakly. If that is gone, lock() gives null,
        // entryOf() gives nothing and the launch ends without a start.
        const auto app = service ? service->app.lock() : nullptr;
        if (const auto entry = entryOf(app)) {
            // Skips the identifier and the slash: in "edit.desktop/new" the identifier has 12
            // characters, so mid(13) gives "new".
            const QString action = cmd.mid(app->identifier.size() + 1);
            launchEntry(*entry, items.paths, action, {items.urls, arguments});
        }
        return;
    }
    // An absolute path goes around the application index, so a program that is not indexed can be
    // started too.
    if (cmd.startsWith(QLatin1Char('/'))) {
        launchByPath(cmd, items, arguments);
        return;
    }
    // By desktop-file ID: the arguments are not passed on this road.
    if (const auto entry = entryOf(VKLAppManager::shared().application(cmd)))
        launchEntry(*entry, items.paths, {}, {items.urls, {}});
}

QIcon VKLQuickLauncher::iconImage() const
{
    // QIcon accepts a path without checking the file, so it is tested first; a missing or
    // unreadable image falls through to the application's icon.
    if (icon && QImageReader(*icon).canRead())
        return QIcon(*icon);
    const VKLAppManager& index = VKLAppManager::shared();
    VKLAppIndexDataPtr app;
    if (type == VKLAppType::app && cmd.startsWith(QLatin1Char('/'))) {
        if (const auto file = appIconPath(cmd); file && QImageReader(*file).canRead())
            return QIcon(*file);
        app = index.applicationAtPath(cmd);
    } else if (type == VKLAppType::app) {
        app = index.application(cmd);
    } else if (const auto service = index.service(cmd)) {
        app = service->app.lock();
    }
    // The pointer is still null when the index does not know the command or the service's
    // application is gone; the generic icon then serves.
    if (app)
        return app->iconImage();
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}
