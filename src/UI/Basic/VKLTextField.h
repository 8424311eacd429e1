#pragma once

#include "WeakDelegate.h"

#include <QLineEdit>
#include <QVariant>

class VKLTextField;

// The owner's say over a text field. Held weakly.
class VKLTextFieldDelegate {
public:
    virtual ~VKLTextFieldDelegate() = default;

    // Escape in a drop field; true when the delegate handled it.
    virtual bool textFieldCancelOperation(VKLTextField& field) = 0;
    // A click on the field; true when the delegate handled it.
    virtual bool textFieldMouseDown(VKLTextField& field, QMouseEvent& event) = 0;
    // Whether the field may take the focus and start editing.
    virtual bool textFieldShouldBeginEditing(VKLTextField& field) = 0;
};

// The field of in-place renaming. Focusing it selects all its text, or only a file's base name
// (selectAllOnTouch, isFilename). A click never starts editing by itself: editing starts when
// the owner gives the field the focus; a click the field does not use goes to its parent.
class VKLTextField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool selectAllOnTouch READ selectAllOnTouch WRITE setSelectAllOnTouch)
    Q_PROPERTY(bool isFilename READ isFilename WRITE setIsFilename)
public:
    explicit VKLTextField(QWidget* parent = nullptr);

    // A free slot for the owner; the field never reads it.
    QVariant vklUserData;

    VKLTextFieldDelegate* vklDelegate() const { return m_delegate.get(); }
    void setVklDelegate(VKLTextFieldDelegate* delegate) { m_delegate = delegate; }

    bool selectAllOnTouch() const { return m_selectAllOnTouch; }
    void setSelectAllOnTouch(bool on) { m_selectAllOnTouch = on; }
    bool isFilename() const { return m_isFilename; }
    void setIsFilename(bool on) { m_isFilename = on; }

    // The delegate's answer, true without one.
    bool shouldBeginEditing();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WeakDelegate<VKLTextFieldDelegate> m_delegate;
    bool m_selectAllOnTouch = false;
    bool m_isFilename = false;
};
