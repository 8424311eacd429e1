#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace tarnix::test {

// The user's hands on the seat of the Wayland runs' compositor. weston's X11 backend takes its
// pointer and keyboard from a private Xvfb, so xdotool's XTEST input there reaches weston as a
// real device's would: weston decides the keyboard focus, issues the serials and runs drag and
// drop, and the program gets the events from it. Points are in the compositor's output, whose
// window fills that X screen from its corner: a full-screen window's own coordinates.
class WaylandSeat {
public:
    WaylandSeat();
    ~WaylandSeat();

    // Whether the run was given a compositor's seat (the Wayland suites of tests/CMakeLists.txt
    // give one); a case that needs it cannot run elsewhere.
    static bool given();
    // Finds the X display of the compositor the run was given (TARNIX_WAYLAND_SEAT_DISPLAY_FILE,
    // the file its start wrote the number to); an error text when there is none.
    QString open();

    // Each completes before it returns; the program sees the input once its event loop turns.
    bool moveTo(QPoint at) const;
    bool click(QPoint at, int count = 1) const;
    // Key names as xdotool takes them ("ctrl+c"), one press each.
    bool keys(const QStringList& keys) const;

    // A hand's drag from one point to another: sideways first (so a list starts a drag instead
    // of sweeping over rows), then in steps to the target, where the button is let go. Runs on
    // its own: the program's drag turns an event loop of its own meanwhile, and the caller keeps
    // its loop turning while it waits for the drag's outcome.
    void startDrag(QPoint from, QPoint to);
    bool dragDone() const;

private:
    bool run(const QStringList& arguments) const;
    QStringList pointArguments(QPoint at) const;

    QString m_display;
    std::unique_ptr<QProcess> m_drag;
};

} // namespace tarnix::test
