#pragma once

#include "VKLDropForwarder.h"

#include <QLabel>
#include <QPointer>

// An image view whose drags all go to a drop delegate, asked again on every move; it never
// takes a drop itself. The owner sets the delegate and calls setAcceptDrops(true).
class VKLDropImageView : public QLabel {
    Q_OBJECT
public:
    explicit VKLDropImageView(QWidget* parent = nullptr);

    // A free slot for the owner; the view never reads it.
    QPointer<QObject> dndUserData;

    VKLDropViewDelegate* dndDelegate() const { return m_drops.delegate(); }
    void setDndDelegate(VKLDropViewDelegate* delegate) { m_drops.setDelegate(delegate); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    VKLDropForwarder m_drops;
};
