#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

// Base of the controllers of the program's auxiliary windows. Gives its window the standard
// set-up the first time it is shown (centred, dragged by its background, the program's icon),
// brings it to the desktop the user is looking at when "settings_show_workspace_window_here"
// is on, activates it when the program was not active, and reports every showing as a screen
// view named after the controller's class (subclasses declare Q_OBJECT).
//
// A shown controller keeps itself alive until its window closes, whichever way: close(), the
// window's own close() or the title bar. Make controllers with std::make_shared; afterwards
// they live as long as the registry or anyone else holds them. The controller owns its window.
// Main thread.
class VKLWindowController : public QObject,
                            public std::enable_shared_from_this<VKLWindowController> {
    Q_OBJECT
public:
    explicit VKLWindowController(QWidget* window = nullptr);
    ~VKLWindowController() override;

    QWidget* window() const { return m_window; }
    // Takes the window over (it must be a top-level one); a previous window is deleted.
    void setWindow(QWidget* window);

    // True until the first showing has set the window up.
    bool firstVisible() const { return m_firstVisible; }
    void setFirstVisible(bool firstVisible) { m_firstVisible = firstVisible; }
    // Whether the set-up centres the window on its screen; a controller that restores a
    // remembered frame clears it before the first showing.
    bool alignCenter() const { return m_alignCenter; }
    void setAlignCenter(bool alignCenter) { m_alignCenter = alignCenter; }

    void showWindow();
    // Leaves the registry, then closes the window.
    void close();

    // The controllers whose window is shown and not yet closed, in the order first shown.
    static QList<std::shared_ptr<VKLWindowController>> openWindowControllers();
    // Shows the window, brought back first when minimized (keeping maximized or full screen),
    // raised and activated.
    static void bringForward(QWidget& window);

protected:
    // The standard set-up, run by the first showWindow(). Overrides call this first.
    virtual void setupWindow();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowClosed();
    void releaseWindow();
    bool dragsByBackground(QEvent* event) const;

    QPointer<QWidget> m_window;
    bool m_firstVisible = true;
    bool m_alignCenter = true;
    bool m_closeSeen = false;
};
