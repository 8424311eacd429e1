#pragma once

#include "UI/Basic/VKLViewController.h"

class QLabel;
class QProgressBar;
class QToolButton;
class VKLMiddleElidedLabel;

// The base of the small progress windows: a 400 × 70 strip with an icon, a one-line title cut in
// the middle, a progress bar and a flat stop button. It does no work of its own: a subclass sets
// the icon, the title and the progress through the four views and decides what stop does. The
// window has no close button and no title; a close request from the window manager (or the
// application quitting) acts as the stop button, and closes the window once the work ended. Its
// owner presents it through a VKLWindowController, which drags it by its background.
class VKLFileProgressController : public VKLViewController {
    Q_OBJECT
public:
    explicit VKLFileProgressController(QWidget* parent = nullptr);
    ~VKLFileProgressController() override;

    QLabel* iconImageView() const { return m_icon; }
    VKLMiddleElidedLabel* titleLabel() const { return m_title; }
    QToolButton* cancelButton() const { return m_cancel; }
    QProgressBar* progressIndicator() const { return m_progress; }

    // The stop button: nothing here; a subclass stops its work.
    virtual void onCancelClicked();
    // Closes the window and afterwards, on a later turn, shows the text in an alert with "OK".
    // Callable from any thread: everything happens on the main thread. The alert comes also
    // when the controller is gone by then.
    virtual void dismiss(const QString& error);
    // Closes the window without an alert (and without acting as stop).
    void closeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_icon = nullptr;
    VKLMiddleElidedLabel* m_title = nullptr;
    QToolButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_closingItself = false;
    bool m_inCloseRequest = false; // a close request runs the stop
    bool m_closeAccepted = false;  // ... which ended the work: the request closes the window
};
