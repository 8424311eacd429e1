#pragma once

#include "RoundedBackground.h"
#include "VKLDropForwarder.h"
#include "VKLTextField.h"

#include <QPointer>

// A text field with a rounded background whose drags all go to a drop delegate (it never takes
// a drop itself), and whose Escape the text-field delegate may take.
class VKLDropTextField : public VKLTextField {
    Q_OBJECT
public:
    explicit VKLDropTextField(QWidget* parent = nullptr);

    // A free slot for the owner; the field never reads it.
    QPointer<QObject> dndUserData;

    VKLDropViewDelegate* dndDelegate() const { return m_drops.delegate(); }
    void setDndDelegate(VKLDropViewDelegate* delegate) { m_drops.setDelegate(delegate); }

    std::optional<QColor> backgroundColor() const { return m_background.color; }
    void setBackgroundColor(std::optional<QColor> color);
    double cornerRadius() const { return m_background.cornerRadius; }
    void setCornerRadius(double radius);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    VKLDropForwarder m_drops;
    RoundedBackground m_background;
};
