/*
 * Opens the platform's folder panel for a pane and hands the first folder picked to the caller.
 * The flag behind m_choosing is set before the panel opens and cleared by its answer, even a
 * cancelled one, so a second request in between is ignored. The answer runs later, so it asks the
 * caller again before acting.
 */
#include "VKLSpaceFolderChooser.h"

#include "Platform/Desktop/OpenPanel.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLSpaceSquareView", text);
}

} // namespace

VKLSpaceFolderChooser::VKLSpaceFolderChooser()
    : m_choosing(std::make_shared<bool>(false))
{}

VKLSpaceFolderChooser::~VKLSpaceFolderChooser() = default;

void VKLSpaceFolderChooser::choose(const QString& start, bool authorize, StillWanted stillWanted,
                                   Go go)
{
    if (*m_choosing)
        return;
    *m_choosing = true;
    platform::OpenPanelRequest request;
    request.directory = start;
    request.chooseFiles = false;
    request.chooseFolders = true;
    request.prompt = authorize ? tr("Authorize") : tr("Choose");
    if (authorize)
        request.message =
            tr("The current path is not authorized. To access, please click on \"Authorize\".");
    // A strong copy in the answer would keep the flag alive after the chooser is destroyed; the
    // failed lock is how the answer learns that.
    const std::weak_ptr<bool> choosing = m_choosing;
    platform::OpenPanel::shared().open(
        request, [choosing, stillWanted = std::move(stillWanted),
                  go = std::move(go)](const std::optional<QStringList>& chosen) {
            const std::shared_ptr<bool> open = choosing.lock();
            if (!open)
                return;
            *open = false;
            // A late answer for a folder the pane no longer shows goes nowhere.
            if (!chosen || chosen->isEmpty() || !stillWanted())
                return;
            go(chosen->front());
        });
}
