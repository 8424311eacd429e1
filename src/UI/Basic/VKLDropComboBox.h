#pragma once

#include "RoundedBackground.h"
#include "VKLComboBox.h"
#include "VKLDropForwarder.h"

#include <QPointer>

// A combo box with a rounded background whose drags, its text's included, all go to a drop
// delegate.
class VKLDropComboBox : public VKLComboBox {
    Q_OBJECT
public:
    explicit VKLDropComboBox(QWidget* parent = nullptr);

    // A free slot for the owner; the box never reads it.
    QPointer<QObject> dndUserData;

    VKLDropViewDelegate* dndDelegate() const { return m_drops.delegate(); }
    void setDndDelegate(VKLDropViewDelegate* delegate) { m_drops.setDelegate(delegate); }

    std::optional<QColor> backgroundColor() const { return m_background.color; }
    void setBackgroundColor(std::optional<QColor> color);
    double cornerRadius() const { return m_background.cornerRadius; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    VKLDropForwarder m_drops;
    RoundedBackground m_background;
};
