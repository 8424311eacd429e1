/*
 * Reads, lists and stores the terminal or editor program; the kind given at construction decides
 * which setting each method touches. The object holds nothing but that kind, so the program is
 * asked of VKLConf at each call. Both ways of choosing end in set(), which writes the setting and
 * then announces it. A choice by hand gets there through an alert and a file panel, each of which
 * calls back into the next step.
 */
#include "VKLExternalAppSetting.h"

#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/OpenPanel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLExternalAppSetting", text);
}

} // namespace

VKLExternalAppSetting::VKLExternalAppSetting(Kind kind)
    : m_kind(kind)
{}

QString VKLExternalAppSetting::value() const
{
    if (m_kind == Kind::editor)
        return VKLConf::editorApp().value();
    // The fallback is the second built-in path, so that list must hold at least two entries.
    return VKLConf::terminalApp().knownValue().value_or(VKLConf::builtinTerminalPaths().at(1));
}

QStringList VKLExternalAppSetting::choices() const
{
    QStringList paths;
    const QStringList& known =
        m_kind == Kind::terminal ? VKLConf::terminalApps() : VKLConf::editorApps();
    for (const QString& path : known) {
        if (QFileInfo::exists(path))
            paths.append(path);
    }
    // The empty choice is added after the existence test, which would drop it. It also keeps the
    // list from being empty when no known program is installed.
    paths.append(QString());
    const QString current = value();
    // With /a and /b known, only /b present and /c stored, the result is /c, /b and "". The stored
    // path is not tested for existence, so a program that has been removed is still listed.
    if (!current.isEmpty() && !paths.contains(current))
        paths.prepend(current);
    return paths;
}

void VKLExternalAppSetting::set(const QString& path) const
{
    if (m_kind == Kind::terminal)
        VKLConf::terminalApp().set(path);
    else
        VKLConf::editorApp().set(path);
    // Announced after the store, so a receiver that reads the setting back finds the new path.
    VKLSettingsChanges::announce(m_kind == Kind::terminal ? &VKLSettingsChanges::terminalAppChanged
                                                          : &VKLSettingsChanges::editorAppChanged);
}

void VKLExternalAppSetting::chooseByHand(std::function<void(const QString& path)> chosen) const
{
    const bool terminal = m_kind == Kind::terminal;
    platform::AlertMessage warning;
    warning.style = platform::AlertStyle::Informational;
    warning.text = tr("Warning");
    warning.informativeText =
        terminal
            ? tr("Choose a terminal's desktop entry (a .desktop file) or its program. It is "
                 "started in the folder to open; a terminal that neither starts in its working "
                 "folder nor takes a folder option opens elsewhere.")
            : tr("Choose an editor's desktop entry (a .desktop file) or its program. The files "
                 "to open are handed to it as its desktop entry asks, or as arguments to the "
                 "program.");
    warning.buttonTitle = tr("OK");

    platform::OpenPanelRequest request;
    request.message = terminal ? tr("Select the \"Open in Terminal\" app")
                               : tr("Select the \"Open in Editor\" app");
    request.prompt = tr("Choose");
    request.directory = VKLConf::applicationsURL().toLocalFile();
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = false;

    // The callbacks capture the kind and not `this`, since this object may be gone when the panel
    // answers; a new object of the same kind then does the storing.
    const Kind kind = m_kind;
    platform::AlertPresenter::shared().showMessage(warning, [request, kind, chosen] {
        platform::OpenPanel::shared().open(request,
                                           [kind, chosen](std::optional<QStringList> urls) {
                                               if (!urls || urls->isEmpty())
                                                   return;
                                               const QString path = urls->front();
                                               VKLExternalAppSetting(kind).set(path);
                                               // An empty std::function is allowed here; calling
                                               // one would throw.
                                               if (chosen)
                                                   chosen(path);
                                           });
    });
}
