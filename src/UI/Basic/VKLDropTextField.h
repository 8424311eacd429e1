#pragma once

#include "DropForwarding.h"
#include "VKLTextField.h"

using VKLDropTextFieldBase = RoundedDropField<VKLTextField>;

// A text field with a rounded background whose drags all go to a drop delegate (it never takes
// a drop itself), and whose Escape the text-field delegate may take.
class VKLDropTextField : public VKLDropTextFieldBase {
    Q_OBJECT
public:
    explicit VKLDropTextField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
