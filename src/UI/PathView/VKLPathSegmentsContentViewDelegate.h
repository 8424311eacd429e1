#pragma once

// The breadcrumb as its button row and its pop-up list see it.
class VKLPathSegmentsContentViewDelegate {
public:
    virtual ~VKLPathSegmentsContentViewDelegate() = default;

    // The pointer moves over a button of the row (or the "Choose directory" label) with this
    // tag; `isExpander` for an expand button or the label.
    virtual void segmentHovered(int tag, bool isExpander) = 0;
    // The pointer left the row or the pop-up list.
    virtual void segmentsMouseExited() = 0;
};
