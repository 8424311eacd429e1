#pragma once

#include <QString>

class ActivityView;
class QWidget;
class ToastView;

// Toasts and the activity overlay, offered to every view (the host).

// Shows the message as a toast over the host at full opacity; after the default style's delay
// (1 s) it fades out (1 s) and removes itself. Nothing can cancel it. The returned view is gone
// after the fade; keep it by QPointer, if at all.
ToastView* makeToast(QWidget& host, const QString& message);

// Dims the host and shows a busy indicator, fading in quickly. The host remembers the overlay,
// replacing an earlier one (which stays on screen).
ActivityView* makeToastActivity(QWidget& host);
// Fades out the host's remembered overlay and removes it; nothing when there is none.
void hideToastActivity(QWidget& host);
