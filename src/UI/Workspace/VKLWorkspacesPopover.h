#pragma once

#include "UI/Basic/VKLPopover.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>

class VKLTarnixsPopViewController;
class VKLWorkspaceWindows;

// The workspace list of one host: a workspace window's name item or the status item. It keeps
// one list controller for the host's life and shows it in a pop-over below the host's button;
// a click while it is shown closes it. Main thread.
class VKLWorkspacesPopover : public QObject {
    Q_OBJECT
public:
    // `windows`: the open windows as the host sees them. `multiTypeShow`: true for a window
    // host (tabs and windows), false for the status item.
    VKLWorkspacesPopover(std::shared_ptr<VKLWorkspaceWindows> windows, bool multiTypeShow,
                         QObject* parent = nullptr);
    ~VKLWorkspacesPopover() override;

    // Made on first use, kept afterwards.
    VKLTarnixsPopViewController& controller();
    VKLPopover* popover() const { return m_popover; }
    bool isShown() const { return m_popover != nullptr; }

    // Closes the pop-over when shown, and also when the press of this very click has just
    // closed it; otherwise shows the list, reloaded, below `rectInAnchor` of `anchor` (the
    // whole anchor when empty).
    void toggle(QWidget& anchor, const QRect& rectInAnchor,
                VKLPopover::Presentation presentation = VKLPopover::platformPresentation());
    void close();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void popoverClosed();

    std::shared_ptr<VKLWorkspaceWindows> m_windows;
    bool m_multiTypeShow;
    QPointer<VKLTarnixsPopViewController> m_controller;
    QPointer<VKLPopover> m_popover;
    QPointer<QWidget> m_anchor;
    // A press on the host's button closes the pop-over before the click reaches the button;
    // that click must not show it again.
    QElapsedTimer m_closedByPress;
};
