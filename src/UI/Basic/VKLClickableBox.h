#pragma once

#include "WeakDelegate.h"

#include <QFrame>

class VKLClickableBox;

class VKLClickableBoxDelegate {
public:
    virtual ~VKLClickableBoxDelegate() = default;
    virtual void clickableBoxClicked(VKLClickableBox& box) = 0;
};

// A box that tells its delegate of every mouse press on it and does nothing else with it.
class VKLClickableBox : public QFrame {
    Q_OBJECT
public:
    explicit VKLClickableBox(QWidget* parent = nullptr);

    VKLClickableBoxDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VKLClickableBoxDelegate* delegate) { m_delegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    WeakDelegate<VKLClickableBoxDelegate> m_delegate;
};
