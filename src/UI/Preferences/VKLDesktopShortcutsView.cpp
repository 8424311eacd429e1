/*
 * Turns the state of the system-wide shortcuts into the text of a label. refresh() fetches the
 * status from the monitor, describe() makes a sentence or a list of lines from it, and an empty
 * text hides the label. This runs once in the constructor and again at every statusChanged, so the
 * owner of the label has nothing to update.
 */
#include "VKLDesktopShortcutsView.h"

#include "App/VKLGlobalShortcutChanges.h"
#include "App/VKLGlobalShortcutMonitor.h"

namespace {

using Road = platform::GlobalShortcutStatus::Road;

QString entryLine(const platform::GlobalShortcutStatus::Entry& entry)
{
    // An entry without a description goes by the trigger it asked for, so name and asked are then
    // the same text.
    const QString name = entry.description.isEmpty()
                             ? VKLDesktopShortcutsView::readableTrigger(entry.requested)
                             : entry.description;
    const QString asked = VKLDesktopShortcutsView::readableTrigger(entry.requested);
    // The order of the tests matters: a trigger that is present but empty means accepted without a
    // key, and an entry with neither a trigger nor a refusal is still waiting.
    if (entry.accepted && !entry.accepted->isEmpty())
        return VKLDesktopShortcutsView::tr("%1: %2").arg(name, *entry.accepted);
    if (entry.accepted)
        return VKLDesktopShortcutsView::tr("%1: no key set on the desktop (asked for %2)")
            .arg(name, asked);
    if (entry.refused)
        return VKLDesktopShortcutsView::tr("%1: refused by the desktop (asked for %2)")
            .arg(name, asked);
    return VKLDesktopShortcutsView::tr("%1: waiting for the desktop (asked for %2)")
        .arg(name, asked);
}

} // namespace

VKLDesktopShortcutsView::VKLDesktopShortcutsView(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("desktopShortcuts"));
    setWordWrap(true);
    // Descriptions and triggers are shown letter for letter; automatic detection could take a text
    // with angle brackets for markup.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(&VKLGlobalShortcutChanges::shared(), &VKLGlobalShortcutChanges::statusChanged, this,
            &VKLDesktopShortcutsView::refresh);
    refresh();
}

QString VKLDesktopShortcutsView::readableTrigger(const QString& trigger)
{
    static const std::pair<const char*, const char*> modifiers[] = {
        {"CTRL", "Ctrl"}, {"ALT", "Alt"}, {"SHIFT", "Shift"}, {"LOGO", "Meta"}};
    // "CTRL+ALT+a" splits into CTRL, ALT and a, and comes back as "Ctrl+Alt+A". The comparison is
    // case-sensitive, and a longer key name such as "Return" passes unchanged.
    QStringList parts = trigger.split(u'+');
    for (QString& part : parts) {
        for (const auto& [portal, shown] : modifiers) {
            if (part == QLatin1String(portal))
                part = QString::fromLatin1(shown);
        }
        if (part.size() == 1)
            part = part.toUpper();
    }
    return parts.join(u'+');
}

QString VKLDesktopShortcutsView::describe(const platform::GlobalShortcutStatus& status)
{
    switch (status.road) {
    case Road::KeyGrabs:
        return {};
    case Road::None:
        return tr("This desktop offers no system-wide shortcuts: workspace shortcuts are kept, "
                  "but work only on a desktop that offers them.");
    case Road::PortalWaiting:
        return tr("Asking the desktop for system-wide shortcuts…");
    // Only this case goes on to the entries; the others have returned their text already.
    case Road::Portal:
        break;
    }
    if (status.entries.empty())
        return tr("The desktop binds system-wide shortcuts; none is set.");
    QStringList lines{tr("System-wide shortcuts, as the desktop set them:")};
    for (const auto& entry : status.entries)
        lines << entryLine(entry);
    return lines.join(u'\n');
}

void VKLDesktopShortcutsView::refresh()
{
    const QString text = describe(VKLGlobalShortcutMonitor::shared().status());
    setText(text);
    setVisible(!text.isEmpty());
}
