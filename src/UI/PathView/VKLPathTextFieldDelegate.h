#pragma once

// How the path field reports to its pane. Every edit ends exactly once, by going or cancelling,
// and then resigns, which reports the end of editing.
class VKLPathTextFieldDelegate {
public:
    virtual ~VKLPathTextFieldDelegate() = default;

    // The user goes to the typed path: the pane reads the field's text and navigates there.
    virtual void pathEntered() = 0;
    // The edit was cancelled: the pane puts its root's path back and shows the breadcrumb.
    virtual void pathFieldDidCancel() = 0;
    // The field took the focus: the pane becomes active and gives the bar its editing border.
    virtual void pathFieldDidBeginEditing() = 0;
    // The field gave the edit up: the pane removes the editing border.
    virtual void pathFieldDidEndEditing() = 0;
};
