#pragma once

#include <QObject>
#include <QPoint>
#include <memory>

class QWidget;
class VKLWorkspacesPopover;

// The workspace list of the application's status item: no host window, so the list offers
// "Show" only and never new tabs. The status icon is not a widget of ours; the list is placed
// below an invisible anchor at the point the icon reports. Main thread.
class VKLStatusWorkspacesPopover : public QObject {
    Q_OBJECT
public:
    explicit VKLStatusWorkspacesPopover(QObject* parent = nullptr);
    ~VKLStatusWorkspacesPopover() override;

    // Shows the list below `globalAnchor`, or closes it when shown.
    void toggle(QPoint globalAnchor);
    VKLWorkspacesPopover& popover() const { return *m_popover; }

private:
    std::unique_ptr<VKLWorkspacesPopover> m_popover;
    std::unique_ptr<QWidget> m_anchor;
};
