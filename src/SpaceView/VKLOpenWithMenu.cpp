/*
 * Builds the "Open With" submenu for a selection and carries out what is picked in it. The
 * selection is reduced to its distinct file types and the default handler they share; the catalog
 * then supplies the applications, with the default on top and the others sorted by name. Commands
 * carry a tag that is resolved against the applications kept from the last append, and the paths
 * are taken from the content's menu selection when the command runs. "Other..." goes through the
 * application chooser instead, and both routes end in openPaths.
 */
#include "VKLOpenWithMenu.h"

#include "Core/Opening.h"
#include "Core/VKLConf.h"
#include "Core/VKLOpenFileError.h"
#include "Core/VKLOpeningSupport.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/MimeAppsDefaults.h"
#include "Platform/Desktop/ProcessRunner.h"
#include "Platform/Runtime/Collation.h"
#include "SpaceView/EntryTypes.h"
#include "SpaceView/VKLApplicationChooser.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPointer>
#include <algorithm>

namespace {

// Texts are looked up in the VKLSpaceView context, so translations of this menu must be filed
// there.
QString tr(const char* text)
{
    return QCoreApplication::translate("VKLSpaceView", text);
}

// Negative, so it can never equal an index into m_apps.
constexpr int defaultAppTag = -1;

} // namespace

void sortAppsByDisplayName(std::vector<VKLCatalogApp>& apps)
{
    // Applications that compare equal keep the order they had, so the menu does not shuffle them.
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
        const VKLCatalogFileType type{entryTypeIdentifier(*entry), fileExtension(path)};
        // Types are kept once each, compared by identifier and extension together, and are still
        // gathered after the common default has been ruled out.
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
            // Handlers none, A, A give A, while A, none or A, B give none. The flag stops a later
            // entry from setting a new default after such a mismatch.
            result.commonDefault.reset();
            commonPossible = false;
        }
    }
    return result;
}

