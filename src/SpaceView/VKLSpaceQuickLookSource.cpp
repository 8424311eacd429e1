/*
 * Answers a preview panel from the view's live selection, which is read anew on every call, so a
 * count and a later path may come from different selections.
 */
#include "VKLSpaceQuickLookSource.h"

#include "SpaceView/VKLSpaceContent.h"

VKLSpaceQuickLookSource::VKLSpaceQuickLookSource(VKLSpaceContent& content, KeyForwarder forwardKey)
    : m_content(content)
    , m_forwardKey(std::move(forwardKey))
{}

int VKLSpaceQuickLookSource::previewItemCount() const
{
    return int(m_content.selectedItems().size());
}

std::optional<QString> VKLSpaceQuickLookSource::previewItemPath(int index) const
{
    // The index is checked against this fresh copy, so one left over from a longer selection
    // yields no path.
    const std::vector<VKLFileEntryPtr> selection = m_content.selectedItems();
    if (index < 0 || index >= int(selection.size()))
        return std::nullopt;
    const VKLFileEntryPtr& entry = selection[index];
    return entry->link() ? entry->link()->path() : entry->path();
}

void VKLSpaceQuickLookSource::previewKeyEvent(const platform::KeyEvent& event, bool keyDown)
{
    if (m_forwardKey)
        m_forwardKey(event, keyDown);
}
