/*
 * Turns a view's events into calls of its entered and exited handlers. Real Enter and Leave events
 * are passed on first; then hoverNoticeFor judges the event, answering None for those two, so
 * neither is reported twice.
 */
#include "HoverNotice.h"

#include "ViewExtension.h"

#include <QEnterEvent>
#include <QEvent>
#include <QWidget>

HoverNotice hoverNoticeFor(const QWidget& view, const QEvent& event)
{
    const auto byPointer = [&] {
        return isMouseInside(view) ? HoverNotice::Entered : HoverNotice::Exited;
    };
    switch (event.type()) {
    case QEvent::Show:
        // Spontaneous ones come from the window system, as when a minimised window is restored,
        // and give no notice.
        return event.spontaneous() ? HoverNotice::None : HoverNotice::Entered;
    case QEvent::Hide:
        return event.spontaneous() ? HoverNotice::None : HoverNotice::Exited;
    case QEvent::ParentChange:
        if (!view.parentWidget())
            return HoverNotice::Exited;
        // With the pointer elsewhere this gives None, unlike a move or resize, which gives Exited.
        return isMouseInside(view) ? HoverNotice::Entered : HoverNotice::None;
    case QEvent::Resize:
    case QEvent::Move:
        return byPointer();
    default:
        return HoverNotice::None;
    }
}

void forwardHover(const QWidget& view, QEvent& event, bool tracked,
                  const std::function<void(QEnterEvent*)>& entered,
                  const std::function<void(QEvent*)>& exited)
{
    if (event.type() == QEvent::Enter && tracked)
        entered(static_cast<QEnterEvent*>(&event));
    else if (event.type() == QEvent::Leave && tracked)
        exited(&event);
    // Not bound to `tracked`: a view that does not track the pointer still gets these.
    switch (hoverNoticeFor(view, event)) {
    case HoverNotice::Entered:
        entered(nullptr);
        break;
    case HoverNotice::Exited:
        exited(nullptr);
        break;
    case HoverNotice::None:
        break;
    }
}