void VKLOpenWithMenu::append(VKLMenuDescription& menu, const Entries& entries)
{
    // Tags refer to the latest menu only, so what an earlier append kept is dropped first.
    m_defaultApp.reset();
    m_apps.clear();
    VKLMenuDescription& submenu = menu.addSubmenu(tr("Open With"));
    const Types types = typesOf(entries);
    std::vector<VKLCatalogApp> apps =
        types.types.empty() ? std::vector<VKLCatalogApp>{} : m_catalog.apps(types.types);
    // This has to come before the test for an empty list: a default that lists none of the types
    // can then be the only application, and "<None>" does not appear.
    if (types.commonDefault)
        addNamedDefault(apps, *types.commonDefault);
    if (!apps.empty()) {
        QHash<QString, int> nameCounts;
        // Counted before the default is taken out, so a default and another application with the
        // same name both show their versions.
        for (const VKLCatalogApp& app : apps)
            ++nameCounts[app.name];
        if (types.commonDefault) {
            const auto found =
                std::find_if(apps.begin(), apps.end(), [&](const VKLCatalogApp& app) {
                    // Only the application's identifier is lowered here, so the handler from the
                    // catalog has to be in lower case to match.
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
            // Stored after sorting and before the commands are made, because each tag is a
            // position in this very list.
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

// The user's default for a type opens it whether or not its entry lists the type (a double click
// opens with it), so it leads the menu all the same.
void VKLOpenWithMenu::addNamedDefault(std::vector<VKLCatalogApp>& apps,
                                      const QString& identifier) const
{
    const auto named = [&](const VKLCatalogApp& app) {
        return app.identifier.toLower() == identifier;
    };
    if (std::any_of(apps.begin(), apps.end(), named))
        return;
    const std::vector<VKLCatalogApp> all = m_catalog.apps();
    const auto found = std::find_if(all.begin(), all.end(), named);
    // A default that no installed application answers to leaves the list as it was, and the menu
    // then marks no default. The place at the front is provisional: append takes the default out
    // before it sorts.
    if (found != all.end())
        apps.insert(apps.begin(), *found);
}

void VKLOpenWithMenu::appendApp(VKLMenuDescription& menu, const VKLCatalogApp& app,
                                bool showVersion, int tag)
{
    QString title = app.displayName();
    // A default called Editor with version 2.1 and a namesake in the list reads "Editor  (2.1)
    // (default)".
    if (showVersion && app.versionShort)
        title += QStringLiteral("  (") + *app.versionShort + QLatin1Char(')');
    if (tag == defaultAppTag)
        title += QStringLiteral("  (") + tr("default") + QLatin1Char(')');
    // The command captures this object and the tag, not the application, so the object must
    // outlive the menu.
    VKLMenuItemDescription& item = menu.addCommand(title, [this, tag] { openWithApp(tag); });
    item.tag = tag;
    item.iconName = app.iconName;
}

void VKLOpenWithMenu::openWithApp(int tag)
{
    // Tag 0 opens the first sorted application; the default's tag of -1 fails the range test and
    // falls through to m_defaultApp.
    if (tag >= 0 && tag < int(m_apps.size()))
        openEntries(m_apps[tag].path);
    else if (m_defaultApp)
        openEntries(m_defaultApp->path);
}

void VKLOpenWithMenu::openEntries(const QString& applicationPath)
{
    // Reads the selection at the moment of the click, not the entries append was given.
    if (!m_content.menuSelectedItems)
        return;
    QStringList paths;
    for (const VKLFileEntryPtr& entry : *m_content.menuSelectedItems)
        paths.append(entry->path());
    openPaths(paths, applicationPath);
}

void VKLOpenWithMenu::openPaths(const QStringList& paths, const QString& applicationPath)
{
    if (paths.isEmpty())
        return;
    // An application the opening support knows for this path is opened through it; only other
    // paths are started directly as a program.
    if (const auto application = VKLOpeningSupport::applicationAt(applicationPath)) {
        openWithApplication(paths, *application);
        return;
    }
    // A program no desktop entry runs gets the files as its arguments.
    if (!platform::ProcessRunner::shared().startDetached({applicationPath, paths, QString()}))
        VKLOpeningSupport::showCouldNotStart(lastPathComponent(applicationPath));
}

// Needs at least one entry, since the first one is read for the title. A single entry is named in
// the texts; several are only counted.
VKLApplicationChoiceRequest VKLOpenWithMenu::choiceRequest(const Entries& entries) const
{
    VKLApplicationChoiceRequest request;
    const QString first = lastPathComponent(entries.front()->path());
    request.title = entries.size() == 1 ? tr("Open “%1” With").arg(first) : tr("Open With");
    request.message = entries.size() == 1
                          ? tr("Choose an application to open the document “%1”.").arg(first)
                          : tr("Choose an application to open the %1 items.").arg(entries.size());
    const Types types = typesOf(entries);
    request.apps = m_catalog.apps();
    if (!types.types.empty())
        request.registered = m_catalog.apps(types.types);
    const std::optional<QString> type = types.types.front().typeIdentifier;
    // Compares identifiers alone, so two extensions of the same type still count as one. With
    // mixed or unknown types, mimeType stays empty and no default can be set from the choice.
    const bool oneType = type && std::all_of(types.types.begin(), types.types.end(),
                                             [&](const VKLCatalogFileType& other) {
                                                 return other.typeIdentifier == type;
                                             });
    if (oneType) {
        request.mimeType = *type;
        const QMimeType known = QMimeDatabase().mimeTypeForName(*type);
        // A type the MIME database does not know is described by its bare identifier.
        request.typeDescription = known.isValid() ? known.comment() : *type;
    }
    return request;
}

void VKLOpenWithMenu::chooseOtherApplication()
{
    if (!m_content.menuSelectedItems || m_content.menuSelectedItems->empty())
        return;
    const Entries& entries = *m_content.menuSelectedItems;
    const VKLApplicationChoiceRequest request = choiceRequest(entries);
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        paths.append(entry->path());
    // Paths and type are captured by value, as the menu's selection may be another one by the time
    // the chooser answers.
    VKLApplicationChooser::shared().choose(
        request, [this, context = QPointer(m_content.context()), paths,
                  type = request.mimeType](const VKLApplicationChoice& choice) {
            // The chooser may answer after the view has gone.
            if (context)
                openWithChoice(paths, type, choice);
        });
}

void VKLOpenWithMenu::openWithChoice(const QStringList& paths, const QString& mimeType,
                                     const VKLApplicationChoice& choice)
{
    // The default is changed only when asked for and when all items share one type. A failure is
    // shown but does not stop the files from being opened with the chosen application.
    if (choice.always && !mimeType.isEmpty()) {
        QString error;
        if (platform::setDefaultApplication(mimeType, choice.app.identifier, &error))
            m_catalog.scanIfNeeded(); // the next menus lead with it
        else
            VKLOpeningSupport::showOpenFileFailure(std::make_exception_ptr(
                VKLOpenFileError{0, tr("“%1” could not be made the default application: %2")
                                        .arg(choice.app.displayName(), error)}));
    }
    openPaths(paths, choice.app.path);
}
