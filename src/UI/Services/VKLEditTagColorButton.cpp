/*
 * Draws and animates one colour button from two child widgets: the coloured disc and, centred over
 * it, the mark. Pointer entry picks the mark from whether the tag is set, tells the delegate and
 * grows the disc; pointer exit takes the same three steps back to rest. The animation never
 * touches the disc itself: each value it produces goes through placeDisc, which keeps the disc
 * centred.
 */
#include "VKLEditTagColorButton.h"

#include "Core/VKLResources.h"
#include "UI/Basic/VKLCircleColorView.h"
#include "UI/Basic/ViewExtension.h"

#include <QIcon>
#include <QLabel>
#include <QVariantAnimation>

namespace {

// Gives a null pixmap for none, which leaves the label without a mark.
QPixmap statusImage(VKLEditTagColorButton::Status status, qreal scale)
{
    const char* file = nullptr;
    switch (status) {
    case VKLEditTagColorButton::Status::none:
        return {};
    case VKLEditTagColorButton::Status::chosen:
        file = ":/images/icon_chosed_small_white.svg";
        break;
    case VKLEditTagColorButton::Status::add:
        file = ":/images/icon_add_small_white.svg";
        break;
    case VKLEditTagColorButton::Status::remove:
        file = ":/images/icon_remove_small_white.svg";
        break;
    }
    const int size = VKLEditTagColorButton::statusSize;
    // The path points into Qt resources, so these are loaded before the icon is made from it.
    loadTarnixResources();
    // The size is in logical pixels and the scale multiplies it: 10 at a scale of 2 gives an image
    // of 20 by 20 device pixels, sharp on a dense screen.
    return QIcon(QString::fromLatin1(file)).pixmap(QSize(size, size), scale);
}

} // namespace

VKLEditTagColorButton::VKLEditTagColorButton(int index, QWidget* parent)
    : VKLButton(parent)
    , m_index(index)
{
    setFixedSize(buttonSize, buttonSize);
    setFocusPolicy(Qt::NoFocus);
    m_circleView = new VKLCircleColorView(this);
    placeDisc(restingDisc);
    m_statusView = new QLabel(this);
    // The mark lies over the middle of the disc; mouse events there pass through it to what is
    // beneath.
    m_statusView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusView->setGeometry((buttonSize - statusSize) / 2, (buttonSize - statusSize) / 2,
                              statusSize, statusSize);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(hoverMilliseconds);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& size) { placeDisc(size.toInt()); });
}

void VKLEditTagColorButton::setColor(const std::optional<QColor>& color)
{
    m_circleView->setColor(color);
}

void VKLEditTagColorButton::placeDisc(int size)
{
    // Equal margins on both sides: a resting disc of 14 sits at (20 - 14) / 2 = 3, a full one of
    // 20 at 0. An odd remainder rounds down, so a size of 17 sits at 1.
    const int offset = (buttonSize - size) / 2;
    m_circleView->setGeometry(offset, offset, size, size);
}

void VKLEditTagColorButton::setStatus(Status status)
{
    m_status = status;
    m_statusView->setPixmap(statusImage(status, devicePixelRatioF()));
}

void VKLEditTagColorButton::animateDisc(int size)
{
    m_animation->stop();
    // Starts from the width the disc has now, not from a fixed size, so a pointer that leaves
    // halfway through the growth shrinks the disc from there without a jump.
    m_animation->setStartValue(m_circleView->width());
    m_animation->setEndValue(size);
    m_animation->start();
}

void VKLEditTagColorButton::mouseEntered(QEnterEvent* event)
{
    // Showing counts as entering; the first look must follow the pointer, though, or a menu
    // would open with every colour grown and marked.
    if (!event && !isMouseInside(*this)) {
        mouseExited(nullptr);
        return;
    }
    setStatus(m_on ? Status::remove : Status::add);
    if (m_delegate)
        m_delegate->updateTips(*this, true);
    animateDisc(buttonSize);
}

void VKLEditTagColorButton::mouseExited(QEvent*)
{
    if (m_delegate)
        m_delegate->updateTips(*this, false);
    setStatus(m_on ? Status::chosen : Status::none);
    animateDisc(restingDisc);
}

void VKLEditTagColorButton::paintEvent(QPaintEvent*)
{
    // The disc and the mark are child views; the button itself is clear.
}
