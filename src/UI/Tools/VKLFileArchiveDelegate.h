#pragma once

class VKLFileArchiveController;

// The owner of an archive sheet (a pane's content view), told once when the sheet ends: with
// success after the archive was written (and the after-archiving step ended), without when
// there was nothing to write or the user stopped. A failure shown in an alert tells nothing.
class VKLFileArchiveDelegate {
public:
    virtual ~VKLFileArchiveDelegate() = default;
    virtual void archiveControllerDidFinish(VKLFileArchiveController& controller, bool success) = 0;
};
