/*
 * Only constructs the base, whose template forwards the drags.
 */
#include "VKLDropImageView.h"

VKLDropImageView::VKLDropImageView(QWidget* parent)
    : VKLDropImageViewBase(parent)
{}
