#include "VKLOpenWithMenu.h"

#include "Core/Opening.h"
#include "Core/VKLConf.h"
#include "Core/VKLOpeningSupport.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/OpenPanel.h"
#include "Platform/Desktop/ProcessRunner.h"
#include "Platform/Runtime/Collation.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPointer>
#include <algorithm>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLSpaceView", text);
}

constexpr int defaultAppTag = -1;

// The type of a listed item from what the listing knows (folder, link) and its name; only a
// name that names no single type asks the file. A menu over thousands of items then makes no
// file access for most of them on the main thread.
std::optional<QString> typeOf(const VKLFileEntry& entry)
{
    if (entry.isLink())
        return QStringLiteral("inode/symlink");
    if (entry.isFolder())
        return QStringLiteral("inode/directory");
    const QList<QMimeType> byName = QMimeDatabase().mimeTypesForFileName(entry.name);
    if (byName.size() == 1)
        return byName.first().name();
    return typeIdentifier(entry.path()); // also a cloud placeholder's type, by its inner name
}

} // namespace

void sortAppsByDisplayName(std::vector<VKLCatalogApp>& apps)
{
    std::stable_sort(apps.begin(), apps.end(), [](const VKLCatalogApp& a, const VKLCatalogApp& b) {
        return platform::localizedStandardCompare(a.displayName(), b.displayName()) < 0;
    });
}

VKLOpenWithMenu::VKLOpenWithMenu(VKLSpaceContent& content, VKLApplicationCatalog& catalog)
    : m_content(content)
    , m_catalog(catalog)
{}

VKLOpenWithMenu::Types VKLOpenWithMenu::typesOf(const Entries& entries) const
{
    Types result;
    bool commonPossible = true;
    for (const VKLFileEntryPtr& entry : entries) {
        const QString path = entry->path();
        const VKLCatalogFileType type{typeOf(*entry), fileExtension(path)};
        if (std::find(result.types.begin(), result.types.end(), type) == result.types.end())
            result.types.push_back(type);
        if (!commonPossible)
            continue;
        const std::optional<QString> handler =
            type.typeIdentifier ? m_catalog.defaultHandler(*type.typeIdentifier) : std::nullopt;
        // Entries before the first one with a handler do not count.
        if (!result.commonDefault) {
            result.commonDefault = handler;
        } else if (handler != result.commonDefault) {
            result.commonDefault.reset();
            commonPossible = false;
        }
    }
    return result;
}

void VKLOpenWithMenu::append(VKLMenuDescription& menu, const Entries& entries)
{
    m_defaultApp.reset();
    m_apps.clear();
    VKLMenuDescription& submenu = menu.addSubmenu(tr("Open With"));
    const Types types = typesOf(entries);
    std::vector<VKLCatalogApp> apps =
        types.types.empty() ? std::vector<VKLCatalogApp>{} : m_catalog.apps(types.types);
    if (!apps.empty()) {
        QHash<QString, int> nameCounts;
        for (const VKLCatalogApp& app : apps)
            ++nameCounts[app.name];
        if (types.commonDefault) {
            const auto found =
                std::find_if(apps.begin(), apps.end(), [&](const VKLCatalogApp& app) {
                    return app.identifier.toLower() == *types.commonDefault;
                });
            if (found != apps.end()) {
                m_defaultApp = *found;
                apps.erase(found);
                appendApp(submenu, *m_defaultApp, nameCounts.value(m_defaultApp->name) > 1,
                          defaultAppTag);
            }
        }
        if (!apps.empty()) {
            if (m_defaultApp)
                submenu.addSeparator();
            sortAppsByDisplayName(apps);
            m_apps = std::move(apps);
            for (int index = 0; index < int(m_apps.size()); ++index)
                appendApp(submenu, m_apps[index], nameCounts.value(m_apps[index].name) > 1, index);
        }
    } else {
        submenu.addCommand(tr("<None>"), nullptr);
    }
    submenu.addSeparator();
    submenu.addCommand(tr("Other..."), [this] { chooseOtherApplication(); });
}

void VKLOpenWithMenu::appendApp(VKLMenuDescription& menu, const VKLCatalogApp& app,
                                bool showVersion, int tag)
{
    QString title = app.displayName();
    if (showVersion && app.versionShort)
        title += QStringLiteral("  (") + *app.versionShort + QLatin1Char(')');
    if (tag == defaultAppTag)
        title += QStringLiteral("  (") + tr("default") + QLatin1Char(')');
    VKLMenuItemDescription& item = menu.addCommand(title, [this, tag] { openWithApp(tag); });
    item.tag = tag;
    item.iconName = app.iconName;
}

void VKLOpenWithMenu::openWithApp(int tag)
{
    if (tag >= 0 && tag < int(m_apps.size()))
        openEntries(m_apps[tag].path);
    else if (m_defaultApp)
        openEntries(m_defaultApp->path);
}

void VKLOpenWithMenu::openEntries(const QString& applicationPath)
{
    if (!m_content.menuSelectedItems)
        return;
    QStringList paths;
    for (const VKLFileEntryPtr& entry : *m_content.menuSelectedItems)
        paths.append(entry->path());
    if (paths.isEmpty())
        return;
    if (const auto application = VKLOpeningSupport::applicationAt(applicationPath)) {
        openWithApplication(paths, *application);
        return;
    }
    // A program no desktop entry runs gets the files as its arguments.
    if (!platform::ProcessRunner::shared().startDetached({applicationPath, paths, QString()}))
        VKLOpeningSupport::showCouldNotStart(lastPathComponent(applicationPath));
}

void VKLOpenWithMenu::chooseOtherApplication()
{
    if (!m_content.menuSelectedItems || m_content.menuSelectedItems->empty())
        return;
    const Entries& entries = *m_content.menuSelectedItems;
    platform::OpenPanelRequest request;
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = false;
    request.directory = VKLConf::applicationsURL().toLocalFile();
    request.message = entries.size() == 1
                          ? tr("Choose an application to open the document “%1”.")
                                .arg(lastPathComponent(entries.front()->path()))
                          : tr("Choose an application to open the %1 items.").arg(entries.size());
    request.prompt = tr("Open");
    platform::OpenPanel::shared().open(request, [this, context = QPointer(m_content.context())](
                                                    std::optional<QStringList> chosen) {
        // The panel may answer after the view has gone.
        if (context)
            openWithChosenApplication(chosen);
    });
}

void VKLOpenWithMenu::openWithChosenApplication(const std::optional<QStringList>& chosen)
{
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = chosen->first();
    const QFileInfo info(path);
    // Only a desktop entry or an executable file is an application here.
    const bool application =
        info.isFile() && (path.endsWith(QLatin1String(".desktop"))
                              ? VKLOpeningSupport::applicationAt(path).has_value()
                              : info.isExecutable());
    if (!application)
        return;
    m_catalog.rememberSelectedApp(path);
    openEntries(path);
}
