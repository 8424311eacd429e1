#pragma once

#include <QWidget>
#include <optional>

class VKLTarnixSidebarViewDelegate;

// The places beside a workspace window's panes. The window makes one per window, runs setup()
// once when its workspace is loaded and keeps it told of the active pane.
class VKLTarnixSidebarView : public QWidget {
    Q_OBJECT
public:
    explicit VKLTarnixSidebarView(QWidget* parent = nullptr);
    ~VKLTarnixSidebarView() override;

    // The window, held as a plain pointer: the window owns the sidebar and outlives it.
    void setDelegate(VKLTarnixSidebarViewDelegate* delegate) { m_delegate = delegate; }
    VKLTarnixSidebarViewDelegate* delegate() const { return m_delegate; }

    // Builds the list and starts observing what it shows; once per window.
    void setup();
    // The active pane's start path, shown as its own entry; none removes it.
    void setStartPath(const std::optional<QString>& path);
    // Marks the entry holding the active pane's folder most deeply; none marks nothing.
    void highlightEntry(const std::optional<QString>& path);

private:
    VKLTarnixSidebarViewDelegate* m_delegate = nullptr;
};
