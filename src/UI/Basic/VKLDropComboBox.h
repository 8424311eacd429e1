#pragma once

#include "DropForwarding.h"
#include "VKLComboBox.h"

using VKLDropComboBoxBase = RoundedDropField<VKLComboBox>;

// A combo box with a rounded background whose drags, its text's included, all go to a drop
// delegate.
class VKLDropComboBox : public VKLDropComboBoxBase {
    Q_OBJECT
public:
    explicit VKLDropComboBox(QWidget* parent = nullptr);
};
