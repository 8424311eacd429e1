/*
 * Lets QPushButton handle each event first, then shows it to forwardHover(), which reports back
 * through the two virtual hover methods.
 */
#include "VKLButton.h"

#include "HoverNotice.h"

#include <QEnterEvent>

VKLButton::VKLButton(QWidget* parent)
    : QPushButton(parent)
{}

bool VKLButton::event(QEvent* event)
{
    const bool result = QPushButton::event(event);
    forwardHover(
        *this, *event, true, [this](QEnterEvent* e) { mouseEntered(e); },
        [this](QEvent* e) { mouseExited(e); });
    return result;
}
