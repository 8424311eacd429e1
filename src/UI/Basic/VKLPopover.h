#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// A transient pop-over: content shown below an anchor view, kept on screen, and closed by
// Escape, by a click anywhere outside it or by the program losing focus. It is a frameless
// tool window, never a Qt::Popup (which would grab the mouse and keyboard from the rest of the
// program); where clients cannot place their windows (Wayland) it is drawn as an overlay inside
// the anchor's window instead.
//
// The pop-over belongs to the anchor's window and deletes itself, with its content, once
// closed; keep it by QPointer. Main thread.
class VKLPopover : public QWidget {
    Q_OBJECT
public:
    enum class Presentation { Window, Overlay };

    // Distance between the anchor and the pop-over.
    static constexpr int anchorGap = 4;

    // The presentation this platform allows: an overlay on Wayland, a window elsewhere.
    static Presentation platformPresentation();

    explicit VKLPopover(QWidget& anchor, Presentation presentation = platformPresentation());
    ~VKLPopover() override;

    // The view shown inside; the pop-over takes it over. Its size hint sizes the pop-over.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    Presentation presentation() const { return m_presentation; }
    QWidget* anchor() const { return m_anchor; }

    // Shows the pop-over below the anchor's rectangle `rectInAnchor` (the whole anchor when
    // empty) and gives the content the keyboard focus.
    void open(const QRect& rectInAnchor = {});

    // For an anchor that is a button opening and closing the pop-over: a press on the anchor
    // leaves the pop-over open, so that the button's click closes it instead of reopening it.
    void setAnchorToggles(bool toggles) { m_anchorToggles = toggles; }

    // Where the pop-over stands now: on screen for a window, in the anchor window's
    // coordinates for an overlay.
    QRect placedFrame() const;

Q_SIGNALS:
    // Sent once when the pop-over closes, whichever way.
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool contains(const QObject* object) const;
    bool closesOn(QObject* receiver, QEvent* event) const;
    void place();
    void applicationStateChanged(Qt::ApplicationState state);

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_content;
    Presentation m_presentation;
    QRect m_anchorRect;
    Qt::ApplicationState m_applicationState = Qt::ApplicationActive;
    bool m_open = false;
    bool m_closed = false;
    bool m_anchorToggles = false;
};

// Shows `content` in a new pop-over below `anchor` and returns it (see VKLPopover).
VKLPopover* showPopover(QWidget& anchor, QWidget* content, const QRect& rectInAnchor = {});
