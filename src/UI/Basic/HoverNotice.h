#pragma once

#include <functional>

class QEnterEvent;
class QEvent;
class QWidget;

// Hover notices a view sends itself, without a pointer event, when a change other than the
// pointer's movement may have started or ended the hover: shown (entered), hidden (exited),
// taken out of its parent (exited) or put into one under the pointer (entered), resized or
// moved (entered or exited by where the pointer is). Overrides of the notices accept repeats.
enum class HoverNotice { None, Entered, Exited };

HoverNotice hoverNoticeFor(const QWidget& view, const QEvent& event);

// Sends the view's hover notices for `event`: with the event for the pointer entering or
// leaving (only when the view tracks the pointer), without one for the self-sent notices.
void forwardHover(const QWidget& view, QEvent& event, bool tracked,
                  const std::function<void(QEnterEvent*)>& entered,
                  const std::function<void(QEvent*)>& exited);
