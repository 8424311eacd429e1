/*
 * Answers the preview panel from a stored path list: showing a new list replaces the old one and
 * makes the panel read again by index.
 */
#include "VKLItemsPreview.h"

#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"

VKLItemsPreview::VKLItemsPreview(VKLQuickLookPanel& panel, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
{}

void VKLItemsPreview::showShared(const QStringList& paths)
{
    VKLQuickLookPanelWindow& panel = VKLQuickLookPanelWindow::shared();
    auto* preview = panel.findChild<VKLItemsPreview*>(QString(), Qt::FindDirectChildrenOnly);
    if (!preview)
        preview = new VKLItemsPreview(panel, &panel);
    preview->show(paths);
}

void VKLItemsPreview::show(const QStringList& paths)
{
    // Stored before the panel is called, so whatever it asks for meanwhile comes from the new
    // list.
    m_paths = paths;
    m_panel.showFor(*this);
    m_panel.reloadItems();
}

std::optional<QString> VKLItemsPreview::previewItemPath(int index) const
{
    // With three paths, 0 to 2 give a path and 3 gives nullopt; QStringList::at needs an index in
    // range.
    if (index < 0 || index >= m_paths.size())
        return std::nullopt;
    return m_paths.at(index);
}

void VKLItemsPreview::previewKeyEvent(const platform::KeyEvent& event, bool keyDown)
{
    if (keyDown && event.keyCode == platform::KeyCode::Escape)
        m_panel.close();
}
