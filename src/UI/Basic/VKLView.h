#pragma once

#include "DropForwarding.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

class QEnterEvent;

// The base of most custom views: an optional background colour, hover notices and drops handed
// to a drop delegate.
//
// Hover: a view that asks for tracking (trackingOptions()) gets mouseEntered()/mouseExited()
// from the pointer; every view also sends them to itself without an event (see HoverNotice.h).
// Drops: forwarded to dndDelegate(); the owner or subclass calls setAcceptDrops(true).
using VKLViewBase = DropForwarding<QWidget, VKLDropForwarder::Moves::KeepEntered>;

class VKLView : public VKLViewBase {
    Q_OBJECT
public:
    enum class Tracking {
        None,
        EnteredAndExited,
        EnteredExitedAndMoved, // also mouse moves without a button (mouseMoveEvent)
    };

    explicit VKLView(QWidget* parent = nullptr);

    std::optional<QColor> backgroundColor() const { return m_backgroundColor; }
    // Repaints the whole view, also when the colour is the same.
    void setBackgroundColor(std::optional<QColor> color);

protected:
    // Which pointer notices the view wants; none for a plain view.
    virtual Tracking trackingOptions() const { return Tracking::None; }
    // Empty here. `event` is null when the view sends the notice itself.
    virtual void mouseEntered(QEnterEvent* event) {}
    virtual void mouseExited(QEvent* event) {}

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_backgroundColor;
};
