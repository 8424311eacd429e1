#pragma once

#include "RoundedBackground.h"
#include "VKLDropForwarder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <type_traits>

// A view whose drags all go to a drop delegate (VKLDropForwarder): the view never takes a drop
// itself. `moves` says whether a move asks the delegate again. The owner sets the delegate and
// calls setAcceptDrops(true).
template <class Base, VKLDropForwarder::Moves moves> class DropForwarding : public Base {
public:
    explicit DropForwarding(QWidget* parent = nullptr)
        : Base(parent)
        , m_drops(*this, moves)
    {}

    // A free slot for the owner; the view never reads it.
    QPointer<QObject> dndUserData;

    VKLDropViewDelegate* dndDelegate() const { return m_drops.delegate(); }
    void setDndDelegate(VKLDropViewDelegate* delegate) { m_drops.setDelegate(delegate); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { m_drops.enter(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { m_drops.move(event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { m_drops.leave(event); }
    void dropEvent(QDropEvent* event) override { m_drops.drop(event); }

private:
    VKLDropForwarder m_drops;
};

// A drop field (a text field or a combo box) with a rounded background under its own drawing
// (RoundedBackground); every move of a drag asks the delegate.
template <class Base>
class RoundedDropField : public DropForwarding<Base, VKLDropForwarder::Moves::AskDelegate> {
public:
    using DropForwarding<Base, VKLDropForwarder::Moves::AskDelegate>::DropForwarding;

    std::optional<QColor> backgroundColor() const { return m_background.color; }
    void setBackgroundColor(std::optional<QColor> color)
    {
        m_background.color = color;
        m_background.applyTo(*this, textArea());
    }
    double cornerRadius() const { return m_background.cornerRadius; }
    void setCornerRadius(double radius)
    {
        m_background.cornerRadius = radius;
        m_background.applyTo(*this, textArea());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        m_background.paint(*this);
        Base::paintEvent(event);
    }

private:
    QWidget& textArea()
    {
        if constexpr (std::is_base_of_v<QComboBox, Base>)
            return *this->lineEdit();
        else
            return *this;
    }

    RoundedBackground m_background;
};
