#pragma once

#include <QString>

// What the breadcrumb asks of its pane. Drops on the breadcrumb go to its drop delegate
// (VKLDropViewDelegate, set with setDndDelegate).
class VKLPathSegmentsViewDelegate {
public:
    virtual ~VKLPathSegmentsViewDelegate() = default;

    // A click on the free area right of the segments asks for the path field (false); the
    // breadcrumb never asks for true.
    virtual void setPathSegmentsVisible(bool visible) = 0;
    // The user chose a segment other than the shown folder, or a row of a pop-up list: a folder
    // path, or "tag:" and a tag's name. The pane makes it its root and shows it, reported as
    // "nav push". The breadcrumb has closed its pop-up already and runs the activity hook after.
    virtual void pathSegmentsNavigate(const QString& path) = 0;
};
