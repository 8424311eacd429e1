#pragma once

#include "Preview/VKLQuickLookPanel.h"

#include <functional>

class VKLSpaceContent;

// A content view as the preview panel's source: the items are the current selection, in its
// order (a link previews what it points to), and keys go to the view's control, so arrow keys
// move the selection while the panel is in front.
class VKLSpaceQuickLookSource : public VKLQuickLookSource {
public:
    using KeyForwarder = std::function<void(const platform::KeyEvent& event, bool keyDown)>;

    VKLSpaceQuickLookSource(VKLSpaceContent& content, KeyForwarder forwardKey);

    int previewItemCount() const override;
    std::optional<QString> previewItemPath(int index) const override;
    void previewKeyEvent(const platform::KeyEvent& event, bool keyDown) override;
    VKLQuickLookNotifier* notifier() override { return &m_notifier; }

    // The view's selection changed: a panel showing this source reloads.
    void selectionChanged() { Q_EMIT m_notifier.itemsChanged(); }

private:
    VKLQuickLookNotifier m_notifier;
    VKLSpaceContent& m_content;
    KeyForwarder m_forwardKey;
};
