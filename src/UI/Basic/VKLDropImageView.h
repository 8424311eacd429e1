#pragma once

#include "DropForwarding.h"

#include <QLabel>

using VKLDropImageViewBase = DropForwarding<QLabel, VKLDropForwarder::Moves::AskDelegate>;

// An image view whose drags all go to a drop delegate, asked again on every move; it never
// takes a drop itself, not even an image.
class VKLDropImageView : public VKLDropImageViewBase {
    Q_OBJECT
public:
    explicit VKLDropImageView(QWidget* parent = nullptr);
};
