/*
 * Checks a content view's entries and passes them on as paths or URLs to the tool windows, and
 * points the preview panel at the view's source. The entry commands go through notBusy, which
 * shows the alert itself, so a caller simply returns on false. The preview commands take no
 * entries and look at the content's current selection instead.
 */
#include "VKLSpaceToolCommands.h"

#include "Core/PathSelection.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Files/FileName.h"
#include "Preview/VKLQuickLookPanel.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceToolWindows.h"

VKLSpaceToolCommands::VKLSpaceToolCommands(VKLSpaceContent& content, VKLSpaceToolWindows& windows,
                                           VKLQuickLookPanel* panel, VKLQuickLookSource& source)
    : m_content(content)
    , m_windows(windows)
    , m_panel(panel)
    , m_source(source)
{}

bool VKLSpaceToolCommands::notBusy(const Entries& entries)
{
    const std::optional<QString> message =
        checkEntriesNotBusy(QList<VKLFileEntryPtr>(entries.begin(), entries.end()));
    if (!message)
        return true;
    platform::AlertMessage alert;
    alert.text = *message;
    platform::AlertPresenter::shared().showMessage(alert);
    return false;
}

void VKLSpaceToolCommands::compress(const Entries& entries)
{
    if (entries.empty() || !notBusy(entries))
        return;
    // With /a and /a/b both selected only /a is listed, so b does not appear a second time beside
    // the folder that holds it.
    const QList<VKLFileEntryPtr> topLevel =
        topLevelEntries(QList<VKLFileEntryPtr>(entries.begin(), entries.end()),
                        [](const VKLFileEntryPtr& entry) { return entry->path(); });
    QStringList paths;
    for (const VKLFileEntryPtr& entry : topLevel)
        paths.append(entry->path());
    m_windows.showArchiveSheet(paths);
}

void VKLSpaceToolCommands::shareViaAirDrop(const Entries& entries)
{
    notBusy(entries);
}

void VKLSpaceToolCommands::showFileHash(const Entries& entries)
{
    if (!notBusy(entries))
        return;
    QList<QUrl> urls;
    for (const VKLFileEntryPtr& entry : entries) {
        // Folders are dropped, so a mixed selection still hashes its files, while folders alone
        // open no window.
        if (!entry->isEffectiveFolder())
            urls.append(platform::fileUrlFromPath(entry->path()));
    }
    if (!urls.isEmpty())
        m_windows.showChecksumWindow(urls);
}

void VKLSpaceToolCommands::toggleQuickLook()
{
    if (!m_panel)
        return;
    // Being visible is not enough to close: the panel may be showing another source, and then it
    // is taken over for this view.
    if (m_panel->isVisible() && m_panel->shownSource() == &m_source) {
        m_panel->close();
        return;
    }
    // Checked after the close, so an open panel can still be closed once the selection is empty.
    if (m_content.selectedItems().empty())
        return;
    m_panel->showFor(m_source);
    m_panel->reloadItems();
}

void VKLSpaceToolCommands::instantSlideShow()
{
    if (!m_panel || m_content.selectedItems().empty())
        return;
    // Closed first, whichever source it shows; the items are reloaded only when the full screen
    // call reports success.
    m_panel->close();
    if (m_panel->showFullScreenFor(m_source))
        m_panel->reloadItems();
}
