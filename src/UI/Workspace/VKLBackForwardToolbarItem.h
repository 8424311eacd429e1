#pragma once

#include "VKLToolbarItem.h"

class QToolButton;

// The toolbar's back and forward pair.
class VKLBackForwardToolbarItem : public VKLToolbarItem {
    Q_OBJECT
public:
    explicit VKLBackForwardToolbarItem(QWidget* parent = nullptr);

    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }
    // Regular buttons in the regular size mode, small ones otherwise.
    void setRegularSize(bool regular);

Q_SIGNALS:
    void back();
    void forward();

private:
    QToolButton* m_back;
    QToolButton* m_forward;
};
